// SPDX-License-Identifier: MIT
#include "platform/render/pictureArena.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <thread>

namespace komorebi {

// Sizes are rounded up to a multiple of 64, so 100 bytes take 128 and each block starts 64-byte
// aligned. The region is reserved on the first call only; tried_ stops a failed reservation from
// being tried again. When the region cannot be had or has no room, null is returned.
void* pictureArena::take(std::size_t bytes) {
    bytes = (bytes + 63) & ~std::size_t{63};
    if (base_ == nullptr && !tried_) reserve();
    if (base_ == nullptr || capacity - used_ < bytes) return nullptr;
    unsigned char* block = base_ + used_;
    used_ += bytes;
#ifdef MADV_POPULATE_WRITE
    // madvise starts at a page boundary; a page the block shares was made ready with the block before.
    const std::size_t page = 4096;
    // This counts the bytes from the block to the next page boundary: a block 64 bytes into a page
    // skips 4032, and a block on a boundary skips 0 because of the outer modulo.
    const std::size_t skip = (page - reinterpret_cast<std::uintptr_t>(block) % page) % page;
    if (bytes > skip) madvise(block + skip, bytes - skip, MADV_POPULATE_WRITE);
#endif
    return block;
}

bool pictureArena::owns(const void* block) const {
    const auto* at = static_cast<const unsigned char*>(block);
    return base_ != nullptr && at >= base_ && at < base_ + capacity;
}

void pictureArena::prepareAhead(std::size_t bytes) {
    if (base_ == nullptr && !tried_) reserve();
    if (base_ == nullptr || preparing_) return;
    preparing_ = true;
#ifdef MADV_POPULATE_WRITE
    // preparing_ is set first, so at most one thread is ever started. It runs at the lowest
    // priority (19), set for this thread alone through its thread id, and fills at most the whole
    // region, one megabyte at a time.
    std::thread([region = base_, bytes = std::min(bytes, capacity)] {
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
        constexpr std::size_t chunk = std::size_t{1} << 20;
        // Only page tables change: the main thread may already be writing pictures there.
        for (std::size_t done = 0; done < bytes; done += chunk)
            madvise(region + done, std::min(chunk, bytes - done), MADV_POPULATE_WRITE);
    }).detach();
#else
    (void)bytes;
#endif
}

// Rounding the same way as take makes the sizes match. used_ shrinks only when the block ends
// exactly where the used part ends; any other block stays taken.
void pictureArena::giveBack(void* block, std::size_t bytes) {
    bytes = (bytes + 63) & ~std::size_t{63};
    if (owns(block) && static_cast<unsigned char*>(block) + bytes == base_ + used_) used_ -= bytes;
}

void pictureArena::reserve() {
    tried_ = true;
    // MAP_NORESERVE takes address space without reserving swap. If mmap fails, base_ stays null
    // and every later take returns null, so takePixels uses malloc.
    void* region = mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (region != MAP_FAILED) base_ = static_cast<unsigned char*>(region);
}

pictureArena& sharedPictureArena() {
    static pictureArena shared;
    return shared;
}

void* takePixels(std::size_t bytes) {
    void* pixels = sharedPictureArena().take(bytes);
    return pixels != nullptr ? pixels : std::malloc(bytes);
}

// owns tells arena memory from malloc memory. A null pointer is not owned, so it goes to free,
// which does nothing with it.
void releasePixels(void* pixels, std::size_t bytes) {
    if (sharedPictureArena().owns(pixels))
        sharedPictureArena().giveBack(pixels, bytes);
    else
        std::free(pixels);
}

}  // namespace komorebi
