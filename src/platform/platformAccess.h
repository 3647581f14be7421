// SPDX-License-Identifier: MIT
// The platform the running game talks to. Set once at start-up (or by a test).
#pragma once

#include "platform/platform.h"

namespace komorebi {

platform& plat();
void setPlatform(platform* current);  // non-owning
bool hasPlatform();

}  // namespace komorebi
