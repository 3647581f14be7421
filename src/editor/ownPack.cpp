// SPDX-License-Identifier: MIT
#include "editor/ownPack.h"

#include <filesystem>

#include "platform/files/fileCheck.h"
#include "platform/files/outputFile.h"
#include "platform/text/textCodec.h"
#include "resource/dataNames.h"
#include "resource/keyValueText.h"

namespace komorebi {

namespace fs = std::filesystem;

bool holdsPack(const std::string& folder) {
    std::error_code error;
    return fs::exists(fs::path(folder) / stages::packFileName, error);
}

std::string copyStages(const stages::pack& from, const std::string& folder, int leaving) {
    const fs::path to(folder);
    std::error_code error;
    fs::create_directories(to, error);
    if (error) return "cannot make " + folder + ": " + error.message();
    for (int n = 0; n < from.count; ++n) {
        if (n == leaving) continue;
        for (const char* prefix : {names::stageFilePrefix, names::gimmickFilePrefix}) {
            const std::string name = prefix + std::to_string(n);
            if (fs::exists(to / name, error)) continue;  // saved there before
            std::string bytes;
            std::string problem;
            if (!readCheckedFile(from.folder() + "/" + name, textFileLimit, bytes, problem))
                return "cannot copy " + from.folder() + "/" + name + ": " + problem;
            if (std::string written = writeWholeFile((to / name).string(), bytes); !written.empty()) return written;
        }
    }
    return "";
}

std::string describePack(const stages::pack& from, const std::string& folder) {
    const std::string description = writeKeyValueLines({{"name", utf8ToCp932(from.name)},
                                                        {"stages", std::to_string(from.count)},
                                                        {"secondForest", std::to_string(from.secondForest)}},
                                                       dataFileStyle);
    return writeWholeFile((fs::path(folder) / stages::packFileName).string(), description);
}

}  // namespace komorebi
