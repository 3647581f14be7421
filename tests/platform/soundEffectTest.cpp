// SPDX-License-Identifier: MIT
// Sound effects on the silent mixer: their level, their channels, a missing file.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "platform/sound/soundCore.h"
#include "testSupport.h"

namespace komorebi::test {
namespace {

constexpr int effectChannels = 6;  // the first channels, kept for effects

class soundEffectTest : public worldTest {
protected:
    void SetUp() override {
        worldTest::SetUp();
        writeMp3("data/se/cue/tone.mp3");
        writeMp3("data/se/music.mp3");
        Mix_HaltChannel(-1);
    }
    static int playingIn(int first, int last) {
        int count = 0;
        for (int channel = first; channel <= last; ++channel) count += Mix_Playing(channel) != 0 ? 1 : 0;
        return count;
    }
};

TEST_F(soundEffectTest, anEffectPlaysAtItsVolumeUnderTheSoundLevelAndFollowsIt) {
    soundCore core(true);
    const struct {
        int soundPercent;
        int volume;
        int mixed;  // of the mixer's 128
    } cases[] = {{100, 200, 100}, {50, 200, 50}, {0, 200, 0}, {100, 40, 20}, {30, 255, 38}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.soundPercent) + "% of " + std::to_string(c.volume));
        Mix_HaltChannel(-1);
        core.setLevels(100, c.soundPercent);
        core.playEffect("data/se/cue/tone.mp3", c.volume);
        EXPECT_EQ(Mix_Volume(0, -1), c.mixed);  // all free: the first effect channel
    }
    // Muting later (M) silences what plays already; the music's level does not touch effects.
    core.setLevels(0, 0);
    EXPECT_EQ(Mix_Volume(0, -1), 0);
    core.setLevels(0, 100);
    EXPECT_EQ(Mix_Volume(0, -1), 127);
}

TEST_F(soundEffectTest, musicNeverTakesAnEffectChannel) {
    soundCore core(true);
    const int music = core.load("data/se/music.mp3");
    ASSERT_NE(music, -1);
    core.play(music, soundMode::loop, true);
    EXPECT_EQ(playingIn(0, effectChannels - 1), 0);
    EXPECT_EQ(playingIn(effectChannels, Mix_AllocateChannels(-1) - 1), 1);
    core.stop(music);
}

TEST_F(soundEffectTest, aMissingEffectIsSilentAndTheGameGoesOn) {
    soundCore core(true);
    core.playEffect("data/se/cue/missing.mp3", 200);
    core.playEffect("data/se/cue/missing.mp3", 200);
    EXPECT_EQ(playingIn(0, Mix_AllocateChannels(-1) - 1), 0);
    core.playEffect("data/se/cue/tone.mp3", 200);
    EXPECT_EQ(Mix_Volume(0, -1), 100);
}

}  // namespace
}  // namespace komorebi::test
