// SPDX-License-Identifier: MIT
#include "platform/files/fileCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace komorebi {

namespace {

// Names the file type for the refusal message, and is only asked about a file already known not to
// be regular.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

// Shared by both readCheckedFile overloads; Bytes needs clear, resize, data and size, which
// std::string and std::vector<unsigned char> both have.
template <typename Bytes>
bool readInto(const std::string& path, std::uint64_t limit, Bytes& bytes, std::string& problem) {
    bytes.clear();
    const int fd = openCheckedFile(path, limit, problem);
    if (fd < 0) return false;
    struct stat info {};
    fstat(fd, &info);
    // Sized from the size that was checked against limit. A file that grows afterwards is read
    // only that far, and one that shrinks stops at its end.
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    bool ok = true;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, reinterpret_cast<char*>(bytes.data()) + got, bytes.size() - got);
        // A read interrupted by a signal is retried rather than counted as an error.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = "read error: " + describeErrno(errno);
            ok = false;
            break;
        }
        if (n == 0) break;  // shrank while read: what is there is all there is
        got += static_cast<std::size_t>(n);
    }
    // Trimmed to what arrived, so after a read error bytes still holds the part already read, and
    // lineFileTable::open keeps such a prefix.
    bytes.resize(got);
    ::close(fd);
    return ok;
}

// Reads four bytes most significant first: 00 00 00 0D gives 13.
std::uint32_t bigEndian32(const unsigned char* b) {
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | std::uint32_t(b[3]);
}

}  // namespace

std::string escapedText(const std::string& text) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The byte is tested unsigned, so bytes from 0x80 up, such as CP932 characters, pass
        // through unchanged; a tab (0x09) becomes \x09.
        if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
            shown += digits[byte >> 4];
            shown += digits[byte & 15];
        } else if (c == '\\') {
            shown += "\\\\";
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string describeErrno(int error) {
    switch (error) {
    case ENOENT: return "no such file";
    case ELOOP: return "too many symbolic links (a loop?)";
    case ENAMETOOLONG: return "path too long";
    case EACCES: return "permission denied";
    case ENOTDIR: return "a part of the path is not a folder";
    default: return std::strerror(error);
    }
}

// Each refusal closes the descriptor before returning -1, so a caller only has to close a
// descriptor it gets back.
int openCheckedFile(const std::string& path, std::uint64_t limit, std::string& problem) {
    // O_NONBLOCK: opening a FIFO would otherwise wait for a writer, forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        problem = describeErrno(errno);
        return -1;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        problem = describeErrno(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        problem = std::string("not a regular file (") + kindOf(info.st_mode) + ")";
        ::close(fd);
        return -1;
    }
    // Compared as unsigned 64-bit numbers: with textFileLimit (1 << 20, which is 1048576 bytes) a
    // file of 1048577 bytes is refused.
    if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > limit) {
        problem = "too large (" + std::to_string(info.st_size) + " bytes, at most " + std::to_string(limit) + ")";
        ::close(fd);
        return -1;
    }
    // The non-blocking flag was only needed to open without waiting; clearing it lets reads wait
    // as usual.
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool readCheckedFile(const std::string& path, std::uint64_t limit, std::string& bytes, std::string& problem) {
    return readInto(path, limit, bytes, problem);
}

bool readCheckedFile(const std::string& path, std::uint64_t limit, std::vector<unsigned char>& bytes,
                     std::string& problem) {
    return readInto(path, limit, bytes, problem);
}

pngHeader readPngHeader(const unsigned char* bytes, std::size_t size) {
    static constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    pngHeader header;
    header.signature = size >= 8 && std::memcmp(bytes, signature, 8) == 0;
    header.sized = header.signature && size >= 24 && bigEndian32(bytes + 8) == 13 && std::memcmp(bytes + 12, "IHDR", 4) == 0;
    if (!header.sized) return header;
    header.width = bigEndian32(bytes + 16);
    header.height = bigEndian32(bytes + 20);
    // The colour type sits at offset 25, so it needs 26 bytes; given only 24 or 25 it stays -1.
    if (size > 25) header.colourType = bytes[25];
    return header;
}

std::string pictureFileProblem(const std::string& path) {
    std::string problem;
    const int fd = openCheckedFile(path, pictureFileLimit, problem);
    if (fd < 0) return problem;
    // 24 bytes cover the signature and IHDR up to the height, which is all the size check needs.
    unsigned char head[24] = {};
    std::size_t got = 0;
    while (got < sizeof head) {
        const ssize_t n = ::read(fd, head + got, sizeof head - got);
        if (n < 0 && errno == EINTR) continue;
        // A read error and an early end both stop here, so a file shorter than 24 bytes then fails
        // as not a PNG file.
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    const pngHeader png = readPngHeader(head, got);
    if (!png.sized) return "not a PNG file";
    const std::uint32_t width = png.width;
    const std::uint32_t height = png.height;
    // A zero side is refused as well: a header declaring 4096 x 10 gives "declares 4096 x 10
    // pixels (at most 2048 a side)".
    if (width == 0 || height == 0 || width > pictureSideLimit || height > pictureSideLimit)
        return "declares " + std::to_string(width) + " x " + std::to_string(height) + " pixels (at most " +
               std::to_string(pictureSideLimit) + " a side)";
    return "";
}

}  // namespace komorebi
