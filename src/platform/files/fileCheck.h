// SPDX-License-Identifier: MIT
// Every file the game or its tools read is looked at before it is read: a
// regular file of a sane size, opened without ever blocking (a FIFO or a
// device in the data folder is an error, not a hang).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace komorebi {

// Largest files read, by kind. The game's own files are far smaller: stage
// texts are a few KB, sounds half a MB, pictures a few tens of KB.
inline constexpr std::uint64_t textFileLimit = 1U << 20;       // stage, gimmick and story files
inline constexpr std::uint64_t pictureFileLimit = 16U << 20;   // PNG files
inline constexpr std::uint64_t soundFileLimit = 32U << 20;     // MP3 files
inline constexpr std::uint64_t scriptFileLimit = 64U << 20;    // input scripts and replays
// Largest side a picture may declare: the game's largest is 1280 x 480.
inline constexpr std::uint32_t pictureSideLimit = 2048;

// Opens path for reading without blocking and checks it is a regular file of
// at most limit bytes. Returns the descriptor (blocking again, close-on-exec),
// or -1 with the reason in problem ("not a regular file (a FIFO)", ...).
int openCheckedFile(const std::string& path, std::uint64_t limit, std::string& problem);

// Reads a whole checked file. False with the reason in problem.
bool readCheckedFile(const std::string& path, std::uint64_t limit, std::string& bytes, std::string& problem);
bool readCheckedFile(const std::string& path, std::uint64_t limit, std::vector<unsigned char>& bytes,
                     std::string& problem);

// A picture the decoders may be given: a checked PNG file whose header
// declares at most pictureSideLimit pixels a side. Empty when it may,
// else the reason.
std::string pictureFileProblem(const std::string& path);

// What the first bytes of a PNG file declare: the signature, then the IHDR
// chunk (length 13, "IHDR", width, height, bit depth, colour type, ...).
struct pngHeader {
    bool signature = false;  // the bytes start with the PNG signature
    bool sized = false;      // and go on with an IHDR chunk's width and height
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int colourType = -1;  // -1 when the bytes end before it
};
pngHeader readPngHeader(const unsigned char* bytes, std::size_t size);

// Text from a file as it may be shown on a terminal: control characters
// (and DEL) as \xNN, a backslash as \\; every other byte as it is.
std::string escapedText(const std::string& text);

// "path: reason" with errno's text, for tools' messages.
std::string describeErrno(int error);

}  // namespace komorebi
