// SPDX-License-Identifier: MIT
// Every file the game and its tools write (traces, state files, replays,
// plans, pictures, the player's files): written to a temporary file of its
// own beside the target (made with O_EXCL, so nothing already there is
// followed or destroyed) and renamed into place only when every write, the
// flush and the close succeeded, so a failed or interrupted run never
// replaces a good file. A symbolic link is written through: the file it
// names is replaced and the link stays. A target that exists and is not a
// regular file (/dev/stdout, a pipe, a device) is written directly and never
// replaced, every error checked.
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
    // Open before any long work: a target that cannot be written is known at once.
    bool open(const std::string& target);
    bool isOpen() const { return file_ != nullptr; }
    // True when the target is written in place (a device, a pipe, standard output).
    bool writesDirectly() const { return direct_; }
    // Buffered: failures show in good() and at commit().
    void write(const char* bytes, std::size_t size);
    void write(const std::string& bytes) { write(bytes.data(), bytes.size()); }
    bool good() const { return error_.empty(); }
    // Flushes and closes, keeping the temporary file for commit(): a file
    // written in two parts is renamed only when both are complete.
    bool finish();
    // Finishes if need be and renames into place. False with the reason in error().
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

    std::string target_;
    std::string destination_;  // the file renamed onto: target_ with its links followed
    std::string temporary_;    // empty when writing the target directly
    std::FILE* file_ = nullptr;
    bool direct_ = false;
    bool finished_ = false;
    std::string error_;
};

// Writes bytes to path through an outputFile. Empty on success, else the error.
std::string writeWholeFile(const std::string& path, const std::string& bytes);

}  // namespace komorebi
