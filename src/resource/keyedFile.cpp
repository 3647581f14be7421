// SPDX-License-Identifier: MIT
#include "resource/keyedFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/files/fileCheck.h"
#include "platform/files/outputFile.h"
#include "resource/keyValueText.h"

namespace komorebi {

namespace {

// Letters either case: a pack's name is part of its keys.
bool validKey(const std::string& key) {
    if (key.empty() || key.size() > 64) return false;
    for (const char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool validValue(const std::string& value) {
    if (value.empty() || value.size() > 256) return false;
    for (const char c : value) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    return true;
}

// Sets aside, or says the file is left alone; either way the caller uses the defaults.
keyedFileRead refused(const std::string& path, const std::string& why) {
    keyedFileRead result;
    result.leftAlone = !setAsideFile(path, why);
    return result;
}

// The values of text, or the reason it is not a file of this kind.
std::optional<keyedValues> parse(const std::string& text, const std::string& header, std::string& why) {
    // Every line ends with a newline: a file cut short is not trusted, even where its last line parses.
    if (text.empty() || text.back() != '\n') {
        why = text.empty() ? "is empty" : "is cut short";
        return std::nullopt;
    }
    keyedValues values;
    for (const keyValueLine& line : readKeyValueLines(text, playerFileStyle)) {
        if (line.number == 1) {
            if (line.text != header) {
                why = "is not a " + header + " file";
                return std::nullopt;
            }
            continue;
        }
        if (!validKey(line.key) || !validValue(line.value) || !values.emplace(line.key, line.value).second) {
            why = "has a line that makes no sense";
            return std::nullopt;
        }
    }
    return values;
}

// Whether a name is free: nothing at all there, not even a dangling link.
bool nameFree(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

// Renames from to to unless to exists: never onto a name already taken, even when another
// program takes it between the look and the rename.
int renameUnlessTaken(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE  // not in every C library (the browser's has no renameat2)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // A file system without it: a hard link cannot be made over a name either.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

// An exclusive advisory lock on a folder, let go when it goes out of scope. Where the folder
// cannot be locked the file is still written, as it would be without another instance.
class folderLock {
public:
    explicit folderLock(const std::string& folder) {
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) return;
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~folderLock() {
        if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
    }
    folderLock(const folderLock&) = delete;
    folderLock& operator=(const folderLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace

bool setAsideFile(const std::string& path, const std::string& why) {
    // A link is left where it is: the file it names is what is broken.
    std::string file = path;
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        file = real;
        std::free(real);
    }
    int error = EEXIST;
    std::string target;
    for (long n = 1; error == EEXIST && n < 1000000; ++n) {
        target = file + (n == 1 ? ".broken" : ".broken-" + std::to_string(n));
        if (!nameFree(target)) continue;
        error = renameUnlessTaken(file, target);
    }
    if (error != 0) {
        std::fprintf(stderr, "komorebi: %s %s; it could not be set aside (%s) and is left as it is; the defaults are used and it is not written\n",
                     path.c_str(), why.c_str(), describeErrno(error).c_str());
        return false;
    }
    std::fprintf(stderr, "komorebi: %s %s; it is kept as %s and the defaults are used\n", path.c_str(), why.c_str(),
                 target.c_str());
    return true;
}

keyedFileRead readKeyedFile(const std::string& path, const std::string& header) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return {};
        std::fprintf(stderr, "komorebi: %s cannot be read (%s); it is left as it is and not written\n", path.c_str(),
                     describeErrno(errno).c_str());
        return {std::nullopt, true};
    }
    if (!S_ISREG(info.st_mode)) {
        std::fprintf(stderr, "komorebi: %s is not a regular file; it is left as it is and not written\n", path.c_str());
        return {std::nullopt, true};
    }
    if (static_cast<std::uint64_t>(info.st_size) > keyedFileLimit) return refused(path, "is too large");
    std::string text;
    std::string problem;
    if (!readCheckedFile(path, keyedFileLimit, text, problem)) {
        // Unreadable (no permission): kept under another name, never replaced by the defaults.
        return refused(path, "cannot be read (" + problem + ")");
    }
    std::string why;
    std::optional<keyedValues> values = parse(text, header, why);
    if (!values) return refused(path, why);
    return {std::move(values), false};
}

keyedFileRead readCheckedKeyedFile(const std::string& path, const std::string& header, const keyedCheck& check) {
    keyedFileRead read = readKeyedFile(path, header);
    if (!read.values) return read;
    const std::string why = check(*read.values);
    if (why.empty()) return read;
    return refused(path, why);
}

bool writeKeyedFile(const std::string& path, const std::string& header, const keyedValues& values) {
    const std::string text =
        header + "\n" + writeKeyValueLines({values.begin(), values.end()}, playerFileStyle);
    outputFile out;
    if (out.open(path)) {
        out.write(text);
        if (out.commit()) return true;
    }
    std::fprintf(stderr, "komorebi: %s; the game goes on without it\n", out.error().c_str());
    return false;
}

bool updateKeyedFile(const std::string& path, const std::string& header, const keyedCheck& check,
                     const std::function<keyedValues(const std::optional<keyedValues>&)>& merge) {
    const folderLock lock(std::filesystem::path(path).parent_path().string());
    const keyedFileRead onDisk = readCheckedKeyedFile(path, header, check);
    if (onDisk.leftAlone) return false;
    return writeKeyedFile(path, header, merge(onDisk.values));
}

void withFolderLocked(const std::string& folder, const std::function<void()>& work) {
    const folderLock lock(folder);
    work();
}

std::optional<int> numberIn(const keyedValues& values, const std::string& key, int low, int high) {
    const auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    const std::string& text = found->second;
    if (text.empty() || text.size() > 9) return std::nullopt;
    int number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
    }
    if (number < low || number > high) return std::nullopt;
    return number;
}

}  // namespace komorebi
