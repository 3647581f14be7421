// SPDX-License-Identifier: MIT
#include "platform/input/inputRecorder.h"

#include <gtest/gtest.h>

namespace komorebi {
namespace {

// frame takes the frame number, the pointer x and y, the held mouse buttons, and then the space
// and return keys as two flags. A mouse line is written on the first frame and whenever the
// position moves.
TEST(inputRecorderTest, writesALineOnlyWhereTheInputChanged) {
    inputRecorder recorder;
    recorder.frame(1, 10, 20, 0, false, false);
    recorder.frame(2, 10, 20, 0, false, false);  // nothing changed: nothing written
    recorder.frame(3, 10, 20, mouseLeft, false, false);
    recorder.frame(4, 11, 20, mouseLeft | mouseRight, true, false);
    recorder.frame(5, 11, 20, mouseMiddle, true, false);
    recorder.frame(6, 11, 20, 0, false, true);
    recorder.frame(7, 11, 20, 0, false, false);
    // Within one frame the order is: the mouse line, then button releases, then presses, then key
    // lines.
    EXPECT_EQ(recorder.text(),
              "1 mouse 10 20\n"
              "3 press left\n"
              "4 mouse 11 20\n"
              "4 press right\n"
              "4 keydown space\n"
              "5 release left\n"
              "5 release right\n"
              "5 press middle\n"
              "6 release middle\n"
              "6 keyup space\n"
              "6 keydown return\n"
              "7 keyup return\n");
}

// Frame 7 gives two events, a mouse move and a press. They share one key in the multimap and keep
// the order in which they were written.
TEST(inputRecorderTest, whatItWritesReplaysAsTheSameInput) {
    inputRecorder recorder;
    recorder.frame(1, 0, 0, 0, false, false);
    recorder.frame(7, -5, 479, mouseRight, false, false);
    recorder.frame(9, -5, 479, 0, false, false);
    const std::multimap<int, inputEvent> events = parseInputScript(recorder.text());
    ASSERT_EQ(events.size(), 4U);
    auto at = events.begin();
    EXPECT_EQ(at->first, 1);
    EXPECT_EQ(at->second.what, inputEvent::type::mouse);
    ++at;
    EXPECT_EQ(at->first, 7);
    // A negative coordinate survives the round trip through the text.
    EXPECT_EQ(at->second.x, -5);
    EXPECT_EQ(at->second.y, 479);
    ++at;
    EXPECT_EQ(at->second.what, inputEvent::type::press);
    EXPECT_EQ(at->second.button, mouseRight);
    ++at;
    EXPECT_EQ(at->first, 9);
    EXPECT_EQ(at->second.what, inputEvent::type::release);
}

}  // namespace
}  // namespace komorebi
