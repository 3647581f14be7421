// SPDX-License-Identifier: MIT
// The programs' options, read one way by all three: "--name VALUE" or
// "--name=VALUE", flags without a value, whole numbers in a range, and one
// wording for every mistake.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace komorebi {

// Keeps an option's value (empty for a flag); returns what is wrong with it, or empty.
using optionTake = std::function<std::string(const std::string& value)>;

struct option {
    const char* name;      // "--stage"
    const char* argument;  // the value's name in the usage ("N", "DIR"); null for a flag
    optionTake take;
};

// Reads arguments (without the program's name) in order, handing each
// option's value to its take. A word that does not start with '-' goes to
// `word` when one is given (a command's folder or file), else it is a
// mistake. Returns the first mistake ("unknown option 'X'", "X needs ARG",
// "X takes no value", or what a take said); empty when all was understood.
std::string parseOptions(const std::vector<std::string>& arguments, const std::vector<option>& options,
                         const std::function<void(const std::string&)>& word = {});

// The number text writes plainly (decimal digits only: no sign, no space) when it lies within [low, high].
std::optional<int> wholeNumber(const std::string& text, int low, int high);

// A take that stores a whole number within [low, high] into `into`.
optionTake storeNumber(int& into, const std::string& name, int low, int high);

// A take that stores the value as it is; an empty value is a mistake.
optionTake storeText(std::string& into, const std::string& name);

// A take that stores the value as it is, empty too (a caller that checks it later).
optionTake storeValue(std::string& into);

// A flag's take: sets `into` to `value`.
optionTake storeFlag(bool& into, bool value = true);

// Prints "PROGRAM: PROBLEM" and the usage on standard error; returns the usage error's status, 2.
int usageError(const std::string& program, const std::string& problem, const std::string& usage);

}  // namespace komorebi
