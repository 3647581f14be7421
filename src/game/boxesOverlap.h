// SPDX-License-Identifier: MIT
// Contact between two boxes (the heroine's, an object's): every edge counts,
// so boxes that only touch along an edge or at a corner overlap.
#pragma once

namespace komorebi {

template <typename boxA, typename boxB>
bool boxesOverlap(const boxA& a, const boxB& b) {
    return a.right >= b.left && a.bottom >= b.top && a.left <= b.right && a.top <= b.bottom;
}

}  // namespace komorebi
