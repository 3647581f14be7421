// SPDX-License-Identifier: MIT
#include "game/animation.h"

#include "resource/pictureList.h"

namespace komorebi {

// The length is the maxFrame of the gameplay picture registered under the key.
int animationLength(std::string_view pictureKey) { return gamePlayPicture(pictureKey).maxFrame; }

}  // namespace komorebi
