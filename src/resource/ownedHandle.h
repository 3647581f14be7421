// SPDX-License-Identifier: MIT
// Pictures and sounds loaded through the platform, released through it when
// their owner goes: a scene whose constructor throws half-way leaves nothing
// loaded behind.
#pragma once

#include "platform/platformAccess.h"

namespace komorebi {

// Holds one handle (-1: none). Move-only; the destructor hands a held handle
// back to the platform. With no platform installed any more (a test's
// leftovers) there is nothing to hand it back to.
template <void (platform::*deleteHandle)(int)>
class ownedHandle {
public:
    ownedHandle() = default;
    explicit ownedHandle(int handle) : handle_(handle) {}
    ownedHandle(const ownedHandle&) = delete;
    ownedHandle& operator=(const ownedHandle&) = delete;
    ownedHandle(ownedHandle&& other) noexcept : handle_(other.release()) {}
    ownedHandle& operator=(ownedHandle&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = other.release();
        }
        return *this;
    }
    ~ownedHandle() { reset(); }

    int get() const { return handle_; }
    explicit operator bool() const { return handle_ != -1; }

    // Gives the handle up without deleting it (someone else already did).
    int release() {
        const int handle = handle_;
        handle_ = -1;
        return handle;
    }
    // Deletes the held handle, if any, and holds nothing.
    void reset() {
        const int handle = release();
        if (handle != -1 && hasPlatform()) (plat().*deleteHandle)(handle);
    }

private:
    int handle_ = -1;
};

using ownedImage = ownedHandle<&platform::deleteImage>;
using ownedSound = ownedHandle<&platform::deleteSound>;

}  // namespace komorebi
