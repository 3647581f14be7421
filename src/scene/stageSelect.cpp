// SPDX-License-Identifier: MIT
#include "scene/stageSelect.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "game/cell.h"
#include "platform/input/keyNames.h"
#include "platform/platformAccess.h"
#include "platform/text/textCodec.h"
#include "play/practiceReplay.h"
#include "play/practiceRun.h"
#include "resource/intToText.h"
#include "resource/ownReplays.h"
#include "resource/replayHeader.h"
#include "resource/pictureList.h"
#include "resource/playerFiles.h"
#include "resource/stageFiles.h"
#include "resource/stageList.h"
#include "resource/stageNames.h"

namespace komorebi {

namespace {

// Cards sit in a 3 x 3 grid with 6-pixel gaps: cardArea puts the columns at x = 14, 220 and 426
// and the rows at y = 52, 190 and 328, so the last card ends at 626 across and 460 down.
constexpr int cardWidth = 200;
constexpr int cardHeight = 132;
constexpr int pictureWidth = 188;
constexpr int pictureHeight = 48;
constexpr int outcomeShownFrames = 300;

constexpr unsigned white = 0xFFFFFF;
constexpr unsigned black = 0x000000;
constexpr unsigned gold = 0xFFD030;
constexpr unsigned grey = 0xB0B0B0;
constexpr unsigned sky = 0xA8D8F0;

// The dusk behind the stages of the second forest.
constexpr unsigned eveningSky = 0x5A3B60;

}  // namespace

// Colours of the small picture: the ground, and each gimmick as a player tells
// them apart; the stone, rock, switch and trap in the main colour of their
// picture in the forest.
unsigned miniColour(cell code, bool evening) {
    // Cells paired in one case share a colour, so miniPicture merges them into one run;
    // cell::empty and any code not listed give 0, which miniPicture leaves undrawn.
    switch (code) {
    case cell::ground1: return 0x4E8A2E;
    case cell::ground2: return 0x6B4A2B;
    case cell::fakeGround1:
    case cell::fakeGround2: return 0x9CC486;
    case cell::signStart:
    case cell::signCenter:
    case cell::signEnd: return 0xFFFFFF;
    case cell::speedUp: return 0xF0A030;
    case cell::meteo: return 0xE03020;
    case cell::rock:
    case cell::stone: return evening ? 0xC6CAC8 : 0x2B2C33;
    case cell::switchCell: return evening ? 0xF2866C : 0x9C263A;
    case cell::trap: return evening ? 0xFFFFFF : 0x585C66;
    case cell::empty: break;
    }
    return 0;
}

namespace {

// Whole seconds, then hundredths from the frames left over: 125 frames are 2 s and 5 frames, and 5
// * 100 / 60 gives 8, so "2.08".
std::string seconds(int frames) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d.%02d", frames / 60, frames % 60 * 100 / 60);
    return buffer;
}

// True only on the update a bit goes from clear to set, so a held key or button acts once.
bool pressed(int now, int before, int bit) { return (now & bit) != 0 && (before & bit) == 0; }

}  // namespace

// Runs are compared by colour, not by cell, and their edges are scaled by integer division: with
// 20 columns in 188 pixels, column 3 starts at 3 * 188 / 20 = 28. Runs of colour 0 add no box, so
// the sky drawn beneath shows through, and the evening box comes first so the cells land over it.
std::vector<miniBox> miniPicture(const stageGrid& grid, int width, int height, bool evening) {
    std::vector<miniBox> boxes;
    if (grid.empty() || grid[0].empty()) return boxes;
    if (evening) boxes.push_back({0, 0, width, height, eveningSky});
    const auto columns = static_cast<int>(grid[0].size());
    const auto rowCount = static_cast<int>(grid.size());
    const auto xOf = [&](int column) { return column * width / columns; };
    const auto yOf = [&](int row) { return row * height / rowCount; };
    const auto cellColour = [evening](cell code) { return miniColour(code, evening); };
    for (int row = 0; row < rowCount; ++row) {
        const auto& cells = grid[static_cast<std::size_t>(row)];
        int column = 0;
        while (column < columns) {
            const unsigned colour = cellColour(cellCode(cells[static_cast<std::size_t>(column)]));
            // With 400 columns in 188 pixels, columns 5 and 6 both scale to 2, so a one-cell run
            // would have no width; the max below widens it to one pixel.
            int end = column + 1;
            while (end < columns && cellColour(cellCode(cells[static_cast<std::size_t>(end)])) == colour) ++end;
            // A lone gimmick stays visible however narrow its column comes out.
            if (colour != 0) boxes.push_back({xOf(column), yOf(row), std::max(xOf(end), xOf(column) + 1), yOf(row + 1), colour});
            column = end;
        }
    }
    return boxes;
}

// With no progress store only the first stage is open; a pack whose ending was reached opens all;
// otherwise one past the stage reached, kept within 1 to count: reached 3 of 10 opens 4, reached
// 12 of 10 opens 10.
int stagesOpen(const stages::pack& described, const std::string& progressKey) {
    if (progress() == nullptr) return 1;
    const packProgress reached = progress()->of(progressKey);
    if (reached.ended) return described.count;
    return std::clamp(reached.reached + 1, 1, described.count);
}

// The pack shown is the last whose folder matches shownFolder, the first when none does; showPack
// sets its page, open stages and pictures before the return from practice is looked at.
stageSelect::stageSelect(std::vector<stages::pack> packs, const std::string& shownFolder, const dataEdition& edition)
    : packs_(std::move(packs)), edition_(edition) {
    // Back from practice the pad moved the pointer: here it walks the cards.
    plat().setPadMode(padMode::menu);
    registerPictures(images_, titlePictures().first(1), edition);
    int shown = 0;
    for (std::size_t i = 0; i < packs_.size(); ++i) {
        if (packs_[i].folder() == shownFolder) shown = static_cast<int>(i);
    }
    showPack(shown);
    const practiceOutcome& outcome = lastPracticeOutcome();
    // Back from practice: the page of the stage just played, its result shown a while.
    if (outcome.shown && !packs_.empty() && progressKeyOf(packs_[static_cast<std::size_t>(pack_)].id) == outcome.pack) {
        // Kept within the open stages: stage 10 with 12 open is on page 10 / 9 = 1, and the
        // pictures are read again because showPack read page 0.
        page_ = std::min(outcome.stage, open_ - 1) / perPage;
        outcomeFrames_ = outcomeShownFrames;
        readPictures();
    }
    // Cleared whether or not it matched this pack, so a result is shown only once.
    lastPracticeOutcome().shown = false;
    // Back from a stage: the keys go on from it.
    const practiceChoice& chosen = chosenPractice();
    // focus_ is set without byKeys_, so the mouse still lights the cards and a card under the
    // pointer takes focus_ over; otherwise the first arrow lights this stage and the keys go on
    // from it.
    if (!packs_.empty() && packs_[static_cast<std::size_t>(pack_)].folder() == chosen.packFolder && chosen.stage < open_) {
        focus_ = chosen.stage;
        showPage(focus_ / perPage);
    }
}

stageSelect::~stageSelect() { releaseImages(images_); }

std::string stageSelect::text(const char* japanese, const char* english) const {
    return edition_.which() == language::japanese ? japanese : english;
}

// i counts the cards of the page row by row: i = 4 is column 1, row 1, at left 14 + 206 = 220 and
// top 52 + 138 = 190.
screenRect stageSelect::cardArea(int i) {
    const auto left = static_cast<float>(14 + (i % columns) * (cardWidth + 6));
    const auto top = static_cast<float>(52 + (i / columns) * (cardHeight + 6));
    return {left, top, left + cardWidth, top + cardHeight};
}

// A 50 x 22 box from card.right - 58: the picture spans left + 6 to left + 194 and top + 26 to top
// + 74, so the button lies inside it, above the record lines at top + 80.
screenRect stageSelect::watchArea(int i) {
    // Over the sky of the picture's right end, clear of the record's lines.
    const screenRect card = cardArea(i);
    return {card.right - 58.0F, card.top + 28.0F, card.right - 8.0F, card.top + 50.0F};
}

// Wraps the index both ways: -1 with 3 packs gives (-1 % 3 + 3) % 3 = 2. Each change of pack goes
// back to page 0 and drops the keys' focus.
void stageSelect::showPack(int index) {
    if (packs_.empty()) return;
    const int count = static_cast<int>(packs_.size());
    pack_ = (index % count + count) % count;
    page_ = 0;
    const stages::pack& shown = packs_[static_cast<std::size_t>(pack_)];
    open_ = stagesOpen(shown, progressKeyOf(shown.id));
    focus_ = -1;
    readPictures();
}

void stageSelect::showPage(int page) {
    if (page == page_) return;
    page_ = page;
    readPictures();
}

// Makes the shown pack current while its stages are read, then puts back the one that was current.
// pictures_ and watchable_ get one entry per open stage of the page, in order, so slot i is stage
// page_ * perPage + i in both.
void stageSelect::readPictures() {
    pictures_.clear();
    watchable_.clear();
    const stages::pack& shown = packs_[static_cast<std::size_t>(pack_)];
    const stages::pack before = stages::current();
    stages::usePack(shown);
    const std::string folder = records() != nullptr ? records()->folder() : std::string();
    for (int stage = page_ * perPage; stage < std::min(open_, (page_ + 1) * perPage); ++stage) {
        // A stage that no longer reads shows no picture; choosing it tells why.
        try {
            pictures_.push_back(miniPicture(readStageGrid(stage), pictureWidth, pictureHeight,
                                            stages::forestOf(stage) == stages::forest::second));
        } catch (const std::exception&) {
            pictures_.emplace_back();
        }
        // A replay of other stage files (the stage was edited since) is not offered.
        bool offered = false;
        if (!folder.empty()) {
            // A replay is offered only when there is a records folder, the replay reads as good,
            // and its digest equals the digest of the stage files now.
            const keptReplay kept = readKeptReplay(ownReplayPath(folder, progressKeyOf(shown.id), stage), stage);
            std::string digest;
            std::string problem;
            offered = kept.what == keptReplay::state::good && sim::stageDigest(".", stage, digest, problem) &&
                      kept.digest == digest;
        }
        watchable_.push_back(offered);
    }
    stages::usePack(before);
}

void stageSelect::update() {
    int x = 0;
    int y = 0;
    plat().getMousePosition(x, y);
    // Only a click pressed here counts: the release of the one that opened it does not.
    const int buttons = plat().getMouseButtons();
    // buttonsBefore_ starts with both buttons held, so a button already down when the screen opens
    // is never seen pressed.
    if (pressed(buttons, buttonsBefore_, mouseLeft)) pressedHere_ = true;
    const bool released = pressedHere_ && (buttons & mouseLeft) == 0;
    if (released) pressedHere_ = false;
    const bool rightClicked = pressed(buttons, buttonsBefore_, mouseRight);
    buttonsBefore_ = buttons;

    // Keys by edge: held down they act once.
    int keys = 0;
    // Key i of this list sets bit 1 << i: left 1, right 2, PgUp 4, PgDn 8, Esc 16, up 32, down 64,
    // Enter 128, W 256, the numbers tested below and in moveFocus; keysBefore_ starts with every
    // bit set, so keys held on opening do not act.
    const int watched[] = {keys::left,     keys::right,  keys::pageUp, keys::pageDown, keys::escape,
                           keys::up,       keys::down,   keys::enter,  keys::letter('w')};
    for (int i = 0; i < 9; ++i) {
        if (plat().keyDown(watched[i]) != 0) keys |= 1 << i;
    }
    const int before = keysBefore_;
    keysBefore_ = keys;
    const int pressedKeys = keys & ~before;
    // Whole pages, rounded up and at least one: 10 open stages at 9 a page make (10 + 8) / 9 = 2.
    const int pages = std::max(1, (open_ + perPage - 1) / perPage);
    const screenRect previousPack{14.0F, 8.0F, 54.0F, 40.0F};
    const screenRect nextPack{586.0F, 8.0F, 626.0F, 40.0F};
    const auto px = static_cast<float>(x);
    const auto py = static_cast<float>(y);
    if (released && previousPack.contains(px, py)) showPack(pack_ - 1);
    if (released && nextPack.contains(px, py)) showPack(pack_ + 1);
    int wheel = plat().takeWheel();
    if (wheel != 0) {
        // Wheel up goes back a page and wheel down goes on; in key mode the focus keeps its place
        // on the page: slot 4 on page 0 becomes stage 13 on page 1, or the last open stage if
        // there are fewer.
        showPage(std::clamp(page_ - (wheel > 0 ? 1 : -1), 0, pages - 1));
        if (byKeys_ && focus_ >= 0) focus_ = std::min(focus_ % perPage + page_ * perPage, open_ - 1);
    }
    if (pressed(keys, before, 16) || rightClicked) {
        request(sceneCode::title);
        return;
    }

    hovered_ = -1;
    const int first = page_ * perPage;
    for (int stage = first; stage < std::min(open_, first + perPage); ++stage) {
        if (cardArea(stage - first).contains(px, py)) hovered_ = stage;
    }
    // The mouse moved: it steers again, as in every menu.
    if (x != mouseX_ || y != mouseY_) {
        if (mouseX_ >= 0 && byKeys_) byKeys_ = false;
        mouseX_ = x;
        mouseY_ = y;
    }
    // Arrow and paging bits move the focus first, so Enter and W act on the stage it has moved to.
    if ((pressedKeys & (1 | 2 | 4 | 8 | 32 | 64)) != 0) moveFocus(pressedKeys);
    if (!byKeys_ && hovered_ >= 0) focus_ = hovered_;
    // A click on a card watches only when it falls in the watch button of a stage that has one;
    // anywhere else on the card it practises.
    if (released && hovered_ != -1 && !packs_.empty()) {
        choose(hovered_, watchable(hovered_) && watchArea(hovered_ - first).contains(px, py));
        return;
    }
    if (byKeys_ && focus_ >= 0 && pressed(keys, before, 128)) {
        choose(focus_, false);
        return;
    }
    if (byKeys_ && focus_ >= 0 && pressed(keys, before, 256) && watchable(focus_)) {
        choose(focus_, true);
        return;
    }

    int still = 0;
    drawImage(images_, "BgGraph", still, 320.0F, 240.0F, false);
    plat().drawBox(0, 0, 640, 480, black, 96);
    if (packs_.empty()) return;
    const stages::pack& shown = packs_[static_cast<std::size_t>(pack_)];
    std::string heading = shown.name.empty() ? shown.id : shown.name;
    if (packs_.size() > 1) heading += "  (" + std::to_string(pack_ + 1) + "/" + std::to_string(packs_.size()) + ")";
    if (pages > 1) heading += text("  ページ ", "  page ") + std::to_string(page_ + 1) + "/" + std::to_string(pages);
    plat().drawText(70, 14, utf8ToCp932(heading), white, black);
    if (packs_.size() > 1) {
        plat().drawText(24, 14, utf8ToCp932("←"), white, black);
        plat().drawText(596, 14, utf8ToCp932("→"), white, black);
    }
    for (int stage = page_ * perPage; stage < std::min(open_, (page_ + 1) * perPage); ++stage)
        drawCard(stage, cardArea(stage - page_ * perPage));
    // The banner counts down only on frames that get this far, not on those that return early.
    if (outcomeFrames_ > 0) {
        --outcomeFrames_;
        drawOutcome();
    }
    plat().drawText(14, 460,
                    utf8ToCp932(text("クリック/Enter: 練習  W: 見る  矢印: えらぶ  PgUp/Dn: ページ  Esc: もどる",
                                     "Click/Enter: practise  W: watch  Arrows: choose  PgUp/PgDn: page  Esc: back")),
                    grey, black);
}

void stageSelect::drawCard(int stage, const screenRect& area) const {
    const auto left = static_cast<int>(area.left);
    const auto top = static_cast<int>(area.top);
    const stages::pack& shown = packs_[static_cast<std::size_t>(pack_)];
    // In key mode the focus lights a card, otherwise the pointer does; only key mode adds the gold
    // frame.
    const bool lit = byKeys_ ? focus_ == stage : hovered_ == stage;
    plat().drawBox(left, top, left + cardWidth, top + cardHeight, lit ? 0x406080 : black, lit ? 220 : 150);
    if (lit && byKeys_) {
        // A frame round the card the keys chose, seen however the card is coloured.
        plat().drawBox(left, top, left + cardWidth, top + 2, gold, 255);
        plat().drawBox(left, top + cardHeight - 2, left + cardWidth, top + cardHeight, gold, 255);
        plat().drawBox(left, top, left + 2, top + cardHeight, gold, 255);
        plat().drawBox(left + cardWidth - 2, top, left + cardWidth, top + cardHeight, gold, 255);
    }
    // The number alone before the name: "Stage" before a long name runs past the card.
    const std::string name = stageName(shown, stage, edition_.which());
    plat().drawText(left + 6, top + 4,
                    utf8ToCp932(name.empty() ? stageTitle(shown, stage, edition_.which()) : intToText(stage + 1) + "  " + name),
                    white, black);
    const int pictureLeft = left + 6;
    const int pictureTop = top + 26;
    plat().drawBox(pictureLeft, pictureTop, pictureLeft + pictureWidth, pictureTop + pictureHeight, sky, 255);
    const std::size_t slot = static_cast<std::size_t>(stage - page_ * perPage);
    if (slot < pictures_.size()) {
        for (const miniBox& box : pictures_[slot])
            plat().drawBox(pictureLeft + box.left, pictureTop + box.top, pictureLeft + box.right,
                           pictureTop + box.bottom, box.colour, 255);
    }
    // Without a record store the card shows a default record: not cleared, no time, no medal.
    const stageRecord record = records() != nullptr ? records()->of(progressKeyOf(shown.id), stage) : stageRecord{};
    // Par is 0 when the pack lists none for this stage, and is then left off the card.
    const int par = stage < static_cast<int>(shown.par.size()) ? shown.par[static_cast<std::size_t>(stage)] : 0;
    std::string blocks = record.cleared() ? text("ブロック ", "blocks ") + std::to_string(record.blocks)
                                          : text("未クリア", "not cleared");
    if (par > 0) blocks += text("  パー ", "  par ") + std::to_string(par);
    plat().drawText(left + 6, top + 80, utf8ToCp932(blocks), white, black);
    if (record.cleared())
        plat().drawText(left + 6, top + 104, utf8ToCp932(text("タイム ", "time ") + seconds(record.frames) + text(" 秒", " s")),
                        white, black);
    if (record.medal) plat().drawText(left + cardWidth - 28, top + 80, utf8ToCp932("★"), gold, black);
    if (watchable(stage)) {
        const screenRect button = watchArea(stage - page_ * perPage);
        const bool under = button.contains(static_cast<float>(mouseX_), static_cast<float>(mouseY_));
        plat().drawBox(static_cast<int>(button.left), static_cast<int>(button.top), static_cast<int>(button.right),
                       static_cast<int>(button.bottom), under ? 0x60A040 : 0x305020, 230);
        plat().drawText(static_cast<int>(button.left) + 4, static_cast<int>(button.top) + 3,
                        utf8ToCp932(text("見る", "Watch")), white, black);
    }
}

// Only stages on the page shown can be watched; any other stage's slot falls outside watchable_
// and gives false.
bool stageSelect::watchable(int stage) const {
    const int slot = stage - page_ * perPage;
    return slot >= 0 && slot < static_cast<int>(watchable_.size()) && watchable_[static_cast<std::size_t>(slot)];
}

// Makes the pack current and records the choice for practice; watched is emptied first, so the
// stage is practised unless a replay's steps are read. watch is true only for a stage readPictures
// found a replay for, which needs a records store.
void stageSelect::choose(int stage, bool watch) {
    const stages::pack& shown = packs_[static_cast<std::size_t>(pack_)];
    stages::usePack(shown);
    practiceChoice& chosen = chosenPractice();
    chosen.stage = stage;
    chosen.packFolder = shown.folder();
    chosen.watched.clear();
    if (watch) {
        const keptReplay kept = readKeptReplay(ownReplayPath(records()->folder(), progressKeyOf(shown.id), stage), stage);
        // Read and checked a moment ago; gone or broken since, the stage is practised instead.
        if (kept.what == keptReplay::state::good) {
            try {
                chosen.watched = scriptSteps(kept.script, kept.clear.frames);
            } catch (const std::exception&) {
                chosen.watched.clear();
            }
        }
    }
    request(sceneCode::practice);
}

// The key that takes over starts from the card under the pointer or the page's first, and moves
// nothing unless it is PgUp or PgDn. After that each pressed key applies in turn: left, right, up,
// down, PgUp, PgDn.
void stageSelect::moveFocus(int pressedKeys) {
    if (packs_.empty()) return;
    if (!byKeys_ || focus_ < 0) {
        byKeys_ = true;
        // The keys start from the card under the pointer, or the page's first; the first arrow only shows it.
        if (focus_ < 0) focus_ = hovered_ >= 0 ? hovered_ : page_ * perPage;
        if ((pressedKeys & (4 | 8)) == 0) return;
    }
    int focus = focus_;
    if ((pressedKeys & 1) != 0) {
        if (focus == 0) {
            // Before a pack's first stage: the last one of the pack before.
            showPack(pack_ - 1);
            focus = open_ - 1;
        } else {
            --focus;
        }
    }
    if ((pressedKeys & 2) != 0) {
        if (focus == open_ - 1) {
            showPack(pack_ + 1);
            focus = 0;
        } else {
            ++focus;
        }
    }
    // Up goes by the stage's place in the pack, not on the page: stage 9, first on page 1, goes up
    // to 6 on page 0, while stages 0 to 2 stay where they are.
    if ((pressedKeys & 32) != 0 && focus >= columns) focus -= columns;
    // Down is capped at the last open stage: from 7 with 8 open, 7 + 3 = 10 is cut back to 7.
    if ((pressedKeys & 64) != 0) focus = std::min(focus + columns, open_ - 1);
    if ((pressedKeys & 4) != 0) focus = std::max(0, focus - perPage);
    if ((pressedKeys & 8) != 0) focus = std::min(focus + perPage, open_ - 1);
    focus_ = focus;
    showPage(focus_ / perPage);
}

// The banner covers y 426 to 454, over the bottom of the last row of cards and above the help line
// at 460; each flag of the outcome adds its own phrase.
void stageSelect::drawOutcome() const {
    const practiceOutcome& outcome = lastPracticeOutcome();
    std::string line = text("クリア！  ブロック ", "Cleared!  blocks ") + std::to_string(outcome.clear.blocks) +
                       text("  タイム ", "  time ") + seconds(outcome.clear.frames) + text(" 秒", " s");
    if (outcome.medal) line += text("  ★メダル", "  ★ medal");
    if (outcome.clear.hinted) line += text("  (ヒントあり: メダルなし)", "  (hinted: no medal)");
    if (!outcome.record) line += text("  (途中から: 記録なし)", "  (not from the start: no record)");
    if (outcome.improved) line += text("  記録更新！", "  new record!");
    if (outcome.ownReplay == practiceOutcome::replay::kept) line += text("  リプレイ保存", "  replay kept");
    if (outcome.ownReplay == practiceOutcome::replay::notWritten) line += text("  (リプレイ保存失敗)", "  (replay not saved)");
    plat().drawBox(0, 426, 640, 454, black, 200);
    plat().drawText(14, 432, utf8ToCp932(line), gold, black);
}

}  // namespace komorebi
