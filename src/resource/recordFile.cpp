// SPDX-License-Identifier: MIT
#include "resource/recordFile.h"

#include <cerrno>
#include <cstdlib>
#include <climits>

#include "platform/fatalError.h"
#include "platform/platformAccess.h"

namespace komorebi {

namespace {
// The buffer is one byte larger than the capacity handed to the reader and starts zeroed, so even
// a line that fills the whole capacity still ends in a terminator when it becomes a string.
constexpr int lineBufferSize = 2049;
constexpr int lineCapacity = 2048;
}  // namespace

// A file only read has nothing to lose when its close fails, and a destructor
// must not throw: an explicit close() reports the failure, this does not.
recordFile::~recordFile() {
    if (handle_ != 0) plat().closeFile(handle_);
}

void recordFile::open(const std::string& mode, const std::string& path) {
    path_ = path;
    handle_ = plat().openFile(path);
    if (handle_ == 0) throw fatalError(path + "を" + mode + "でオープンできませんでした。");
}

void recordFile::close() {
    if (handle_ == 0) return;
    const int result = plat().closeFile(handle_);
    handle_ = 0;
    if (result == -1) throw fatalError("ファイルクローズ処理で異常が発生しました。");
}

bool recordFile::readLine(std::string& line) {
    char buffer[lineBufferSize] = {};
    if (handle_ == 0) throw fatalError("読み込みエラー：ファイルがオープンされていません。");
    const int length = plat().readLine(buffer, lineCapacity, handle_);
    // A read that returns 0 counts as a failure and throws; an empty buffer after a read that did
    // not fail is an empty line or the end of the file, and endOfFile tells the two apart.
    if (length == 0) throw fatalError(path_ + "ファイルのレコードの読み込みに失敗しました。");
    std::string text(buffer);
    if (text.empty()) {
        if (plat().endOfFile(handle_) != 0) return true;
        line.clear();
        return false;
    }
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    line = text;
    return false;
}

bool recordFile::readRecord(std::vector<std::string>& fields) {
    std::string text;
    const bool atEnd = readLine(text);
    std::size_t start = 0;
    for (std::size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
        fields.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    // The field after the last comma is always pushed: "1,,2" gives three fields, an empty line
    // gives one empty field, and so does the end of the file, since text then stays empty.
    fields.push_back(text.substr(start));
    return atEnd;
}

int textToInt(const std::string& text) {
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // long may be wider than int, and strtol's own out-of-range result is clamped here too, so any
    // overflow ends at INT_MAX or INT_MIN.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace komorebi
