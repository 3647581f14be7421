// SPDX-License-Identifier: MIT
// Reader of CR LF text lines and of comma-separated records.
#pragma once

#include <string>
#include <vector>

namespace komorebi {

class recordFile {
public:
    recordFile() = default;
    recordFile(const recordFile&) = delete;
    recordFile& operator=(const recordFile&) = delete;
    ~recordFile();

    void open(const std::string& mode, const std::string& path);
    void close();
    // Reads the next line without its line end. Returns true (leaving line
    // untouched) when the end of the file has been reached.
    bool readLine(std::string& line);
    // Appends the next line's comma-separated fields to fields.
    bool readRecord(std::vector<std::string>& fields);

    const std::string& path() const { return path_; }
    bool isOpen() const { return handle_ != 0; }

private:
    std::string path_;
    int handle_ = 0;
};

// Standard decimal conversion: leading blanks, optional sign, digits; 0 when
// the text does not start with a number. Out-of-range values saturate.
int textToInt(const std::string& text);

}  // namespace komorebi
