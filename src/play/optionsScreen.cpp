// SPDX-License-Identifier: MIT
#include "play/optionsScreen.h"

#include <algorithm>

#include "platform/platformAccess.h"
#include "platform/text/textCodec.h"
#include "play/settingsInUse.h"

namespace komorebi {

namespace {

// Each click or arrow press moves a volume by ten points on its 0 to 100 scale.
constexpr int volumeStep = 10;
// Row i's top is 104 + 34 * i, so the mute row (index 2) spans 172 to 202; the 4-pixel gap left by
// rowArea keeps rows from touching, so a point is never in two rows.
constexpr int firstRowTop = 104;
constexpr int rowHeight = 34;
constexpr float rowLeft = 120.0F;
constexpr float rowRight = 520.0F;
// The number of entries in speedWords: step keeps the speed in 0..speedCount-1 and rowText indexes
// speedWords with it, so the two must agree.
constexpr int speedCount = 4;

struct words {
    const char* japanese;
    const char* english;
};

// Listed in the order of optionsScreen::row, since rowText indexes this array with the row's
// value; Back has a label but never a value.
constexpr words labels[] = {
    {"おんがく", "Music volume"}, {"こうかおん", "Sound volume"},  {"ミュート", "Mute"},
    {"ことば", "Language"},     {"フルスクリーン", "Fullscreen"}, {"かくだい", "Scale"},
    {"もじのはやさ", "Opening text speed"}, {"もどる", "Back"},
};
constexpr words speedWords[] = {{"ふつう", "normal"}, {"はやい", "fast"}, {"もっとはやい", "faster"}, {"すぐ", "instant"}};

// Picks the wording of a pair for the language the screen is shown in.
const char* in(language shown, const words& text) { return shown == language::japanese ? text.japanese : text.english; }

// Volumes wrap when clicked past the end, and stop at the ends with the arrows.
int steppedVolume(int volume, int direction, bool wrap) {
    // Worked through: 100 clicked gives 110, which wraps to 0; 100 with the right arrow clamps to
    // 100; 0 with the left arrow gives -10, clamped to 0.
    const int next = volume + direction * volumeStep;
    // Only the top end wraps, because a click always steps forward.
    if (wrap && next > 100) return 0;
    return std::clamp(next, 0, 100);
}

}  // namespace

optionsScreen::optionsScreen(language shown, bool fromPlay) : shown_(shown), fromPlay_(fromPlay) {
    focus_.open(rowCount);
    // The click that opened the options is not one of theirs.
    latch_ = mouseButtonLatch{true, true, true};
}

// Used both for hit testing in update and for layout in draw, so the clickable area and the drawn
// row always coincide.
screenRect optionsScreen::rowArea(int index) {
    const auto top = static_cast<float>(firstRowTop + rowHeight * index);
    return {rowLeft, top, rowRight, top + static_cast<float>(rowHeight - 4)};
}

std::string optionsScreen::rowText(row which) const {
    // The settings are read afresh on each call, so a change made by step shows in the same
    // frame's draw.
    const playerSettings now = settingsInUse();
    const bool ja = shown_ == language::japanese;
    const auto onOff = [&](bool on) { return std::string(on ? (ja ? "オン" : "on") : (ja ? "オフ" : "off")); };
    std::string value;
    switch (which) {
    case row::music: value = std::to_string(now.musicVolume) + "%"; break;
    case row::sound: value = std::to_string(now.soundVolume) + "%"; break;
    case row::mute: value = onOff(now.muted); break;
    case row::language:
        // An empty language means automatic: the row names the language the environment gives, in
        // brackets.
        if (!now.lang) {
            const language locale = languageFromEnvironment();
            value = std::string(ja ? "じどう (" : "automatic (") + (locale == language::japanese ? "日本語" : "English") + ")";
        } else {
            value = *now.lang == language::japanese ? "日本語" : "English";
        }
        break;
    case row::fullscreen: value = onOff(now.fullscreen); break;
    case row::scale:
        value = now.scale == scaleMode::whole ? (ja ? "せいすうばい" : "whole pixels") : (ja ? "がめんいっぱい" : "fill the screen");
        break;
    case row::textSpeed: value = in(shown_, speedWords[static_cast<int>(now.openingSpeed)]); break;
    // Back (and the count marker) have no value, so their row is only the label.
    case row::back:
    case row::count: break;
    }
    std::string text = in(shown_, labels[static_cast<int>(which)]);
    // The separator is added only when there is a value, so Back reads as its bare label.
    if (!value.empty()) text += "  :  " + value;
    return text;
}

void optionsScreen::step(row which, int direction) {
    // Works on a copy of the settings in use and hands it over only at the end, so the Back row
    // and the count marker, which return early, change nothing.
    playerSettings next = settingsInUse();
    // A click steps forward and wraps; the arrows step either way.
    const bool wrap = direction == 0;
    // A click (direction 0) becomes one step forward; the arrows keep their own direction and
    // clamp instead of wrapping.
    const int by = direction == 0 ? 1 : direction;
    switch (which) {
    case row::music: next.musicVolume = steppedVolume(next.musicVolume, by, wrap); break;
    case row::sound: next.soundVolume = steppedVolume(next.soundVolume, by, wrap); break;
    case row::mute: next.muted = !next.muted; break;
    case row::language: {
        // The locale's choice, then each language: the first of the three puts the choice back.
        constexpr int choices = 3;
        int index = !next.lang ? 0 : *next.lang == language::japanese ? 1 : 2;
        // Adding choices keeps the value non-negative: Japanese (1) with the left arrow gives (1 -
        // 1 + 3) % 3 = 0, back to automatic.
        index = (index + by + choices) % choices;
        next.lang = index == 0 ? std::nullopt : std::optional(index == 1 ? language::japanese : language::english);
        break;
    }
    case row::fullscreen: next.fullscreen = !next.fullscreen; break;
    // Mute, fullscreen and scale are two-way toggles, so every direction flips them.
    case row::scale: next.scale = next.scale == scaleMode::whole ? scaleMode::fit : scaleMode::whole; break;
    case row::textSpeed: {
        int speed = static_cast<int>(next.openingSpeed) + by;
        // A click on instant (3) gives 4 % 4 = 0, normal; the right arrow on instant clamps and
        // stays at 3.
        speed = wrap ? speed % speedCount : std::clamp(speed, 0, speedCount - 1);
        next.openingSpeed = static_cast<textSpeed>(speed);
        break;
    }
    case row::back:
    case row::count: return;
    }
    // The whole edited copy goes to changeSettings in one call.
    changeSettings(next);
}

bool optionsScreen::update() {
    int x = 0;
    int y = 0;
    plat().getMousePosition(x, y);
    const mouseReleases released = pollMouseReleases(latch_);
    int hovered = -1;
    // Rows never overlap, so at most one row can match and hovered is that row's index, or -1 for
    // none.
    for (int i = 0; i < rowCount; ++i) {
        if (rowArea(i).contains(static_cast<float>(x), static_cast<float>(y))) hovered = i;
    }
    focus_.update(hovered, x, y);
    // Leaving through focus_ is noted first, but a click or choice in the same frame is still
    // handled below.
    bool leave = focus_.cancelled();
    // A left click moves the focus to the row and then either leaves on Back or steps the row
    // forward with wrapping.
    if (released.left && hovered >= 0) {
        focus_.setFocus(hovered);
        if (static_cast<row>(hovered) == row::back) leave = true;
        else step(static_cast<row>(hovered), 0);
    } else if (released.right && hovered >= 0 && static_cast<row>(hovered) != row::back) {
        // A right click steps the row backwards without wrapping; on Back it does nothing.
        focus_.setFocus(hovered);
        step(static_cast<row>(hovered), -1);
    } else if (focus_.chosen()) {
        // A choice made through focus_ acts like a left click on the focused row.
        if (static_cast<row>(focus_.focused()) == row::back) leave = true;
        else step(static_cast<row>(focus_.focused()), 0);
    } else if (focus_.sideways() != 0) {
        // The sideways value is passed on as the direction, so these steps clamp at the ends.
        step(static_cast<row>(focus_.focused()), focus_.sideways());
    }
    // Drawn even on the frame the player leaves, so that frame is not blank.
    draw();
    return !leave;
}

void optionsScreen::draw() const {
    const unsigned white = plat().colourFromRgb(255, 255, 255);
    const unsigned shade = plat().colourFromRgb(0, 0, 0);
    // A dark veil with alpha 200 over whatever the owner drew before calling update.
    plat().drawBox(0, 0, screenWidth, screenHeight, shade, 200);
    // All text is UTF-8 here and converted with utf8ToCp932 before it reaches drawText.
    plat().drawText(static_cast<int>(rowLeft), 56, utf8ToCp932(shown_ == language::japanese ? "せってい" : "Options"), white, shade);
    for (int i = 0; i < rowCount; ++i) {
        const screenRect area = rowArea(i);
        if (i == focus_.focused()) {
            plat().drawBox(static_cast<int>(area.left), static_cast<int>(area.top), static_cast<int>(area.right),
                           static_cast<int>(area.bottom), plat().colourFromRgb(90, 140, 80), 200);
        }
        plat().drawText(static_cast<int>(area.left) + 12, static_cast<int>(area.top) + 6,
                        utf8ToCp932(rowText(static_cast<row>(i))), white, shade);
    }
    if (fromPlay_) {
        const char* note = shown_ == language::japanese ? "ことばは タイトルに もどると かわります"
                                                        : "A new language shows from the title on";
        // Placed one row below the last: 104 + 34 * 8 + 8 = 384.
        plat().drawText(static_cast<int>(rowLeft), firstRowTop + rowHeight * rowCount + 8, utf8ToCp932(note), white, shade);
    }
}

}  // namespace komorebi
