// SPDX-License-Identifier: MIT
#include "play/settingsInUse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "resource/playerFiles.h"
#include "playWorld.h"

namespace komorebi::test {
namespace {

// --mute: silent for the launch, with the player's saved choice left as it was.
class launchMuteTest : public playWorld {
protected:
    // Creates the player's folder under the test directory, loads a settings store from it and
    // passes it as the second player store, so that changeSettings has a folder to save to.
    void SetUp() override {
        playWorld::SetUp();
        folder_ = (dir_ / "user").string();
        std::filesystem::create_directories(folder_);
        file_ = std::make_unique<settingsStore>(folder_);
        file_->load();
        setPlayerStores(nullptr, file_.get());
    }
    void TearDown() override {
        // Unmuting is the only way out of a launch's mute; leave none behind for other tests.
        playerSettings now = settingsInUse();
        now.muted = false;
        changeSettings(now);
        setPlayerStores(nullptr, nullptr);
        playWorld::TearDown();
    }
    // Reads the folder through a fresh store rather than file_, so the result is what was written
    // to disk and not what file_ holds in memory.
    playerSettings onDisk() const {
        settingsStore again(folder_);
        again.load();
        return again.get();
    }

    std::string folder_;
    std::unique_ptr<settingsStore> file_;
};

TEST_F(launchMuteTest, isShownAsMutedButNeverSavedAsThePlayersChoice) {
    muteThisLaunch();
    EXPECT_TRUE(settingsInUse().muted);

    playerSettings quieter = settingsInUse();
    quieter.musicVolume = 40;
    // Changing another setting during the launch's mute must save the volume of 40 while the saved
    // muted flag stays false.
    changeSettings(quieter);
    EXPECT_TRUE(settingsInUse().muted) << "still silent for this launch";
    EXPECT_EQ(onDisk().musicVolume, 40);
    EXPECT_FALSE(onDisk().muted) << "the launch's mute was saved as the player's";
}

TEST_F(launchMuteTest, unmutingEndsItAndMutingAgainIsThePlayersOwn) {
    muteThisLaunch();
    playerSettings unmuted = settingsInUse();
    unmuted.muted = false;
    changeSettings(unmuted);
    EXPECT_FALSE(settingsInUse().muted);

    // Once the launch's mute has ended, muting through changeSettings is saved like any other
    // choice, so onDisk shows it.
    playerSettings muted = settingsInUse();
    muted.muted = true;
    changeSettings(muted);
    EXPECT_TRUE(settingsInUse().muted);
    EXPECT_TRUE(onDisk().muted);
}

}  // namespace
}  // namespace komorebi::test
