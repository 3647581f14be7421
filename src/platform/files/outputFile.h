// SPDX-License-Identifier: MIT
// Files the tools write (traces, state files, replays, pictures): written
// to a temporary file beside the target and renamed into place only when
// every write, the flush and the close succeeded, so a failed or interrupted
// run never replaces a good file. A target that exists and is not a regular
// file (/dev/stdout, a pipe, /dev/full) is written directly, errors checked.
#pragma once

#include <cstdio>
#include <string>

namespace komorebi {

class outputFile {
public:
    outputFile() = default;
    ~outputFile();  // abandons what was not committed
    outputFile(const outputFile&) = delete;
    outputFile& operator=(const outputFile&) = delete;

    // False with the reason in error() when the target cannot be written.
    bool open(const std::string& target);
    bool isOpen() const { return file_ != nullptr; }
    // Buffered: failures show in good() and at commit().
    void write(const char* bytes, std::size_t size);
    void write(const std::string& bytes) { write(bytes.data(), bytes.size()); }
    bool good() const { return error_.empty(); }
    // Flushes, closes and renames into place. False with the reason in error().
    bool commit();
    // Removes the temporary file; the target is left as it was.
    void abandon();
    // Keeps what was written under another name (e.g. "FILE.partial").
    bool keepAs(const std::string& path);
    const std::string& target() const { return target_; }
    // "cannot write TARGET: REASON"
    std::string error() const { return error_.empty() ? "" : "cannot write " + target_ + ": " + error_; }

private:
    void fail(int error);
    bool close();

    std::string target_;
    std::string temporary_;  // empty when writing the target directly
    std::FILE* file_ = nullptr;
    std::string error_;
};

// Writes bytes to path through an outputFile. Empty on success, else the error.
std::string writeWholeFile(const std::string& path, const std::string& bytes);

}  // namespace komorebi
