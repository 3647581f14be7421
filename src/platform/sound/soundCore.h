// SPDX-License-Identifier: MIT
// MP3 sounds as decoded chunks, so a jingle and a stage music can play at
// once, and the short effects over them on channels of their own. Without a
// sound device the files are still decoded (and so checked) and playing is
// silent.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

struct Mix_Chunk;

namespace komorebi {

class soundCore {
public:
    // silent: never open a real device (the headless backend).
    explicit soundCore(bool silent);
    ~soundCore();
    soundCore(const soundCore&) = delete;
    soundCore& operator=(const soundCore&) = delete;

    int load(const std::string& path);  // -1 on failure
    void play(int handle, soundMode mode, bool fromStart);
    void stop(int handle);
    void setVolume(int volume, int handle);
    // The player's levels in percent (0 silences): music for looped sounds,
    // sound for those played once. Applied to what plays now and later.
    void setLevels(int musicPercent, int soundPercent);
    void remove(int handle);
    void removeAll();
    // Plays a short sound once on the effects' own channels: a burst of them
    // never takes the channel a music needs, and when all are busy the oldest
    // gives way. Decoded on first use and kept for the run.
    void playEffect(const std::string& path, int volume);
    bool hasDevice() const { return device_; }

private:
    struct decoded;
    struct sound {
        std::shared_ptr<decoded> data;
        int channel = -1;
        int volume = 255;
        bool looped = false;
    };
    void applyVolume(const sound& entry) const;
    void applyEffectVolume(int channel) const;
    int musicLevel_ = 100;
    int soundLevel_ = 100;
    std::shared_ptr<decoded> decode(const std::string& path);

    bool silent_ = false;
    bool opened_ = false;
    bool device_ = false;
    std::map<int, sound> sounds_;
    // Decoded once per file: the stage music is reloaded at every retry.
    std::map<std::string, std::weak_ptr<decoded>> cache_;
    std::vector<std::shared_ptr<decoded>> keptMusic_;
    // Null for a file that could not be read: it is not tried again.
    std::map<std::string, std::shared_ptr<decoded>> effects_;
    static constexpr int effectChannels = 6;
    int effectVolume_[effectChannels] = {};
    long long effectStarted_[effectChannels] = {};
    long long effectsPlayed_ = 0;
    int nextHandle_ = 1;
};

}  // namespace komorebi
