// SPDX-License-Identifier: MIT
#include "play/planningPause.h"

#include <string>

#include "game/cell.h"
#include "platform/input/keyNames.h"
#include "platform/input/mouseLatch.h"
#include "platform/platformAccess.h"
#include "platform/text/textCodec.h"
#include "play/playContext.h"

namespace komorebi {

namespace {

bool pressedNow(int key, bool& held) {
    const bool down = plat().keyDown(key) != 0;
    const bool pressed = down && !held;
    held = down;
    return pressed;
}

}  // namespace

void planningPause::reset() {
    frozen_ = false;
    idleHalf_ = false;
    queue_.clear();
    // The stage's first frame can see no button let go: none was held before it.
    leftBefore_ = true;
    rightBefore_ = true;
}

bool planningPause::holdsFrame(playContext& context) {
    const stageInPlay& play = *context.play;
    if (pressedNow(keys::letter('p'), planKeyHeld_) && !play.her.failing) frozen_ = !frozen_;
    if (frozen_) {
        if (play.her.failing) frozen_ = false;
    }
    if (frozen_) {
        // A click while frozen is queued, as many as there are blocks free.
        const mouseReleases released = pollMouseReleases(*context.mouseLatch);
        if ((released.left || released.right) &&
            static_cast<int>(queue_.size()) < play.objects.remainingBlocks()) {
            frameInput click;
            plat().getMousePosition(click.mouseX, click.mouseY);
            click.releasedLeft = released.left;
            click.releasedRight = !released.left && released.right;
            queue_.push_back(click);
        }
        return !pressedNow(keys::letter('n'), stepKeyHeld_);  // N: one frame, then frozen again
    }
    stepKeyHeld_ = plat().keyDown(keys::letter('n')) != 0;
    // Half speed while B is held: every other frame stands still.
    if (plat().keyDown(keys::letter('b')) != 0) {
        idleHalf_ = !idleHalf_;
        if (idleHalf_) return true;  // the last picture stays on screen
    } else {
        idleHalf_ = false;
    }
    return false;
}

frameInput planningPause::inputFor(const frameInput& read) {
    frameInput given = read;
    if (!frozen_ && !queue_.empty()) {
        const frameInput& next = queue_.front();
        // A button let go in the frame before is let go again a frame later, as a mouse's would be.
        if ((next.releasedLeft && leftBefore_) || (next.releasedRight && rightBefore_)) {
            given = frameInput{next.mouseX, next.mouseY, false, false};
        } else {
            given = next;
            queue_.erase(queue_.begin());
        }
    }
    leftBefore_ = given.releasedLeft;
    rightBefore_ = given.releasedRight;
    return given;
}

void planningPause::draw(const playContext& context) const {
    const stageInPlay& play = *context.play;
    const bool japanese = context.edition.which() == language::japanese;
    for (const frameInput& click : queue_) {
        const int column = (play.viewLeft + click.mouseX) / cellSize;
        const int left = column * cellSize - play.viewLeft;
        const int top = click.mouseY / cellSize * cellSize;
        plat().drawBox(left, top, left + cellSize, top + cellSize, click.releasedRight ? 0x80C0FF : 0xFFFFFF, 110);
    }
    int x = 0;
    int y = 0;
    plat().getMousePosition(x, y);
    const int column = (play.viewLeft + x) / cellSize;
    plat().drawBox(column * cellSize - play.viewLeft, y / cellSize * cellSize, column * cellSize - play.viewLeft + cellSize,
                   y / cellSize * cellSize + cellSize, 0xFFD030, 70);
    const std::string line = japanese ? "計画中 (P: 再開  N: 1コマ  B: 半分の速さ)  ならべた数 " : "Planning (P: resume  N: one frame  B: half speed)  queued ";
    plat().drawBox(0, 60, 640, 88, 0x000000, 170);
    plat().drawText(14, 66, utf8ToCp932(line + std::to_string(queue_.size())), 0xFFFFFF, 0x000000);
}

}  // namespace komorebi
