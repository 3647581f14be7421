// SPDX-License-Identifier: MIT
// The input script and replay readers over arbitrary bytes. A script is
// either refused with a message naming its line, or every event it gives is
// in range and the platform plays it without trouble; a replay header is
// refused with a message, or read back the same from the text it makes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/fatalError.h"
#include "platform/headless/headlessPlatform.h"
#include "replay.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

int countLines(const std::string& text) {
    int lines = 1;
    for (const char c : text) lines += c == '\n' ? 1 : 0;
    return lines;
}

void fuzzScript(const std::string& text) {
    std::multimap<int, komorebi::inputEvent> script;
    try {
        script = komorebi::parseInputScript(text);
    } catch (const komorebi::fatalError& error) {
        const std::string problem = error.what();
        // "input script line N: why", N a line of the text.
        check(problem.rfind("input script line ", 0) == 0);
        const int line = std::atoi(problem.c_str() + 18);
        check(line >= 1 && line <= countLines(text));
        check(problem.find(": ", 18) != std::string::npos);
        return;
    }
    long long last = 0;
    for (const auto& [frame, event] : script) {
        check(frame >= 0 && frame <= 2000000000);
        last = std::max<long long>(last, frame);
        if (event.what == komorebi::inputEvent::type::mouse) {
            check(event.x >= komorebi::mouseCoordinateMin && event.x <= komorebi::mouseCoordinateMax);
            check(event.y >= komorebi::mouseCoordinateMin && event.y <= komorebi::mouseCoordinateMax);
        }
        if (event.what == komorebi::inputEvent::type::press || event.what == komorebi::inputEvent::type::release)
            check(event.button == komorebi::mouseLeft || event.button == komorebi::mouseRight ||
                  event.button == komorebi::mouseMiddle);
    }
    // Every numbered line of an accepted script is an event: the verifier's frame count agrees.
    check(komorebi::sim::lastInputFrame(text) == static_cast<int>(std::min<long long>(last, 1000000000LL)));

    // Played on the platform for its first frames: the state it shows stays in range.
    komorebi::headlessPlatform::options options;
    options.render = false;
    komorebi::headlessPlatform platform(options);
    platform.setScript(script);
    platform.setFrameLimit(300);
    while (platform.processMessages() == 0) {
        int x = 0;
        int y = 0;
        platform.getMousePosition(x, y);
        check(x >= komorebi::mouseCoordinateMin && x <= komorebi::mouseCoordinateMax);
        check(y >= komorebi::mouseCoordinateMin && y <= komorebi::mouseCoordinateMax);
        check((platform.getMouseButtons() & ~7) == 0);
    }
}

void fuzzReplayHeader(const std::string& text) {
    komorebi::sim::replayHeader header;
    std::string problem;
    if (!komorebi::sim::parseReplayHeader(text, header, problem)) {
        check(!problem.empty());
        return;
    }
    check(header.stage == komorebi::sim::wholeGame || (header.stage >= 0 && header.stage <= 999));
    check(header.digest.find('\n') == std::string::npos);
    komorebi::sim::replayHeader again;
    check(komorebi::sim::parseReplayHeader(komorebi::sim::replayHeaderText(header), again, problem));
    check(again.stage == header.stage && again.digest == header.digest);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzzScript(text);
    fuzzReplayHeader(text);
    return 0;
}
