// SPDX-License-Identifier: MIT
#include "play/imageCatalogue.h"

#include "resource/pictureList.h"

namespace komorebi {

// Fills one table with three picture lists, all read for the same edition.
void registerGamePlayImages(imageTable& table, const dataEdition& edition) {
    registerPictures(table, gamePlayPictures(), edition);
    registerPictures(table, playNoticePictures(), edition);
    registerPictures(table, eveningPictures(), edition);
}

}  // namespace komorebi
