// SPDX-License-Identifier: MIT
// The one error that ends the program. Its text names the file, key or number
// concerned (Japanese, as the game's messages are); only the frame loop and
// the tools' entry points catch it.
#pragma once

#include <stdexcept>
#include <string>

namespace komorebi {

class fatalError : public std::runtime_error {
public:
    explicit fatalError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace komorebi
