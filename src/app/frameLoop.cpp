// SPDX-License-Identifier: MIT
#include "app/frameLoop.h"

#include <cstdio>
#include <exception>
#include <string>

#include "app/fwFps.h"
#include "app/sceneFlow.h"
#include "platform/fatalError.h"
#include "platform/platformAccess.h"

namespace komorebi {

namespace {
struct editionWords {
    const char* windowTitle;
    const char* fatalCaption;
    const char* fatalText;
};

constexpr editionWords japaneseWords{"すすめ！コモレビ", "終了", "エラーが発生しました\n再インストールをしてください。"};
constexpr editionWords englishWords{"Susume! Komorebi", "Error",
                                    "Something went wrong.\nPlease reinstall the game."};

const editionWords& wordsFor(language edition) { return edition == language::japanese ? japaneseWords : englishWords; }

void fatal(platform& target, const editionWords& words, const char* detail) {
    std::fprintf(stderr, "komorebi: %s\n", detail);
    target.messageBox(words.fatalCaption, words.fatalText);
}
}  // namespace

int runGame(platform& target, const firstScene& makeFirst, const frameObserver& observer, language edition) {
    const editionWords& words = wordsFor(edition);
    setPlatform(&target);
    installSceneFlow(edition);
    std::unique_ptr<fwSequence> scene;
    std::unique_ptr<fwFps> fps;
    int status = 0;
    try {
        target.setWindowedMode(1);
        target.setLogOutput(0);
        target.setWindowTitle(words.windowTitle);
        if (target.initialise() == -1) throw fatalError("DxLibエラーが発生しました。再度起動してください。");
        target.selectBackBuffer(-2);
        scene = makeFirst ? makeFirst() : makeScene(sceneCode::logo);
        fps = std::make_unique<fwFps>();
        scene->exitRequested = false;
        while (true) {
            if (target.processMessages() != 0) break;
            if (target.clearScreen() != 0) break;
            if (scene->exitRequested) break;
            fps->pace();
            scene->update();
            // The next scene was built during the update; the old one goes after it.
            if (std::unique_ptr<fwSequence> next = scene->takeNext()) {
                scene = std::move(next);
                scene->exitRequested = false;
            }
            target.present();
            if (observer) observer(scene.get());
        }
    } catch (const std::exception& error) {
        // The player sees the fixed text; the detail names the file for whoever fixes it.
        fatal(target, words, error.what());
        status = 1;
    } catch (...) {
        fatal(target, words, "unknown error");
        status = 1;
    }
    try {
        scene.reset();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "komorebi: %s\n", error.what());
        status = 1;
    } catch (...) {
        std::fprintf(stderr, "komorebi: unknown error\n");
        status = 1;
    }
    fps.reset();
    target.shutDown();
    return status;
}

}  // namespace komorebi
