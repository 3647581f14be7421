// SPDX-License-Identifier: MIT
#include "app/optionParser.h"

#include <cstdio>

namespace komorebi {

std::string parseOptions(const std::vector<std::string>& arguments, const std::vector<option>& options,
                         const std::function<void(const std::string&)>& word) {
    // i also advances inside the loop when an option takes its value from the next argument.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& given = arguments[i];
        // Bare words go to `word` only when a handler is given. Otherwise they fall through and
        // come out as an unknown option.
        if (word && !given.starts_with('-')) {
            word(given);
            continue;
        }
        // "--stage=3" splits into the name "--stage" and the value "3". Without '=', substr up to
        // npos keeps the whole word as the name.
        const std::size_t equals = given.find('=');
        const std::string name = given.substr(0, equals);
        const option* found = nullptr;
        // There is no break, so when the table repeats a name, the last entry wins.
        for (const option& entry : options) {
            if (name == entry.name) found = &entry;
        }
        if (found == nullptr) return "unknown option '" + given + "'";
        std::string value;
        // A flag given "=value" is an error; its take receives an empty value.
        if (found->argument == nullptr) {
            if (equals != std::string::npos) return name + " takes no value";
        } else if (equals != std::string::npos) {
            value = given.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken even if it starts with '-': "--root --help" sets the root
            // to "--help".
            value = arguments[++i];
        } else {
            return name + " needs " + found->argument;
        }
        // The first failing take stops parsing. Takes that ran earlier have already stored their
        // values.
        if (std::string problem = found->take(value); !problem.empty()) return problem;
    }
    return "";
}

std::optional<int> wholeNumber(const std::string& text, int low, int high) {
    // Ten digits at most: anything longer is past every range an option has.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    // At most ten digits always fit in long long, so stoll cannot overflow or throw. Example:
    // "1000" against 0..999 gives nullopt.
    const long long number = std::stoll(text);
    if (number < low || number > high) return std::nullopt;
    return static_cast<int>(number);
}

optionTake storeNumber(int& into, const std::string& name, int low, int high) {
    // `into` is held by reference and must outlive the take. name, low and high are copied for the
    // message.
    return [&into, name, low, high](const std::string& value) {
        const std::optional<int> number = wholeNumber(value, low, high);
        if (!number)
            return name + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                   ", not '" + value + "'";
        into = *number;
        return std::string();
    };
}

optionTake storeText(std::string& into, const std::string& name) {
    return [&into, name](const std::string& value) {
        if (value.empty()) return name + " needs a value";
        into = value;
        return std::string();
    };
}

optionTake storeValue(std::string& into) {
    return [&into](const std::string& value) {
        into = value;
        return std::string();
    };
}

optionTake storeFlag(bool& into, bool value) {
    // The option's value is ignored, since a flag never has one here.
    return [&into, value](const std::string&) {
        into = value;
        return std::string();
    };
}

int usageError(const std::string& program, const std::string& problem, const std::string& usage) {
    std::fprintf(stderr, "%s: %s\n%s", program.c_str(), problem.c_str(), usage.c_str());
    // Status 2 marks a usage error, apart from the 1 of a fatal run.
    return 2;
}

}  // namespace komorebi
