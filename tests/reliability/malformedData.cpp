// SPDX-License-Identifier: MIT
#include "malformedData.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace komorebi::test::malformed {

namespace fs = std::filesystem;

void PrintTo(const malformedCase& which, std::ostream* out) { *out << which.name; }

// Left clicks (press, release a frame later) every `every` frames.
std::string clicks(int first, int every, int count, int x, int y) {
    std::string script = std::to_string(first) + " mouse " + std::to_string(x) + ' ' + std::to_string(y) + '\n';
    for (int i = 0; i < count; ++i) {
        const int at = first + i * every;
        script += std::to_string(at) + " press left\n" + std::to_string(at + 1) + " release left\n";
    }
    return script;
}

std::string stageText(const std::vector<std::vector<int>>& rows, const char* lineEnd) {
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) text += (i == 0 ? "" : ",") + std::to_string(row[i]);
        text += lineEnd;
    }
    return text;
}

void removeFile(const std::string& path) { ASSERT_TRUE(fs::remove(path)) << path; }
void truncateFile(const std::string& path, std::uintmax_t keep) { fs::resize_file(path, keep); }

std::string missingPicture(const std::string& path) { return "画像読み込みエラー:" + path + "を読み込めませんでした"; }
std::string cannotOpen(const std::string& path) { return path + "をrでオープンできませんでした。"; }
std::string emptyLine(const std::string& path) { return path + "ファイルのレコードの読み込みに失敗しました。"; }

// Not a file at all, or a huge one: each must fail as a missing file does, at once.
void fifoInPlaceOf(const std::string& path) {
    removeFile(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}
void linkInPlaceOf(const std::string& path, const std::string& target) {
    removeFile(path);
    fs::create_symlink(target, path);
}
void sparse8Gb(const std::string& path) { fs::resize_file(path, 8ULL << 30); }

std::uint32_t pngCrc(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFU;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
    }
    return ~crc;
}

// A real small picture whose header then claims width x height (colour type kept, CRC made right):
// only a check before decoding keeps the decoder from allocating for the claimed size.
void claimSize(const std::string& path, std::uint32_t width, std::uint32_t height) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    ASSERT_GE(bytes.size(), 33U);
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<std::size_t>(16 + i)] = static_cast<char>(width >> (24 - 8 * i));
        bytes[static_cast<std::size_t>(20 + i)] = static_cast<char>(height >> (24 - 8 * i));
    }
    const std::uint32_t crc = pngCrc(bytes.substr(12, 17));
    for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(29 + i)] = static_cast<char>(crc >> (24 - 8 * i));
    writeFile(path, bytes);
}

// A switch in column 5 whose action puts ground in column 8 of her row.
void switchStage(const std::string& actionName) {
    auto rows = flatStage();
    rows[13][5] = 12;
    writeStage(0, rows);
    writeGimmicks(0, actionName + ",1,8,13\r\n");
}

}  // namespace komorebi::test::malformed
