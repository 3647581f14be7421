// SPDX-License-Identifier: MIT
#include "platform/files/fileDigest.h"

#include <sys/stat.h>

#include <cstdio>

#include "platform/fnvHash.h"

namespace komorebi {

bool readFileBytes(const std::string& path, std::vector<unsigned char>& bytes) {
    bytes.clear();
    struct stat info {};
    // Unlike readCheckedFile this has no size limit, and only a file that stat reports as regular
    // is read.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    bytes.resize(static_cast<std::size_t>(info.st_size));
    const std::size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file);
    // Counts as whole only when exactly the stat size was read and nothing follows, so a file that
    // grew or shrank since stat gives false.
    const bool whole = got == bytes.size() && std::fgetc(file) == EOF;
    std::fclose(file);
    return whole;
}

std::uint64_t contentDigest(const std::vector<unsigned char>& bytes) {
    // Seeded with the length: equal digests mean the same content.
    fnvHash hash(bytes.size());
    hash.addBytes(bytes.data(), bytes.size());
    return hash.value();
}

}  // namespace komorebi
