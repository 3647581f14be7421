// SPDX-License-Identifier: MIT
#include "platform/files/lineFile.h"

#include "platform/files/fileCheck.h"

namespace komorebi {

int lineFileTable::open(const std::string& path) {
    // Anything but a regular file of at most textFileLimit bytes fails to open, as a missing one does.
    openFile entry;
    std::string problem;
    if (!readCheckedFile(path, textFileLimit, entry.bytes, problem) && entry.bytes.empty()) return 0;
    // A read error after some bytes ends the reading early, as an end of file would.
    if (nextHandle_ <= 0) nextHandle_ = 1;
    const int handle = nextHandle_++;
    files_.emplace(handle, std::move(entry));
    return handle;
}

int lineFileTable::close(int handle) { return files_.erase(handle) == 1 ? 0 : -1; }

int lineFileTable::endOfFile(int handle) {
    const auto found = files_.find(handle);
    if (found == files_.end()) return 1;
    return found->second.position >= found->second.bytes.size() ? 1 : 0;
}

int lineFileTable::readLine(char* buffer, int capacity, int handle) {
    const auto found = files_.find(handle);
    if (found == files_.end() || capacity < 1) return -1;
    auto& bytes = found->second.bytes;
    std::size_t& pos = found->second.position;
    const int limit = capacity - 1;
    int length = 0;
    auto crlfAt = [&](std::size_t at) { return at + 1 < bytes.size() && bytes[at] == '\r' && bytes[at + 1] == '\n'; };
    if (pos >= bytes.size()) {
        buffer[0] = '\0';
        return -1;
    }
    bool endedByLineEnd = false;
    while (pos < bytes.size() && length < limit) {
        if (crlfAt(pos)) {
            pos += 2;
            endedByLineEnd = true;
            break;
        }
        const unsigned char byte = bytes[pos];
        if (isCp932Lead(byte) && pos + 1 < bytes.size() && isCp932Trail(bytes[pos + 1])) {
            if (length + 2 > limit) break;  // keep the pair whole for the next piece
            buffer[length++] = static_cast<char>(byte);
            buffer[length++] = static_cast<char>(bytes[pos + 1]);
            pos += 2;
            continue;
        }
        buffer[length++] = static_cast<char>(byte);
        ++pos;
    }
    // A line exactly as long as the limit still owns its line end.
    if (!endedByLineEnd && length >= limit && crlfAt(pos)) pos += 2;
    buffer[length] = '\0';
    return length;
}

}  // namespace komorebi
