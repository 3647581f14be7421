#include "play/imageCatalogue.h"

#include "resource/pictureList.h"

namespace komorebi {

void registerGamePlayImages(imageTable& table) {
    for (const pictureSpec& row : gamePlayPictures()) {
        registerImage(table, row.key, row.directory, row.file, row.width, row.height, row.maxFrame, row.cellCount);
    }
}

}  // namespace komorebi
