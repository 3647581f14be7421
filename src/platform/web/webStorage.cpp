// SPDX-License-Identifier: MIT
#include "platform/web/webStorage.h"

#include <emscripten.h>

namespace komorebi {

std::string webSaveFolder() {
    // The page mounted the folder and read it back before the game started (komorebi.js).
    const int usable = EM_ASM_INT({ return Module.komorebiStorage && Module.komorebiStorage.usable ? 1 : 0; });
    return usable != 0 ? "/save" : "";
}

void flushWebStorage() {
    EM_ASM({
        if (Module.komorebiStorage) Module.komorebiStorage.flush();
    });
}

}  // namespace komorebi
