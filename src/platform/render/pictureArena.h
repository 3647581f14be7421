// SPDX-License-Identifier: MIT
// Memory for decoded pictures. They stay for the whole run, so they are laid one
// after the other in one region whose pages are made ready a picture at a time in
// one call: taking fresh memory a page fault at a time is most of the cost of
// decoding them.
#pragma once

#include <cstddef>

namespace komorebi {

class pictureArena {
public:
    static constexpr std::size_t capacity = std::size_t{256} << 20;  // address space only

    // Null when the region is full or could not be reserved.
    void* take(std::size_t bytes);
    bool owns(const void* block) const;
    // Makes the first pages ready on a thread of its own, while the first scenes run: the
    // scene that loads the most pictures then finds its memory ready.
    void prepareAhead(std::size_t bytes);
    // Only the last block goes back (a picture that failed half-way).
    void giveBack(void* block, std::size_t bytes);

private:
    void reserve();

    unsigned char* base_ = nullptr;
    std::size_t used_ = 0;
    bool tried_ = false;
    bool preparing_ = false;
};

// The process's one arena.
pictureArena& sharedPictureArena();

// Pixels taken from the arena, or from malloc when it has no room; and given back.
void* takePixels(std::size_t bytes);
void releasePixels(void* pixels, std::size_t bytes);

}  // namespace komorebi
