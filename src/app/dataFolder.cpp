// SPDX-License-Identifier: MIT
#include "app/dataFolder.h"

#include <cstdlib>
#include <filesystem>

namespace komorebi {

namespace {
// True only when `folder` has a directory named data inside it. The error_code overload makes a
// missing or unreadable folder give false instead of throwing.
bool holdsData(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_directory(folder / "data", error);
}
}  // namespace

// A folder named by --data or KOMOREBI_DATA is final: if it holds no data/, the result is an error
// and no other place is tried. Example: asked is "" and KOMOREBI_DATA is "/opt/k" with /opt/k/data
// present, so the folder is "/opt/k".
dataFolderChoice chooseDataFolder(const std::string& asked, const char* fromEnvironment, bool runFromBuildTree,
                                  const char* installed) {
    dataFolderChoice choice;
    std::string named = asked;
    // Remembers which of the two named the folder, so the error message names that one.
    const char* source = "--data";
    if (named.empty() && fromEnvironment != nullptr && fromEnvironment[0] != '\0') {
        named = fromEnvironment;
        source = "KOMOREBI_DATA";
    }
    if (!named.empty()) {
        if (holdsData(named)) choice.folder = named;
        else choice.error = std::string(source) + ": " + named + " has no data folder";
        return choice;
    }
    // An empty folder means the working directory. A developer's build with data/ at hand gets it
    // ahead of any installed data.
    if (runFromBuildTree && holdsData(".")) return choice;
    // When the installed place is absent or holds no data/, the folder also stays empty and the
    // working directory is used.
    if (installed != nullptr && installed[0] != '\0' && holdsData(installed)) choice.folder = installed;
    return choice;
}

std::string playerPacksFolder() {
    // Where the user data folder lies, as SDL finds it, without making it: reading a
    // command line must leave the player's folders alone.
    const char* data = std::getenv("XDG_DATA_HOME");
    // Example: XDG_DATA_HOME unset and HOME=/home/p give /home/p/.local/share/komorebi/packs.
    std::filesystem::path user;
    if (data != nullptr && data[0] != '\0') {
        user = data;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] == '\0') return "";
        user = std::filesystem::path(home) / ".local/share";
    }
    return (user / "komorebi" / "packs").lexically_normal().string();
}

// "text" is renamed so the main pack's copy is "my-main"; "bonus" gives "my-bonus".
std::string ownPackName(const std::string& pack) { return "my-" + (pack == "text" ? std::string("main") : pack); }

std::string installedDataBeside(const std::string& program, const std::string& relative) {
    std::error_code error;
    // canonical resolves links, so /proc/self/exe becomes the real executable and its parent is
    // the real install folder.
    const std::filesystem::path self = std::filesystem::canonical(program, error);
    if (error || self.empty()) return "";
    const std::filesystem::path folder = (self.parent_path() / relative).lexically_normal();
    return holdsData(folder) ? folder.string() : "";
}

bool runFromBuildTree(const std::string& program, const std::string& buildDir) {
    if (buildDir.empty()) return false;
    std::error_code error;
    const std::filesystem::path self = std::filesystem::canonical(program, error);
    // weakly_canonical still resolves when the trailing part of buildDir does not exist.
    const std::filesystem::path build = std::filesystem::weakly_canonical(buildDir, error);
    if (self.empty() || build.empty()) return false;
    const std::string selfText = self.string();
    // The added "/" makes this a whole-folder prefix test: "/src/build" does not claim
    // "/src/build2/x".
    const std::string buildText = build.string() + "/";
    return selfText.compare(0, buildText.size(), buildText) == 0;
}

}  // namespace komorebi
