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
constexpr const char* windowTitle = "すすめ！コモレビ";
constexpr const char* fatalCaption = "終了";
constexpr const char* fatalText = "エラーが発生しました\n再インストールをしてください。";

void fatal(platform& target, const char* detail) {
    std::fprintf(stderr, "komorebi: %s\n", detail);
    target.messageBox(fatalCaption, fatalText);
}
}  // namespace

int runGame(platform& target, const firstScene& makeFirst, const frameObserver& observer) {
    setPlatform(&target);
    installSceneFlow();
    std::unique_ptr<fwSequence> scene;
    std::unique_ptr<fwFps> fps;
    int status = 0;
    try {
        target.setWindowedMode(1);
        target.setLogOutput(0);
        target.setWindowTitle(windowTitle);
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
        fatal(target, error.what());
        status = 1;
    } catch (...) {
        fatal(target, "unknown error");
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
