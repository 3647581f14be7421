// SPDX-License-Identifier: MIT
#include "platform/files/outputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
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

// "/proc/PID/fd" or "/proc/PID/task/TID/fd": its entries are a process's open
// descriptors, not files; the PID of this process is returned in own.
bool isDescriptorFolder(const std::string& folder, bool& own) {
    if (folder.rfind("/proc/", 0) != 0 || folder.size() < 9 || folder.compare(folder.size() - 3, 3, "/fd") != 0)
        return false;
    const std::string middle = folder.substr(6, folder.size() - 9);
    const std::string pid = middle.substr(0, middle.find('/'));
    if (middle != pid && (middle.compare(pid.size(), 6, "/task/") != 0 ||
                          middle.find('/', pid.size() + 6) != std::string::npos))
        return false;
    own = pid == "self" || pid == "thread-self" || pid == std::to_string(::getpid());
    return true;
}

struct followed {
    std::string path;     // where the file is (or will be made)
    int descriptor = -1;  // this process's own descriptor the target names (/dev/stdout), else -1
    bool processDescriptor = false;
};

// Follows every symbolic link on the way to the file a target names. A
// missing last part is where the file will be made. False with errno's code
// in error when the way cannot be followed.
bool followLinks(const std::string& target, followed& result, int& error) {
    std::string current = target;
    for (int hops = 0; hops <= 40; ++hops) {
        const auto slash = current.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : current.substr(0, slash);
        const std::string name = slash == std::string::npos ? current : current.substr(slash + 1);
        if (name.empty() || name == "." || name == "..") {
            result.path = current;
            return true;
        }
        char* real = ::realpath(folder.c_str(), nullptr);
        if (real == nullptr) {
            error = errno;
            return false;
        }
        const std::string realFolder = real;
        std::free(real);
        bool own = false;
        if (isDescriptorFolder(realFolder, own)) {
            result.path = realFolder + "/" + name;
            result.processDescriptor = true;
            if (own && !name.empty() && name.find_first_not_of("0123456789") == std::string::npos && name.size() < 9)
                result.descriptor = std::stoi(name);
            return true;
        }
        current = (realFolder == "/" ? "" : realFolder) + "/" + name;
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            result.path = current;
            return true;
        }
        char link[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), link, sizeof link - 1);
        if (length < 0) {
            error = errno;
            return false;
        }
        const std::string next(link, static_cast<std::size_t>(length));
        current = next.starts_with('/') ? next : realFolder + "/" + next;
    }
    error = ELOOP;
    return false;
}

}  // namespace

outputFile::~outputFile() { abandon(); }

void outputFile::fail(int error) {
    if (error_.empty()) error_ = error == ENOSPC ? "no space left on the device" : describeErrno(error);
}

bool outputFile::open(const std::string& target) {
    abandon();
    target_ = target;
    destination_.clear();
    direct_ = false;
    finished_ = false;
    error_.clear();
    if (target.empty()) {
        error_ = "empty file name";
        return false;
    }
    followed where;
    int error = 0;
    if (!followLinks(target, where, error)) {
        fail(error);
        return false;
    }
    destination_ = where.path;
    struct stat info {};
    const bool exists = ::stat(destination_.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) {
        fail(errno);
        return false;
    }
    if (exists && S_ISDIR(info.st_mode)) {
        error_ = "it is a folder";
        return false;
    }
    int fd = -1;
    if (where.descriptor >= 0) {
        // Our own standard output (or another descriptor): shared, so that it goes on where the
        // shell's redirection put it.
        fd = ::fcntl(where.descriptor, F_DUPFD_CLOEXEC, 3);
        if (fd < 0) {
            fail(errno);
            return false;
        }
        direct_ = true;
    } else if (where.processDescriptor || (exists && !S_ISREG(info.st_mode))) {
        // A device or a pipe: written as it is. O_NONBLOCK so that a FIFO nobody reads fails at once.
        fd = ::open(destination_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY |
                                              (exists && S_ISREG(info.st_mode) ? O_APPEND : 0));
        if (fd < 0) {
            fail(errno);
            return false;
        }
        const int flags = fcntl(fd, F_GETFL);
        if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        direct_ = true;
    } else {
        const auto slash = destination_.rfind('/');
        std::string pattern = destination_.substr(0, slash + 1) + "." + destination_.substr(slash + 1) + ".XXXXXX";
        // mkostemp opens with O_CREAT | O_EXCL: a name already there, a link among them, is never used.
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) {
            fail(errno);
            return false;
        }
        // A file that is replaced keeps its mode; a new one gets what open() would have given it.
        ::fchmod(fd, exists ? (info.st_mode & 07777) : creationMode());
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

bool outputFile::finish() {
    if (file_ == nullptr) {
        if (!finished_ && error_.empty()) error_ = "not open";
        return error_.empty();
    }
    errno = 0;
    if (std::fflush(file_) != 0) fail(errno != 0 ? errno : EIO);
    if (std::ferror(file_) != 0) fail(errno != 0 ? errno : EIO);
    if (std::fclose(file_) != 0) fail(errno != 0 ? errno : EIO);
    file_ = nullptr;
    finished_ = true;
    return error_.empty();
}

bool outputFile::commit() {
    const bool finished = finish();
    if (temporary_.empty()) return finished;
    if (finished && ::rename(temporary_.c_str(), destination_.c_str()) != 0) fail(errno);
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
    const bool finished = finish();
    if (temporary_.empty()) return finished;
    const bool kept = finished && ::rename(temporary_.c_str(), path.c_str()) == 0;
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
