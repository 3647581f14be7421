// SPDX-License-Identifier: MIT
// The record reader over arbitrary bytes: every line it hands out is short,
// has no line end left, and the records of a file are its lines split at
// commas. Errors must be the reader's own fatal texts.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzzSupport.h"
#include "platform/fatalError.h"
#include "resource/recordFile.h"

namespace {

constexpr std::size_t longestLine = 2047;

struct outcome {
    std::vector<std::string> lines;
    std::string error;
};

void check(bool condition) {
    if (!condition) std::abort();
}

outcome readLines(const std::string& path, std::size_t size) {
    outcome result;
    komorebi::recordFile file;
    try {
        file.open("r", path);
        std::string line = "untouched";
        while (!file.readLine(line)) {
            check(line.size() <= longestLine);
            check(line.find('\0') == std::string::npos);
            check(line.empty() || (line.back() != '\r' && line.back() != '\n'));
            result.lines.push_back(line);
            // Every line uses up at least one byte of the file.
            check(result.lines.size() <= size + 1);
            line = "untouched";
        }
        check(line == "untouched");
        file.close();
    } catch (const komorebi::fatalError& error) {
        result.error = error.what();
    }
    return result;
}

outcome readRecords(const std::string& path, std::size_t size) {
    outcome result;
    komorebi::recordFile file;
    try {
        file.open("r", path);
        std::vector<std::string> fields{"kept"};
        while (!file.readRecord(fields)) {
            check(fields.size() >= 2 && fields.front() == "kept");
            std::string joined;
            for (std::size_t i = 1; i < fields.size(); ++i) joined += (i == 1 ? "" : ",") + fields[i];
            result.lines.push_back(joined);
            check(result.lines.size() <= size + 1);
            fields.assign(1, "kept");
        }
        // The end of the file delivers one empty field.
        check(fields.size() == 2 && fields[1].empty());
        file.close();
    } catch (const komorebi::fatalError& error) {
        result.error = error.what();
    }
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    komorebi::fuzz::fixtureRoot();
    auto& platform = komorebi::fuzz::sharedPlatform();
    const std::string path = "data/text/record_fuzz";
    komorebi::fuzz::writeBytes(path, data, size);

    const outcome lines = readLines(path, size);
    const outcome records = readRecords(path, size);
    check(lines.lines == records.lines);
    check(lines.error == records.error);
    if (!lines.error.empty()) {
        check(lines.error == path + "ファイルのレコードの読み込みに失敗しました。");
    }
    std::size_t used = 0;
    for (const auto& line : lines.lines) used += line.size();
    check(used <= size);
    check(platform.openFileCount() == 0);
    return 0;
}
