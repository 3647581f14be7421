// SPDX-License-Identifier: MIT
#include "resource/replayHeader.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "platform/fatalError.h"
#include "platform/files/fileCheck.h"
#include "resource/stageList.h"

namespace komorebi::sim {

namespace fs = std::filesystem;

namespace {

// 64-bit FNV-1a: stable across machines and builds.
void mix(std::uint64_t& hash, const std::string& bytes) {
    for (const unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 1099511628211ULL;
    }
}

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string stageDigest(const std::string& root, int stage) {
    std::uint64_t hash = 14695981039346656037ULL;
    const int first = stage == wholeGame ? 0 : stage;
    const int last = stage == wholeGame ? stages::last() : stage;
    for (int n = first; n <= last; ++n) {
        for (const char* prefix : {"map_", "gimmick_"}) {
            // Read as the game reads them: the game cannot play a stage without both files.
            const std::string name = std::string(prefix) + std::to_string(n);
            std::string bytes;
            std::string problem;
            const std::string rel = stages::current().folder() + "/" + name;
            if (!readCheckedFile((fs::path(root) / rel).string(), textFileLimit, bytes, problem))
                throw "cannot read " + rel + ": " + problem;
            mix(hash, name);
            mix(hash, bytes);
        }
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

replayHeader parseReplayHeader(const std::string& script) {
    replayHeader header;
    bool haveStage = false;
    bool haveDigest = false;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        const auto hash = line.find('#');
        if (hash == std::string::npos) continue;
        const std::string comment = trim(line.substr(hash + 1));
        const auto colon = comment.find(':');
        if (colon == std::string::npos) continue;
        const std::string key = trim(comment.substr(0, colon));
        const std::string value = trim(comment.substr(colon + 1));
        if (key == "stage") {
            if (value == "game") {
                header.stage = wholeGame;
            } else {
                if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos || value.size() > 3)
                    throw fatalError("bad stage '" + value + "'");
                header.stage = std::stoi(value);
            }
            haveStage = true;
        } else if (key == "digest") {
            header.digest = value;
            haveDigest = true;
        } else if (key == "pack") {
            header.pack = stages::packIdFromName(value);
        }
    }
    if (!haveStage) throw fatalError("no '# stage:' line");
    if (!haveDigest) throw fatalError("no '# digest:' line");
    return header;
}

std::string replayHeaderText(const replayHeader& header) {
    // Replays of the main game keep the header they always had.
    const std::string packLine = header.pack == stages::mainPackId ? "" : "# pack: " + header.pack + "\n";
    return "# komorebi replay\n" + packLine + "# stage: " +
           (header.stage == wholeGame ? std::string("game") : std::to_string(header.stage)) + "\n# digest: " +
           header.digest + "\n";
}

}  // namespace komorebi::sim
