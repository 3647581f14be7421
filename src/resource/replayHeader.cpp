// SPDX-License-Identifier: MIT
#include "resource/replayHeader.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "platform/fatalError.h"
#include "platform/files/fileCheck.h"
#include "platform/fnvHash.h"
#include "resource/stageList.h"

namespace komorebi::sim {

namespace fs = std::filesystem;

namespace {

// Spaces, tabs and CR are stripped, so a script saved with CR LF line ends parses the same; an
// all-blank text gives an empty string.
std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

bool stageDigest(const std::string& root, int stage, std::string& digest, std::string& problem) {
    fnvHash hash;
    // wholeGame covers stage 0 through stages::last(); any other value covers only that stage.
    const int first = stage == wholeGame ? 0 : stage;
    const int last = stage == wholeGame ? stages::last() : stage;
    for (int n = first; n <= last; ++n) {
        for (const char* prefix : {"map_", "gimmick_"}) {
            // Read as the game reads them: the game cannot play a stage without both files.
            const std::string name = std::string(prefix) + std::to_string(n);
            std::string bytes;
            std::string why;
            const std::string rel = stages::current().folder() + "/" + name;
            if (!readCheckedFile((fs::path(root) / rel).string(), textFileLimit, bytes, why)) {
                problem = "cannot read " + rel + ": " + why;
                return false;
            }
            // Each file's name goes into the hash before its bytes, so the same bytes under
            // another stage's file name give another digest.
            hash.addText(name);
            hash.addText(bytes);
        }
    }
    // Sixteen zero-padded hex digits plus the terminator: a hash value of 0xab becomes
    // 00000000000000ab.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash.value()));
    digest = text;
    return true;
}

bool parseReplayHeader(const std::string& script, replayHeader& header, std::string& problem) {
    // The header is reset first, so a script without a pack line gets the default pack and nothing
    // from an earlier parse survives.
    header = replayHeader{};
    bool haveStage = false;
    bool haveDigest = false;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        const auto hash = line.find('#');
        if (hash == std::string::npos) continue;
        // Only the text after the first '#' counts, and the key runs up to its first colon; a
        // comment with no colon, such as the title line, is skipped, and a later line overrides an
        // earlier one with the same key.
        const std::string comment = trim(line.substr(hash + 1));
        const auto colon = comment.find(':');
        if (colon == std::string::npos) continue;
        const std::string key = trim(comment.substr(0, colon));
        const std::string value = trim(comment.substr(colon + 1));
        if (key == "stage") {
            if (value == "game") {
                header.stage = wholeGame;
            } else {
                // At most three digits keeps stoi in range; signs and other characters are
                // refused, so "-1" cannot stand for wholeGame.
                if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos || value.size() > 3) {
                    problem = "bad stage '" + value + "'";
                    return false;
                }
                header.stage = std::stoi(value);
            }
            haveStage = true;
        } else if (key == "digest") {
            header.digest = value;
            haveDigest = true;
        } else if (key == "pack") {
            try {
                header.pack = stages::packIdFromName(value);
            } catch (const fatalError& badName) {
                problem = badName.what();
                return false;
            }
        }
    }
    // The stage line is checked before the digest line, so problem names the first of the two that
    // is missing.
    if (!haveStage) problem = "no '# stage:' line";
    else if (!haveDigest) problem = "no '# digest:' line";
    return haveStage && haveDigest;
}

std::string replayHeaderText(const replayHeader& header) {
    // Replays of the main game keep the header they always had.
    const std::string packLine = header.pack == stages::mainPackId ? "" : "# pack: " + header.pack + "\n";
    return "# komorebi replay\n" + packLine + "# stage: " +
           (header.stage == wholeGame ? std::string("game") : std::to_string(header.stage)) + "\n# digest: " +
           header.digest + "\n";
}

}  // namespace komorebi::sim
