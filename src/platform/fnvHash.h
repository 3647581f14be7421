// SPDX-License-Identifier: MIT
// 64-bit FNV-1a, the game's one hash: the same on every machine and build, so
// stage digests in replays and the solver's state keys never drift.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace komorebi {

class fnvHash {
public:
    static constexpr std::uint64_t offsetBasis = 14695981039346656037ULL;
    static constexpr std::uint64_t prime = 1099511628211ULL;

    constexpr fnvHash() = default;
    // Starts from offsetBasis mixed with a seed (a length, say) instead of the plain basis.
    explicit constexpr fnvHash(std::uint64_t seed) : hash_(offsetBasis ^ seed) {}

    void addBytes(const unsigned char* bytes, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= bytes[i];
            hash_ *= prime;
        }
    }
    void addText(std::string_view text) {
        addBytes(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    }
    // A plain value by its bytes as they lie in memory.
    template <typename value>
    void add(const value& v) {
        static_assert(std::is_trivially_copyable_v<value>);
        unsigned char bytes[sizeof(value)];
        std::memcpy(bytes, &v, sizeof(value));
        addBytes(bytes, sizeof(value));
    }
    constexpr std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = offsetBasis;
};

}  // namespace komorebi
