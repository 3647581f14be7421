#include "app/frameLoop.h"

#include <cstdio>
#include <string>

#include "app/fwFps.h"
#include "platform/platformAccess.h"
#include "scene/tmLogo.h"

namespace komorebi {

namespace {
constexpr const char* windowTitle = "すすめ！コモレビ";
constexpr const char* fatalCaption = "終了";
constexpr const char* fatalText = "エラーが発生しました\n再インストールをしてください。";
}  // namespace

int runGame(platform& target, const std::function<fwSequence*()>& makeFirst, const frameObserver& observer) {
    setPlatform(&target);
    std::unique_ptr<fwSequence> scene;
    std::unique_ptr<fwFps> fps;
    int status = 0;
    try {
        target.setWindowedMode(1);
        target.setLogOutput(0);
        target.setWindowTitle(windowTitle);
        if (target.initialise() == -1) throw std::string("DxLibエラーが発生しました。再度起動してください。");
        target.selectBackBuffer(-2);
        scene.reset(makeFirst ? makeFirst() : new tmLogo());
        fps = std::make_unique<fwFps>();
        scene->exitRequested = false;
        while (true) {
            if (target.processMessages() != 0) break;
            if (target.clearScreen() != 0) break;
            if (scene->exitRequested) break;
            fps->pace();
            fwSequence* next = scene->update();
            if (next != scene.get()) {
                scene.reset(next);
                scene->exitRequested = false;
            }
            target.present();
            if (observer) observer(scene.get());
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "komorebi: %s\n", error.what());
        target.messageBox(fatalCaption, fatalText);
        status = 1;
    } catch (const std::string& error) {
        // The player sees the fixed text; the detail names the file for whoever fixes it.
        std::fprintf(stderr, "komorebi: %s\n", error.c_str());
        target.messageBox(fatalCaption, fatalText);
        status = 1;
    }
    try {
        scene.reset();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "komorebi: %s\n", error.what());
        status = 1;
    } catch (const std::string& error) {
        std::fprintf(stderr, "komorebi: %s\n", error.c_str());
        status = 1;
    }
    fps.reset();
    target.shutDown();
    return status;
}

}  // namespace komorebi
