// SPDX-License-Identifier: MIT
#include "app/frameLoop.h"

#include <cstdio>
#include <exception>
#include <string>

#include "app/framePacer.h"
#include "app/muteMark.h"
#include "app/sceneFlow.h"
#include "app/startFailure.h"
#include "platform/fatalError.h"
#include "platform/platformAccess.h"
#include "play/settingsInUse.h"
#include "resource/playerFiles.h"

namespace komorebi {

namespace {
const char* windowTitleIn(language edition) {
    return edition == language::japanese ? "すすめ！コモレビ" : "Susume! Komorebi";
}

void fatal(platform& target, const char* detail, language which) {
    std::fprintf(stderr, "komorebi: %s\n", detail);
    const fatalMessage message = fatalMessageIn(which);
    target.messageBox(message.caption, message.text);
}

// M toggles mute; with a settings store the choice is kept.
void answerMute(platform& target) {
    if (!target.hostKeyPressed(hostKey::mute)) return;
    playerSettings now = settingsInUse();
    now.muted = !now.muted;
    changeSettings(now);
}
}  // namespace

fatalMessage fatalMessageIn(language which) {
    if (which == language::english) return {"Error", "Something went wrong.\nPlease reinstall the game."};
    return {"終了", "エラーが発生しました\n再インストールをしてください。"};
}

void applySoundLevels(platform& target, int musicPercent, int soundPercent, bool muted) {
    target.setSoundLevels(muted ? 0 : musicPercent, muted ? 0 : soundPercent);
}

int runGame(platform& target, const firstScene& makeFirst, const frameObserver& observer, language edition,
            const std::string& windowTitle) {
    setPlatform(&target);
    installSceneFlow(edition);
    forgetSessionSettings();
    // The language picked in the options: the scenes built from now on, and the window's name.
    setLanguageListener([&target, ownTitle = !windowTitle.empty()](std::optional<language> picked) {
        const language now = picked.value_or(languageFromEnvironment());
        changeSceneEdition(now);
        if (!ownTitle) target.setWindowTitle(windowTitleIn(now));
    });
    std::unique_ptr<fwSequence> scene;
    std::unique_ptr<framePacer> fps;
    int status = 0;
    try {
        target.setWindowedMode(true);
        target.setLogOutput(false);
        target.setWindowTitle(windowTitle.empty() ? windowTitleIn(edition) : windowTitle);
        if (target.initialise() == -1) {
            // There is no window to tell it in: the cause goes where the player started the game.
            const startFailureText failure = startFailureIn(target.whyNotStarted(), edition);
            std::fprintf(stderr, "komorebi: %s\n", failure.text);
            target.shutDown();
            setLanguageListener({});
            return 1;
        }
        target.setPadBindings(settingsInUse().pad);
        target.selectBackBuffer(drawTarget::backBuffer);
        scene = makeFirst ? makeFirst() : makeScene(sceneCode::logo);
        fps = std::make_unique<framePacer>();
        scene->exitRequested = false;
        int unwaited = 0;  // fast-forwarded frames since the last one waited for
        while (true) {
            if (target.processMessages() != 0) {
                if (!scene->holdsClose()) break;
                target.keepOpen();
            }
            if (target.clearScreen() != 0) break;
            if (scene->exitRequested) break;
            answerMute(target);
            // Of every four fast-forwarded frames only the last is waited for and shown.
            const bool fast = target.hostKeyHeld(hostKey::fastForward) && scene->fastForwardable();
            const bool shown = !fast || unwaited + 1 == fastForwardFactor;
            if (shown) {
                unwaited = 0;
                fps->pace();
            } else {
                ++unwaited;
            }
            scene->update();
            if (settingsInUse().muted) drawMuteMark(target);
            // The next scene was built during the update; the old one goes after it.
            if (std::unique_ptr<fwSequence> next = scene->takeNext()) {
                scene = std::move(next);
                scene->exitRequested = false;
            }
            if (shown) target.present();
            else target.presentUnseen();
            if (observer) observer(scene.get());
        }
    } catch (const std::exception& error) {
        // The player sees the fixed text; the detail names the file for whoever fixes it.
        fatal(target, error.what(), edition);
        status = 1;
    } catch (...) {
        fatal(target, "unknown error", edition);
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
    setLanguageListener({});
    return status;
}

}  // namespace komorebi
