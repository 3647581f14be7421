// SPDX-License-Identifier: MIT
#include "play/imageCatalogue.h"

#include "resource/pictureList.h"

namespace komorebi {

void registerGamePlayImages(imageTable& table) {
    registerPictures(table, gamePlayPictures());
}

}  // namespace komorebi
