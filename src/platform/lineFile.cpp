/*
 * Keeps whole files in memory under integer handles and serves them line by line. open reads a
 * file fully into the table, readLine advances a per-file position through those bytes, and
 * endOfFile and close look the handle up in the same table. Only CR LF ends a line; a lone CR or
 * LF stays in the text. readLine cuts long lines into pieces of at most capacity-1 bytes without
 * splitting a CP932 two-byte pair.
 */
#include "platform/lineFile.h"

#include <cstdio>
#include <sys/stat.h>

namespace komorebi {

int lineFileTable::open(const std::string& path) {
    struct stat info {};
    // Only regular files open; a missing path or a directory returns 0, the failure value.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return 0;
    openFile entry;
    unsigned char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) entry.bytes.insert(entry.bytes.end(), chunk, chunk + got);
    // A read error ends the reading early, as an end of file would.
    std::fclose(file);
    // Keeps handles positive, so 0 stays free as the failure value.
    if (nextHandle_ <= 0) nextHandle_ = 1;
    const int handle = nextHandle_++;
    files_.emplace(handle, std::move(entry));
    return handle;
}

// Returns 0 when the handle was open and -1 for an unknown or already closed one.
int lineFileTable::close(int handle) { return files_.erase(handle) == 1 ? 0 : -1; }

int lineFileTable::endOfFile(int handle) {
    const auto found = files_.find(handle);
    // An unknown handle reads as being at the end.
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
    // At the end, returns -1 with an empty buffer. An empty line before the end returns 0 instead.
    if (pos >= bytes.size()) {
        buffer[0] = '\0';
        return -1;
    }
    bool endedByLineEnd = false;
    // Stops at CR LF, which is consumed but not copied, or once limit bytes are in. With capacity
    // 4, "abc\r\n" copies "abc" and stops full; the check below then eats the CR LF, so the next
    // call starts on the next line.
    while (pos < bytes.size() && length < limit) {
        if (crlfAt(pos)) {
            pos += 2;
            endedByLineEnd = true;
            break;
        }
        const unsigned char byte = bytes[pos];
        // isCp932Lead and isCp932Trail decide which bytes form a pair, and a pair moves as one
        // unit. A lead byte at the very end, or before a non-trail byte, is copied alone.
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
