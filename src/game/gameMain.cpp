/*
 * Plays one stage, one frame per update. enter takes the shared heroine, stage, pictures, scenery
 * and grid from the play context, builds the stage's objects and switch table, and loads the
 * music. Each frame places blocks from the mouse, moves her, scrolls, moves and settles objects,
 * and works out her contacts before the contacts between objects. It then applies any pressed
 * switch, recentres the view, checks for a cleared stage and draws. The returned code tells the
 * owner what follows. Once she is failing, frames go to failingFrame instead, which plays her
 * failure out and then spends a life.
 */
#include "game/gameMain.h"

#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/background.h"
#include "game/boxesOverlap.h"
#include "game/player.h"
#include "game/stageMap.h"
#include "platform/platformAccess.h"
#include "resource/dataNames.h"

namespace komorebi {

namespace {

constexpr int screenWidth = 640;
constexpr int screenHeight = 480;
constexpr int halfScreen = 320;
constexpr int halfCell = 16;      // a cell's centre from its corner
// Stage 9 is never played: clearing stage 8 leads to the ending.
constexpr int columnsDrawn = 21;  // one more than the screen holds, for the scrolled edge
constexpr int lastStage = 8;
constexpr int musicVolume = 50;
constexpr int loopMode = 3;
// Horizontal distance between centres, in pixels, within which contact with her is tested at all.
constexpr int nearDistance = 32;
constexpr float placeStartY = -16.0F;  // new blocks fall in from above the screen
constexpr float trippedDrift = 0.5F;

// Stages 4 to 8 get the tense track and every other stage the calm one. For example, stage 3 is
// calm and stage 5 is tense.
std::string musicPath(int stageNumber) {
    const bool secondForest = stageNumber >= 4 && stageNumber <= lastStage;
    return std::string(names::soundDir) + (secondForest ? names::tenseMusic : names::calmMusic);
}

// The difference is truncated to int before abs. For example, x 100.0 against 131.9 gives -31, so
// 31 ≤ 32 and the object counts as near.
bool near(const player& heroine, const stageObject& object) {
    return std::abs(static_cast<int>(heroine.x - object.x)) <= nearDistance;
}

// Setting failing sends the following frames to failingFrame, which waits for this animation to
// end.
void crush(player& heroine) {
    heroine.failing = true;
    heroine.setAnimation("crush");
}

// Kept for this frame and handed to whoever observes the game.
void noteEvent(gameEvent& lastEvent, gameEvent event) {
    lastEvent = event;
    reportGameEvent(event);
}

void bump(player& heroine) {
    heroine.failing = true;
    heroine.setAnimation("bump");
}

// Her feet onto the object's top edge.
void standOn(player& heroine, const stageObject& object) {
    // Shifts her up by the overlap: a bottom of 210 on a top of 200 lowers y by 10. The box is
    // refreshed so that later checks in this frame see the new edges.
    heroine.y -= heroine.bottom - object.top;
    heroine.updateBox();
}

// Returns true when she fails on this block.
bool meetTriangle(player& heroine, const stageObject& s) {
    // Set on contact, so that squares and gimmicks checked later this frame see she is on a ramp.
    heroine.onTriangle = true;
    // Her head lies inside the ramp's height, which means it is above or coming down on her.
    if (s.top < heroine.top && heroine.top < s.bottom) {
        // A resting ramp ahead of her centre passes over her head.
        if (s.state == objectState::falling || s.x <= heroine.x) {
            crush(heroine);
            return true;
        }
        return false;
    }
    // A ramp whose bottom is above her feet neither carries her nor hurts her.
    if (s.bottom < heroine.bottom) return false;
    heroine.falling = false;
    // The ramp rises one pixel per pixel from its left edge.
    const float d = heroine.x - s.left;
    // Her feet are set on the ramp's base and then raised by d. With s.left 96 and her x at 104, d
    // is 8, so she stands 8 pixels up the ramp. Outside 0 to 32 she keeps her height.
    if (d > 0.0F && d <= static_cast<float>(cellSize)) {
        heroine.y += s.bottom - heroine.bottom;
        heroine.y -= d;
        heroine.updateBox();
    }
    return false;
}

// Squares, and triangles that carry another triangle.
bool meetSquare(player& heroine, const stageObject& s) {
    // A square wholly at or below her feet carries her.
    if (s.top >= heroine.bottom) {
        heroine.falling = false;
        return false;
    }
    if (s.top < heroine.top && heroine.top < s.bottom) {
        // onTriangle holds only if a triangle earlier in this frame's loop set it. While she is on
        // a ramp, a square to the right of her centre passes over her.
        if (heroine.onTriangle && s.x > heroine.x) return false;
        crush(heroine);
        return true;
    }
    // Her centre is inside the square from its left. Walking into it is a bump, and coming down
    // onto it lands her on top.
    if (s.top < heroine.y && heroine.y < s.bottom && s.left < heroine.right) {
        if (!heroine.falling) {
            bump(heroine);
            return true;
        }
        standOn(heroine, s);
        heroine.falling = false;
    }
    return false;
}

}  // namespace

// Only the context is kept; everything else is read in enter.
gameMain::gameMain(playContext* context) : context(context) {}

// Releases whatever track enter last loaded.
gameMain::~gameMain() { plat().deleteSound(music.handle); }

// Width in pixels from row 0's length. An empty grid gives 0, so 60 columns give 1920.
int gameMain::stageWidth() const { return grid.empty() ? 0 : cellSize * static_cast<int>(grid[0].size()); }

void gameMain::enter() {
    nextCode = codeGameMain;
    released = mouseReleases{};
    heroine = context->heroine;
    stage = context->stage;
    images = context->images;
    mouseLatch = context->mouseLatch;
    grid = context->grid;
    scenery = context->scenery;
    scenery->setStage(context->stageNumber);
    // Placing her must come before build, which marks signs up to checkpointX as passed, and
    // before updateView, which centres on her x.
    heroine->placeOnSign(checkpointX, grid);
    stage->build(grid, checkpointX);
    const int columns = grid.empty() ? 0 : static_cast<int>(grid[0].size());
    gimmicks = readGimmickTable(context->stageNumber, columns, static_cast<int>(grid.size()));
    updateView();
    lives = context->lives;

    // Reloaded on every entry; the first update starts it.
    const std::string path = musicPath(context->stageNumber);
    // The previous track is released first, so re-entering after a failure or a pause holds one
    // handle. A load that fails throws the path with a message.
    plat().deleteSound(music.handle);
    music.handle = plat().loadSound(path);
    if (music.handle == -1) throw path + "が読み込めませんでした";
}

int gameMain::update() {
    // Cleared every frame, so lastEvent names only an event raised by this frame.
    lastEvent = gameEvent::none;
    // Failure and a stage clear stop the track and clear playing, so it starts again on the next
    // frame of play.
    if (!music.playing) {
        plat().setSoundVolume(musicVolume, music.handle);
        plat().playSound(music.handle, loopMode, 1);
        music.playing = true;
    }
    // Pause returns before anything moves or is drawn this frame.
    if (plat().keyDown(keySpace) != 0) {
        nextCode = codePause;
        return nextCode;
    }
    nextCode = codeGameMain;
    if (heroine->failing) {
        failingFrame();
        return nextCode;
    }
    handleMouse();
    heroine->moveStep();
    // Judged by last frame's view: the near layers stop with the view.
    const bool viewFollows = !heroine->falling && viewLeft > 0 && viewRight < stageWidth();
    scenery->scroll(viewFollows);
    stage->moveObjects(viewLeft, viewRight, heroine->x);
    heroine->checkTerrain();
    stage->settleObjects(viewRight);
    reactToObjects();
    // -1 unless a block or rock pressed a switch this frame; the switch's column is then
    // rewritten.
    const int pressedColumn = stage->resolveContacts(viewRight);
    if (pressedColumn != -1) applyGimmick(pressedColumn);
    updateView();
    checkStageEnd();
    drawStage();
    return nextCode;
}

void gameMain::failingFrame() {
    drawStage();
    // Drawn over her; a trap reports here when its spring animation has ended.
    const bool trapEnded = stage->drawObjects(viewLeft, viewRight);
    // The life is spent once her failure strip has ended. A trap also waits until its spring strip
    // reports its end.
    if (heroine->animDone && (heroine->animKey != "trap_reaction" || trapEnded)) {
        --lives;
        // For example, 0 lives becomes -1 and ends the game, while 2 becomes 1 and shows the
        // failure display. Only the failure path writes the count back to the context.
        if (lives < 0) {
            nextCode = codeGameOver;
            noteEvent(lastEvent, gameEvent::gameOver);
        } else {
            nextCode = codeDead;
            context->lives = lives;
            noteEvent(lastEvent, gameEvent::failed);
        }
    }
    // A trip over a stone drifts her half a pixel right each frame of the "fall" strip.
    if (heroine->animKey == "fall") heroine->x += trippedDrift;
    // Objects keep falling and settling under her while her failure plays.
    stage->moveObjects(viewLeft, viewRight, heroine->x);
    stage->settleObjects(viewRight);
    // A switch pressed now changes nothing.
    static_cast<void>(stage->resolveContacts(viewRight));
    plat().stopSound(music.handle);
    music.playing = false;
}

// Centres a 640-pixel view on her truncated x, clamped to the stage. At x 100 it is pinned left: 0
// to 640, columns 0 to 21. At x 1000 on a 1920-wide stage it runs 680 to 1320, columns 21 to 42.
// At x 1800 it is pinned right: 1280 to 1920.
void gameMain::updateView() {
    const int a = static_cast<int>(heroine->x);
    viewLeft = a - halfScreen;
    if (viewLeft <= 0) {
        viewLeft = 0;
        viewRight = screenWidth;
        firstColumn = 0;
        lastColumn = columnsDrawn;
        return;
    }
    viewRight = a + halfScreen;
    const int width = stageWidth();
    if (viewRight >= width) {
        viewRight = width;
        viewLeft = width - screenWidth;
        // A stage narrower than the screen is shown from its left edge.
        if (viewLeft < 0) viewLeft = 0;
    }
    firstColumn = viewLeft / cellSize;
    lastColumn = firstColumn + columnsDrawn;
}

void gameMain::checkStageEnd() {
    // Unpinned, the view reaches 320 pixels past her centre. So her left edge can pass viewRight
    // only where the view is pinned at the right, as she walks off the end.
    if (!(heroine->left > static_cast<float>(viewRight))) return;
    plat().stopSound(music.handle);
    music.playing = false;
    ++context->stageNumber;
    noteEvent(lastEvent, gameEvent::cleared);
    // Clearing stage 8 makes the number 9 and leads to the ending with no grid read.
    if (context->stageNumber == lastStage + 1) {
        nextCode = codeEnding;
        return;
    }
    // The next stage's grid goes to the context for the next entry, with one life as a bonus.
    // Resetting checkpointX starts the new stage at its sign with no sign counted as passed.
    context->grid = readStageGrid(context->stageNumber);
    ++lives;
    context->lives = lives;
    nextCode = codeDead;  // the failure display shows the lives before the next stage
    checkpointX = 0;
}

// Drawn back to front: scenery, terrain, objects, the cursor's ghost block, then her.
void gameMain::drawStage() {
    scenery->draw();
    drawTerrain(*images, grid, firstColumn, lastColumn, viewLeft);
    static_cast<void>(stage->drawObjects(viewLeft, viewRight));
    // Being a fresh local, this counter shows the ghost on the same frame every time.
    int stillCounter = 0;
    drawImage(*images, "ghost", stillCounter, previewX - static_cast<float>(viewLeft), previewY, false);
    heroine->animDone = drawImage(*images, heroine->animKey, heroine->animCounter,
                                  heroine->x - static_cast<float>(viewLeft), heroine->y, heroine->faceLeft);
    // A strip that ended restarts, and animDone stays true for this frame for failingFrame to
    // read.
    if (heroine->animDone) heroine->animCounter = 0;
}

void gameMain::handleMouse() {
    int mouseX = 0;
    int mouseY = 0;
    plat().getMousePosition(mouseX, mouseY);
    released = pollMouseReleases(*mouseLatch);
    float fx = static_cast<float>(mouseX);
    // Only the far edges are clamped, so a reading of 640 or more counts as the last pixel.
    if (fx >= static_cast<float>(screenWidth)) fx = static_cast<float>(screenWidth - 1);
    float fy = static_cast<float>(mouseY);
    if (fy >= static_cast<float>(screenHeight)) fy = static_cast<float>(screenHeight - 1);
    // Picks the world cell under the cursor and puts the ghost on its centre. With viewLeft 680
    // and the mouse at (100, 200), the column is 780 / 32 = 24 and the row is 6, so the ghost sits
    // at (784, 208).
    const int column = static_cast<int>(static_cast<float>(viewLeft) + fx) / cellSize;
    previewX = static_cast<float>(cellSize * column + halfCell);
    const int row = static_cast<int>(fy) / cellSize;
    previewY = static_cast<float>(cellSize * row + halfCell);
    // One block per frame; a square wins over a triangle.
    if (released.left) {
        // The block starts above the screen and falls to the ghost's height, or to a floor or
        // block on the way.
        stage->placeObject(kind::square, previewX, placeStartY, previewY);
    } else if (released.right) {
        stage->placeObject(kind::triangle, previewX, placeStartY, previewY);
    }
}

void gameMain::applyGimmick(int column) {
    // Entries are keyed by the column as text and applied in file order, so a later entry for the
    // same cell wins.
    const auto [first, last] = gimmicks.equal_range(intToText(column));
    for (auto action = first; action != last; ++action) {
        const gimmickAction& change = action->second;
        if (change.row < 0 || change.column < 0) continue;
        const auto row = static_cast<std::size_t>(change.row);
        const auto col = static_cast<std::size_t>(change.column);
        // Cells outside the current grid or a short row are skipped rather than written.
        if (row >= grid.size() || col >= grid[row].size()) continue;
        grid[row][col] = change.value;
    }
    // The three working copies change together; the stage file's grid stays.
    heroine->grid = grid;
    stage->setGrid(grid);
}

// Placed blocks are met before gimmicks. The first contact that fails her returns at once, so no
// later object is met this frame.
void gameMain::reactToObjects() {
    player& her = *heroine;

    her.onTriangle = false;
    // Only read here, and nothing in the loop changes the list: no copy needed.
    for (const stageObject& s : stage->placedObjects) {
        if (!near(her, s) || !boxesOverlap(her, s)) continue;
        bool failed = false;
        if (s.kind == kind::triangle) {
            failed = meetTriangle(her, s);
        } else if (s.kind == kind::square || s.kind == kind::coveredTriangle) {
            failed = meetSquare(her, s);
        }
        if (failed) return;
    }

    // Cleared here and set only by rocks and meteors she stands on.
    her.onGimmick = false;
    // Finishing a gimmick changes only the one being met, and after its last
    // read; nothing adds to the list or takes from it here, so the stage's own
    // list drives the loop as a copy of it would.
    const std::vector<stageObject>& pieces = stage->gimmicks;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const stageObject& g = pieces[i];
        // The gimmick list runs left to right, so nothing after the first gimmick past the view is
        // near her.
        if (g.left > static_cast<float>(viewRight)) break;
        if (!near(her, g) || !boxesOverlap(her, g)) continue;
        const int index = static_cast<int>(i);
        switch (g.kind) {
            case kind::centreSign:
                // An untouched sign gives a life once and becomes finished. Its checkpoint is her
                // right edge, which makes build count it as passed on a restart.
                if (g.state == objectState::resting) {
                    ++lives;
                    context->lives = lives;
                    stage->triggerGimmick(index);
                    checkpointX = static_cast<int>(her.right);
                }
                break;
            case kind::meteo:
                if (g.state == objectState::falling) {
                    // With their boxes touching, a falling meteor crushes her once its top is at
                    // or above her centre or its bottom reaches her feet.
                    if (g.top <= her.y || g.bottom <= her.bottom) {
                        crush(her);
                        return;
                    }
                } else if (g.state == objectState::resting && !her.onTriangle) {
                    // A waiting meteor hangs above the screen, so this hardly ever happens.
                    if (g.top < her.y && her.y < g.bottom && g.x < her.x) {
                        bump(her);
                        return;
                    }
                    standOn(her, g);
                    her.falling = false;
                    her.onGimmick = true;
                }
                // A landed meteor lets her pass.
                break;
            case kind::rock:
                // A rock breaks her fall, and one whose top meets her feet exactly still carries
                // her.
                if (her.falling) {
                    standOn(her, g);
                    her.falling = false;
                    her.onGimmick = true;
                } else if (g.top == her.bottom) {
                    her.onGimmick = true;
                } else if (!her.onTriangle) {
                    her.x -= her.right - g.left;
                    her.updateBox();
                    stage->triggerGimmick(index);
                    her.failing = true;
                    her.setAnimation("collision");
                    return;
                } else if (!(g.left > her.x)) {
                    standOn(her, g);
                    her.onGimmick = true;
                }
                break;
            case kind::stone:
                // Only walking on the ground trips her; falling or standing on a ramp passes the
                // stone.
                if (!her.falling && !her.onTriangle) {
                    her.failing = true;
                    her.setAnimation("fall");
                    return;
                }
                break;
            case kind::switchKind:
                if (g.state != objectState::finished) {
                    // The column comes from the switch's centre, and finishing it right after
                    // keeps a press from firing twice.
                    applyGimmick(static_cast<int>(g.x / static_cast<float>(cellSize)));
                    stage->triggerGimmick(index);
                }
                break;
            case kind::trap:
                // The trap springs once her centre is past its centre. failingFrame then waits for
                // the spring strip as well as hers.
                if (g.x < her.x) {
                    stage->triggerGimmick(index);
                    her.failing = true;
                    her.setAnimation("trap_reaction");
                    return;
                }
                break;
            default:
                break;
        }
    }
}

}  // namespace komorebi
