// すすめ！コモレビ
#include <unistd.h>

#include <filesystem>

#include "app/frameLoop.h"
#include "platform/sdlPlatform.h"

namespace {

// Data is read from "data" in the working directory; an installed game
// without one there runs from its installed data instead.
void chooseDataDirectory() {
    std::error_code error;
    if (std::filesystem::is_directory("data", error)) return;
#ifdef KOMOREBI_INSTALLED_DATA
    if (std::filesystem::is_directory(std::filesystem::path(KOMOREBI_INSTALLED_DATA) / "data", error)) {
        if (chdir(KOMOREBI_INSTALLED_DATA) != 0) return;
    }
#endif
}

}  // namespace

int main() {
    chooseDataDirectory();
    komorebi::sdlPlatform platform;
    return komorebi::runGame(platform);
}
