#include "simRun.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/frameLoop.h"
#include "app/sceneFlow.h"
#include "game/gameEvents.h"
#include "game/gameMain.h"
#include "game/player.h"
#include "game/stageMap.h"
#include "platform/fatalError.h"
#include "platform/headlessPlatform.h"
#include "platform/traceFormat.h"
#include "play/gameMainSequence.h"
#include "scene/ending.h"

namespace komorebi::sim {

namespace {

std::string jsonBool(bool value) { return value ? "true" : "false"; }

std::string jsonText(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

const char* eventName(gameEvent event) {
    switch (event) {
    case gameEvent::failed: return "failed";
    case gameEvent::cleared: return "cleared";
    case gameEvent::gameOver: return "gameover";
    case gameEvent::none: break;
    }
    return nullptr;
}

class stateObserver {
public:
    stateObserver(const std::string& path, runResult& result, headlessPlatform& platform, const runOptions& options)
        : result_(result), platform_(platform), options_(options) {
        if (!path.empty()) {
            out_.open(path, std::ios::binary | std::ios::trunc);
            if (!out_) throw fatalError(std::string("cannot write ") + path);
        }
    }

    void operator()(const fwSequence* scene) {
        const gameEvent event = takeGameEvent();
        const int frame = platform_.frame();
        result_.lastFrame = frame;
        const auto* play = dynamic_cast<const gameMainSequence*>(scene);
        const auto* end = dynamic_cast<const ending*>(scene);
        if (event == gameEvent::cleared) {
            result_.cleared = true;
            ++result_.clears;
        }
        if (event == gameEvent::failed || event == gameEvent::gameOver) {
            ++result_.failures;
            result_.lastFailureFrame = frame;
            if (play != nullptr) result_.lastFailureCause = play->gameplay().heroine->animKey;
        }
        if (event == gameEvent::gameOver) result_.gameOver = true;
        if (end != nullptr) result_.reachedEnding = true;
        if (result_.reachedEnding && end == nullptr && play == nullptr && scene != nullptr) result_.titleAfterEnding = true;
        if (options_.stopAtFirstClear && result_.cleared) platform_.requestClose();
        if (options_.stopAtEnding && result_.titleAfterEnding) platform_.requestClose();
        if (options_.stopAtFirstClear && result_.gameOver) platform_.requestClose();
        if (play != nullptr) result_.stageAtEnd = play->context().stageNumber;
        if (!out_.is_open()) return;
        std::string line;
        if (play != nullptr) {
            const gameMain& game = play->gameplay();
            const playContext& context = play->context();
            const player& hero = *context.heroine;
            line = "{\"frame\":" + std::to_string(frame) + ",\"sub\":" + std::to_string(play->currentCode) +
                   ",\"stage\":" + std::to_string(context.stageNumber) + ",\"lives\":" + std::to_string(context.lives) +
                   ",\"checkpointX\":" + std::to_string(game.checkpointX) + ",\"hero\":{\"x\":" + formatFloat(hero.x) +
                   ",\"y\":" + formatFloat(hero.y) + ",\"animKey\":" + jsonText(hero.animKey) +
                   ",\"falling\":" + jsonBool(hero.falling) + ",\"failing\":" + jsonBool(hero.failing) +
                   "},\"placed\":" + std::to_string(context.stage->placedObjects.size()) +
                   ",\"gimmicks\":" + std::to_string(context.stage->gimmicks.size());
        } else if (end != nullptr) {
            line = "{\"frame\":" + std::to_string(frame) + ",\"ending\":{\"phase\":" + std::to_string(end->phase) +
                   ",\"lineKind\":" + std::to_string(end->lineKind) + ",\"creditsY\":" + std::to_string(end->creditsY) +
                   "}";
        } else {
            return;
        }
        if (const char* name = eventName(event); name != nullptr) line += std::string(",\"event\":\"") + name + "\"";
        out_ << line << "}\n";
    }

private:
    runResult& result_;
    headlessPlatform& platform_;
    const runOptions& options_;
    std::ofstream out_;
};

}  // namespace

runResult runHeadless(const runOptions& options) {
    runResult result;
    headlessPlatform::options platformOptions;
    platformOptions.render = !options.shots.empty();
    platformOptions.everyFrame = false;
    platformOptions.trace = !options.tracePath.empty();
    headlessPlatform platform(platformOptions);
    platform.setScript(parseInputScript(options.inputText));
    for (const auto& [frame, path] : options.shots) platform.addShot(frame, path);
    if (options.frames >= 0) platform.setFrameLimit(options.frames);

    const std::filesystem::path oldDir = std::filesystem::current_path();
    std::filesystem::current_path(options.root);
    takeGameEvent();
    stateObserver observer(options.statePath, result, platform, options);
    firstScene first;
    if (options.stage >= 0) {
        const int stage = options.stage;
        first = [stage] { return makePlayThroughAt(stage); };
    }
    result.exitCode = runGame(platform, first, [&observer](const fwSequence* scene) { observer(scene); });
    std::filesystem::current_path(oldDir);

    if (!options.tracePath.empty()) {
        std::ofstream trace(options.tracePath, std::ios::binary | std::ios::trunc);
        if (!trace) throw fatalError(std::string("cannot write ") + options.tracePath);
        for (const auto& line : platform.trace()) trace << line << '\n';
        trace << platform.frame() << " exit " << result.exitCode << '\n';
    }
    return result;
}

}  // namespace komorebi::sim
