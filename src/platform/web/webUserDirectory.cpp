// SPDX-License-Identifier: MIT
#include "platform/files/userDirectory.h"
#include "platform/web/webStorage.h"

namespace komorebi {

std::string userDataDirectory() { return webSaveFolder(); }

}  // namespace komorebi
