// SPDX-License-Identifier: MIT
#include "platform/render/pictureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <map>

#include "platform/files/fileDigest.h"
#include "platform/render/pixelCopy.h"
#include "platform/render/pngDecoder.h"

namespace komorebi {

namespace {

// Never destroyed: it lives as long as the memory its pictures lie in.
std::map<std::string, std::shared_ptr<decodedPicture>>& decodedCache() {
    static auto* cache = new std::map<std::string, std::shared_ptr<decodedPicture>>();
    return *cache;
}

}  // namespace

std::shared_ptr<decodedPicture> loadPicture(const std::string& path, std::vector<unsigned char>& fileBytes) {
    auto& cache = decodedCache();
    // Read whole once: the digest tells an unchanged file, and the picture is decoded from memory.
    const bool read = readFileBytes(path, fileBytes);
    const std::uint64_t digest = read ? contentDigest(fileBytes) : 0;
    if (read) {
        if (const auto found = cache.find(path);
            found != cache.end() && found->second->fileDigest == digest && found->second->fileSize == fileBytes.size())
            return found->second;
    }
    auto result = std::make_shared<decodedPicture>();
    SDL_Surface* loaded = nullptr;
    if (SDL_Surface* own = read ? decodeCommonPng(fileBytes, &result->ownPixels) : nullptr; own != nullptr) {
        result->surface = own;
    } else if (loaded = IMG_Load(path.c_str()); loaded == nullptr) {
        return nullptr;
    } else if (loaded->format->format == SDL_PIXELFORMAT_ABGR8888) {
        // PNG with alpha: swap red and blue where they are instead of converting into a new surface.
        for (int y = 0; y < loaded->h; ++y) {
            Uint32* row = rowOf(loaded, y);
            for (int x = 0; x < loaded->w; ++x) {
                const Uint32 p = row[x];
                row[x] = (p & 0xFF00FF00U) | ((p & 0xFFU) << 16) | ((p >> 16) & 0xFFU);
            }
        }
        result->surface = SDL_CreateRGBSurfaceWithFormatFrom(loaded->pixels, loaded->w, loaded->h, 32, loaded->pitch,
                                                             SDL_PIXELFORMAT_ARGB8888);
        if (result->surface == nullptr) {
            SDL_FreeSurface(loaded);
            return nullptr;
        }
        result->owner = loaded;
    } else {
        result->surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (result->surface == nullptr) return nullptr;
    }
    result->width = result->surface->w;
    result->height = result->surface->h;
    result->analyse();
    if (read) {
        result->fileDigest = digest;
        result->fileSize = fileBytes.size();
        cache[path] = result;
    }
    return result;
}

}  // namespace komorebi
