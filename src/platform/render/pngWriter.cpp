// SPDX-License-Identifier: MIT
#include "platform/render/pngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/files/outputFile.h"

namespace komorebi {

namespace {

// An SDL stream that appends to a string: the picture is encoded in memory, then written
// through an outputFile, whose every write is checked.
Sint64 memorySize(SDL_RWops*) { return -1; }
Sint64 memorySeek(SDL_RWops*, Sint64, int) { return -1; }
std::size_t memoryRead(SDL_RWops*, void*, std::size_t, std::size_t) { return 0; }
std::size_t memoryWrite(SDL_RWops* stream, const void* bytes, std::size_t size, std::size_t count) {
    static_cast<std::string*>(stream->hidden.unknown.data1)->append(static_cast<const char*>(bytes), size * count);
    return count;
}
int memoryClose(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

}  // namespace

std::string writeSurfacePng(SDL_Surface* surface, const std::string& pngPath) {
    std::string bytes;
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) return "cannot write " + pngPath + ": out of memory";
    stream->size = memorySize;
    stream->seek = memorySeek;
    stream->read = memoryRead;
    stream->write = memoryWrite;
    stream->close = memoryClose;
    stream->hidden.unknown.data1 = &bytes;
    if (IMG_SavePNG_RW(surface, stream, 1) != 0) return "cannot write " + pngPath + ": " + SDL_GetError();
    return writeWholeFile(pngPath, bytes);
}

}  // namespace komorebi
