#include "game/stageObject.h"

namespace komorebi {

void updateObjectBox(stageObject& object) {
    const float x = object.x;
    const float y = object.y;
    switch (object.kind) {
        case kind::stone:
            object.top = y + 16.0F - 5.0F;
            object.bottom = y + 16.0F;
            object.left = x - 16.0F;
            object.right = x - 16.0F + 4.0F;
            break;
        case kind::switchKind:
            object.top = y + 4.0F;
            object.bottom = y + 16.0F;
            object.left = x - 10.0F;
            object.right = x + 9.0F;
            break;
        case kind::trap:
            object.top = y + 16.0F - 1.0F;
            object.bottom = y + 16.0F;
            object.left = x - 1.0F;
            object.right = x + 1.0F;
            break;
        default:
            object.top = y - 16.0F;
            object.bottom = y + 16.0F;
            object.left = x - 16.0F;
            object.right = x + 16.0F;
            break;
    }
}

}  // namespace komorebi
