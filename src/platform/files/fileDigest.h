// SPDX-License-Identifier: MIT
// A file's bytes and their digest: caches of decoded files (pictures, sounds)
// know an unchanged file by them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace komorebi {

// The whole of a regular file (false when it cannot be read).
bool readFileBytes(const std::string& path, std::vector<unsigned char>& bytes);
// 64-bit digest of bytes, their length included.
std::uint64_t contentDigest(const std::vector<unsigned char>& bytes);

}  // namespace komorebi
