// SPDX-License-Identifier: MIT
#include "app/stateLine.h"

#include "game/player.h"
#include "game/stageInPlay.h"
#include "platform/headless/traceFormat.h"
#include "play/gameMainSequence.h"
#include "scene/ending.h"

namespace komorebi {

namespace {

// JSON's literal true and false, unquoted.
std::string jsonBool(bool value) { return value ? "true" : "false"; }

// Wraps text in double quotes for JSON, putting a backslash before each double quote and each
// backslash, so `run"1` becomes "run\"1".
std::string jsonText(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The value of the line's event field; none, and any value without a case, gives null so that the
// line carries no event key.
const char* eventName(gameEvent event) {
    switch (event) {
    case gameEvent::failed: return "failed";
    case gameEvent::cleared: return "cleared";
    case gameEvent::gameOver: return "gameover";
    case gameEvent::none: break;
    }
    return nullptr;
}

}  // namespace

// Play and the ending are told apart by dynamic_cast; any other scene, and a null one, fails both
// casts and gets the empty line.
std::string stateLine(const fwSequence* scene, int frame, gameEvent event) {
    const auto* play = dynamic_cast<const gameMainSequence*>(scene);
    const auto* end = dynamic_cast<const ending*>(scene);
    std::string line;
    if (play != nullptr) {
        const playContext& context = play->context();
        // The play context must hold a heroine here, since it is dereferenced without a check.
        const player& hero = *context.heroine;
        line = "{\"frame\":" + std::to_string(frame) + ",\"sub\":" + std::to_string(play->currentCode) +
               ",\"stage\":" + std::to_string(context.stageNumber) + ",\"lives\":" + std::to_string(context.lives) +
               ",\"checkpointX\":" + std::to_string(context.play->checkpointX) + ",\"hero\":{\"x\":" + formatFloat(hero.x) +
               ",\"y\":" + formatFloat(hero.y) + ",\"animKey\":" + jsonText(heroAnimKey(hero.anim)) +
               ",\"falling\":" + jsonBool(hero.falling) + ",\"failing\":" + jsonBool(hero.failing) +
               "},\"placed\":" + std::to_string(context.play->objects.placedObjects.size()) +
               ",\"gimmicks\":" + std::to_string(context.play->objects.gimmicks.size());
    } else if (end != nullptr) {
        // The ending's figures sit in a nested "ending" object closed here, so the shared tail
        // below adds the event and the outer brace for both kinds of line.
        line = "{\"frame\":" + std::to_string(frame) + ",\"ending\":{\"phase\":" + std::to_string(end->phase) +
               ",\"lineKind\":" + std::to_string(end->lineKind) + ",\"creditsY\":" + std::to_string(end->creditsY) +
               "}";
    } else {
        return line;
    }
    // The event comes after the scene's own fields, so a cleared frame ends with
    // ,"event":"cleared" before the closing brace.
    if (const char* name = eventName(event); name != nullptr) line += std::string(",\"event\":\"") + name + "\"";
    // Closes the outer object and ends the line, so successive frames can be written one after
    // another as separate lines.
    line += "}\n";
    return line;
}

}  // namespace komorebi
