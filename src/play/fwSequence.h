// A top-level scene: logo, title, a play-through or the ending.
#pragma once

namespace komorebi {

class fwSequence {
public:
    virtual ~fwSequence() = default;
    // One frame of logic and drawing; returns this scene to go on, or a new
    // heap scene to switch to (the caller takes ownership of it).
    virtual fwSequence* update() = 0;

    bool exitRequested = false;
};

}  // namespace komorebi
