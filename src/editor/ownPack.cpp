// SPDX-License-Identifier: MIT
#include "editor/ownPack.h"

#include <filesystem>
#include <utility>
#include <vector>

#include "platform/files/fileCheck.h"
#include "platform/files/outputFile.h"
#include "platform/text/textCodec.h"
#include "resource/dataNames.h"
#include "resource/keyValueText.h"

namespace komorebi {

namespace fs = std::filesystem;

// Uses the error_code overload of exists, so a filesystem error reads as "no pack here" instead of
// throwing.
bool holdsPack(const std::string& folder) {
    std::error_code error;
    return fs::exists(fs::path(folder) / stages::packFileName, error);
}

std::string copyStages(const stages::pack& from, const std::string& folder, int leaving) {
    const fs::path to(folder);
    std::error_code error;
    // create_directories also succeeds when the folder already exists; error is set only when the
    // folder cannot be made.
    fs::create_directories(to, error);
    if (error) return "cannot make " + folder + ": " + error.message();
    for (int n = 0; n < from.count; ++n) {
        // The stage being left out is written by the save that follows, so copying it here would
        // only be overwritten.
        if (n == leaving) continue;
        for (const char* prefix : {names::stageFilePrefix, names::gimmickFilePrefix}) {
            const std::string name = prefix + std::to_string(n);
            // Files already in the folder are kept, so a copy that failed partway can be retried
            // and only the missing files are fetched.
            if (fs::exists(to / name, error)) continue;  // saved there before
            std::string bytes;
            std::string problem;
            // A read failure ends the whole copy; files copied before it stay in the folder.
            if (!readCheckedFile(from.folder() + "/" + name, textFileLimit, bytes, problem))
                return "cannot copy " + from.folder() + "/" + name + ": " + problem;
            // writeWholeFile returns an empty string on success, otherwise its message is passed
            // up unchanged.
            if (std::string written = writeWholeFile((to / name).string(), bytes); !written.empty()) return written;
        }
    }
    return "";
}

std::string describePack(const stages::pack& from, const std::string& folder) {
    // Text values are converted from UTF-8 to CP932 before writing, so the file is in that
    // encoding.
    std::vector<std::pair<std::string, std::string>> lines{{"name", utf8ToCp932(from.name)},
                                                           {"stages", std::to_string(from.count)},
                                                           {"secondForest", std::to_string(from.secondForest)}};
    // The names come along so the stage select shows them; the pars do not, since
    // the stage being saved is no longer the design they were proved on.
    const auto joined = [](const std::vector<std::string>& names) {
        std::string text;
        // Puts a comma only between names: {"a", "b"} gives "a,b", one name gives just that name.
        for (const std::string& name : names) text += (text.empty() ? "" : ",") + utf8ToCp932(name);
        return text;
    };
    // A key whose list is empty is left out of the file rather than written with no value.
    if (!from.names.empty()) lines.emplace_back("stageNames", joined(from.names));
    if (!from.englishNames.empty()) lines.emplace_back("stageNamesEn", joined(from.englishNames));
    // The description goes in packFileName, the same file holdsPack looks for.
    return writeWholeFile((fs::path(folder) / stages::packFileName).string(), writeKeyValueLines(lines, dataFileStyle));
}

}  // namespace komorebi
