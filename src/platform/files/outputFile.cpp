// SPDX-License-Identifier: MIT
#include "platform/files/outputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/files/fileCheck.h"

namespace komorebi {

namespace {

mode_t creationMode() {
    // The mode a plain open() would give: 0666 less the umask (read without changing it for good).
    static const mode_t mode = [] {
        const mode_t mask = ::umask(022);
        ::umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}

}  // namespace

outputFile::~outputFile() { abandon(); }

void outputFile::fail(int error) {
    if (error_.empty()) error_ = error == ENOSPC ? "no space left on the device" : describeErrno(error);
}

bool outputFile::open(const std::string& target) {
    abandon();
    target_ = target;
    error_.clear();
    if (target.empty()) {
        error_ = "empty file name";
        return false;
    }
    struct stat info {};
    int fd = -1;
    if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        if (S_ISDIR(info.st_mode)) {
            error_ = "it is a folder";
            return false;
        }
        // A device or a pipe: written as it is. O_NONBLOCK so that a FIFO nobody reads fails at once.
        fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            fail(errno);
            return false;
        }
        const int flags = fcntl(fd, F_GETFL);
        if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    } else {
        const auto slash = target.rfind('/');
        const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
        const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
        std::string pattern = dir + "." + name + ".XXXXXX";
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) {
            fail(errno);
            return false;
        }
        ::fchmod(fd, creationMode());
        temporary_ = pattern;
    }
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
        fail(errno);
        ::close(fd);
        if (!temporary_.empty()) ::unlink(temporary_.c_str());
        temporary_.clear();
        return false;
    }
    // Traces come a line at a time: large blocks keep the system calls few.
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
    return true;
}

void outputFile::write(const char* bytes, std::size_t size) {
    if (file_ == nullptr || !error_.empty() || size == 0) return;
    if (std::fwrite(bytes, 1, size, file_) != size) fail(errno != 0 ? errno : EIO);
}

bool outputFile::close() {
    if (file_ == nullptr) return error_.empty();
    errno = 0;
    if (std::fflush(file_) != 0) fail(errno != 0 ? errno : EIO);
    if (std::ferror(file_) != 0) fail(errno != 0 ? errno : EIO);
    if (std::fclose(file_) != 0) fail(errno != 0 ? errno : EIO);
    file_ = nullptr;
    return error_.empty();
}

bool outputFile::commit() {
    if (file_ == nullptr && temporary_.empty()) {
        if (error_.empty()) error_ = "not open";
        return false;
    }
    const bool closed = close();
    if (temporary_.empty()) return closed;
    if (closed && ::rename(temporary_.c_str(), target_.c_str()) != 0) fail(errno);
    if (!error_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    return error_.empty();
}

void outputFile::abandon() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool outputFile::keepAs(const std::string& path) {
    const bool closed = close();
    if (temporary_.empty()) return closed;
    const bool kept = closed && ::rename(temporary_.c_str(), path.c_str()) == 0;
    if (!kept) ::unlink(temporary_.c_str());
    temporary_.clear();
    return kept;
}

std::string writeWholeFile(const std::string& path, const std::string& bytes) {
    outputFile out;
    if (!out.open(path)) return out.error();
    out.write(bytes);
    if (!out.commit()) return out.error();
    return "";
}

}  // namespace komorebi
