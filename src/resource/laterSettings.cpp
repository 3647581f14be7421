// SPDX-License-Identifier: MIT
#include "resource/laterSettings.h"

#include <string>

#include "platform/input/padInput.h"

namespace komorebi {

namespace {

// The position of each name is the textSpeed value it stands for: textSpeedName indexes with the
// value and laterSettingsIn casts the index back, so the order must follow textSpeed's.
constexpr const char* speedNames[] = {"normal", "fast", "faster", "instant"};

struct padKey {
    const char* key;
    padButton padBindings::*button;
};
// Reading and writing walk this one table, each key paired with the padBindings member it fills,
// so a key added here is both read and written.
constexpr padKey padKeys[] = {
    {"pad-square", &padBindings::square}, {"pad-ramp", &padBindings::ramp},  {"pad-pause", &padBindings::pause},
    {"pad-choose", &padBindings::choose}, {"pad-back", &padBindings::back},
};

}  // namespace

const char* textSpeedName(textSpeed speed) { return speedNames[static_cast<std::size_t>(speed)]; }

// Values are stored as they are read, so when a later one is wrong the earlier ones have already
// changed settings: scale "fit" with text-speed "slow" sets fit, then gives nullopt.
std::optional<std::size_t> laterSettingsIn(const keyedValues& values, playerSettings& settings) {
    std::size_t present = 0;
    if (const auto found = values.find("scale"); found != values.end()) {
        if (found->second != "whole" && found->second != "fit") return std::nullopt;
        settings.scale = found->second == "fit" ? scaleMode::fit : scaleMode::whole;
        ++present;
    }
    if (const auto found = values.find("text-speed"); found != values.end()) {
        bool known = false;
        for (std::size_t i = 0; i < std::size(speedNames); ++i) {
            if (found->second == speedNames[i]) {
                settings.openingSpeed = static_cast<textSpeed>(i);
                known = true;
            }
        }
        if (!known) return std::nullopt;
        ++present;
    }
    for (const padKey& binding : padKeys) {
        const auto found = values.find(binding.key);
        if (found == values.end()) continue;
        if (!padButtonFromName(found->second, settings.pad.*binding.button)) return std::nullopt;
        ++present;
    }
    // Only keys found count: a file with scale and pad-back alone gives 2.
    return present;
}

void laterSettingsOut(const playerSettings& settings, keyedValues& values) {
    values["scale"] = settings.scale == scaleMode::fit ? "fit" : "whole";
    values["text-speed"] = textSpeedName(settings.openingSpeed);
    for (const padKey& binding : padKeys) values[binding.key] = padButtonName(settings.pad.*binding.button);
}

}  // namespace komorebi
