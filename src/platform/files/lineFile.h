// SPDX-License-Identifier: MIT
// Line-by-line reading of the game's text files, shared by every backend.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace komorebi {

class lineFileTable {
public:
    int open(const std::string& path);  // handle, 0 on failure
    int close(int handle);              // -1 on failure
    int endOfFile(int handle);          // non-zero at the end
    // At most capacity - 1 bytes; CR LF ends a line and is not stored; a lone
    // LF stays in the line; a CP932 double-byte character is never split.
    // Returns the stored length, 0 for an empty line, -1 at the end.
    int readLine(char* buffer, int capacity, int handle);
    std::size_t openCount() const { return files_.size(); }

private:
    struct openFile {
        std::vector<unsigned char> bytes;
        std::size_t position = 0;
    };
    std::map<int, openFile> files_;
    int nextHandle_ = 1;
};

inline bool isCp932Lead(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }
inline bool isCp932Trail(unsigned char byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

}  // namespace komorebi
