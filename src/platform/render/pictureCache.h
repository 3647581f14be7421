// SPDX-License-Identifier: MIT
// Pictures are decoded once per file content for the whole process: scenes load
// the same pictures again, and the simulator and the tests start many platforms.
// A digest of the file's bytes tells a changed file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/decodedPicture.h"

namespace komorebi {

// The picture in the file, analysed; null when it cannot be loaded. fileBytes is
// scratch space, reused so that reading a file allocates nothing new.
std::shared_ptr<decodedPicture> loadPicture(const std::string& path, std::vector<unsigned char>& fileBytes);

}  // namespace komorebi
