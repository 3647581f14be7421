// SPDX-License-Identifier: MIT
#include "platform/sound/soundCore.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/files/fileCheck.h"

namespace komorebi {

struct soundCore::decoded {
    Mix_Chunk* chunk = nullptr;
    long long size = 0;
    long long modified = 0;
    ~decoded() {
        if (chunk != nullptr) Mix_FreeChunk(chunk);
    }
};

namespace {

bool openDevice(const char* driver) {
    if (driver != nullptr) SDL_setenv("SDL_AUDIODRIVER", driver, 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// The silent mixer stays open for the whole process: headless runs (tests,
// replays) create many platforms, and opening a device costs a thread start.
bool silentMixerOpen = false;

}  // namespace

soundCore::soundCore(bool silent) : silent_(silent) {
    if (silent) {
        if (!silentMixerOpen) {
            Mix_Init(MIX_INIT_MP3);
            silentMixerOpen = openDevice("dummy");
            if (silentMixerOpen) {
                Mix_AllocateChannels(16);
                Mix_ReserveChannels(effectChannels);
            }
        }
        opened_ = silentMixerOpen;
        return;
    }
    Mix_Init(MIX_INIT_MP3);
    // Without /dev/snd ALSA has no card to open, and finding that out costs a tenth of a
    // second at start-up (SDL waits for its device-watch thread); a sound server may still be there.
    const char* chosen = SDL_getenv("SDL_AUDIODRIVER");
    const bool userChose = chosen != nullptr && chosen[0] != '\0';
#ifdef __EMSCRIPTEN__
    const char* drivers = nullptr;  // the browser's own; there is no /dev/snd to look for
    (void)userChose;
#else
    const char* drivers = !userChose && access("/dev/snd", F_OK) != 0 ? "pulseaudio,pipewire,jack" : nullptr;
#endif
    if (openDevice(drivers)) {
        opened_ = true;
        device_ = true;
    } else if (openDevice("dummy")) {
        // No device (servers, CI): the dummy driver still decodes for us.
        opened_ = true;
    }
    if (opened_) {
        Mix_AllocateChannels(16);
        Mix_ReserveChannels(effectChannels);
    }
}

soundCore::~soundCore() {
    if (opened_) Mix_HaltChannel(-1);
    sounds_.clear();
    cache_.clear();
    keptMusic_.clear();
    effects_.clear();
    if (silent_) return;
    if (opened_) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    Mix_Quit();
}

std::shared_ptr<soundCore::decoded> soundCore::decode(const std::string& path) {
    // Opened without blocking and checked first: a FIFO, a device or a huge (sparse) file never
    // reaches the decoder.
    std::string problem;
    const int fd = openCheckedFile(path, soundFileLimit, problem);
    if (fd < 0) return nullptr;
    std::FILE* stream = ::fdopen(fd, "rb");
    if (stream == nullptr) {
        ::close(fd);
        return nullptr;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || info.st_size == 0) {
        std::fclose(stream);
        return nullptr;
    }
    if (auto found = cache_.find(path); found != cache_.end()) {
        auto cached = found->second.lock();
        if (cached && cached->size == info.st_size && cached->modified == info.st_mtime) {
            std::fclose(stream);
            return cached;
        }
    }
    if (!opened_) {
        std::fclose(stream);
        return nullptr;
    }
    // The file is closed here: SDL_mixer 2.6 leaks it when it cannot decode it.
    SDL_RWops* file = SDL_RWFromFP(stream, SDL_TRUE);
    if (file == nullptr) {
        std::fclose(stream);
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 0);
    SDL_RWclose(file);
    if (chunk == nullptr || chunk->alen == 0) {
        if (chunk != nullptr) Mix_FreeChunk(chunk);
        return nullptr;
    }
    auto result = std::make_shared<decoded>();
    result->chunk = chunk;
    result->size = info.st_size;
    result->modified = info.st_mtime;
    cache_[path] = result;
    return result;
}

int soundCore::load(const std::string& path) {
    auto data = decode(path);
    if (!data) return -1;
    // Every music stays decoded for the whole run: the game has a handful, and one
    // decoded again on every return to its screen would churn the heap.
    if (std::find(keptMusic_.begin(), keptMusic_.end(), data) == keptMusic_.end()) keptMusic_.push_back(data);
    const int handle = nextHandle_++;
    sound entry;
    entry.data = std::move(data);
    sounds_.emplace(handle, entry);
    return handle;
}

void soundCore::play(int handle, soundMode mode, bool fromStart) {
    const auto found = sounds_.find(handle);
    if (found == sounds_.end()) return;
    sound& entry = found->second;
    if (entry.channel >= 0 && Mix_Playing(entry.channel) != 0 && Mix_GetChunk(entry.channel) == entry.data->chunk) {
        if (!fromStart) return;
        Mix_HaltChannel(entry.channel);
    }
    entry.looped = mode == soundMode::loop;
    entry.channel = Mix_PlayChannel(-1, entry.data->chunk, entry.looped ? -1 : 0);
    applyVolume(entry);
}

void soundCore::stop(int handle) {
    const auto found = sounds_.find(handle);
    if (found == sounds_.end() || found->second.channel < 0) return;
    if (Mix_GetChunk(found->second.channel) == found->second.data->chunk) Mix_HaltChannel(found->second.channel);
    found->second.channel = -1;
}

void soundCore::setVolume(int volume, int handle) {
    const auto found = sounds_.find(handle);
    if (found == sounds_.end()) return;
    found->second.volume = volume < 0 ? 0 : (volume > 255 ? 255 : volume);
    applyVolume(found->second);
}

void soundCore::applyVolume(const sound& entry) const {
    if (entry.channel < 0) return;
    const int level = entry.looped ? musicLevel_ : soundLevel_;
    Mix_Volume(entry.channel, entry.volume / 2 * level / 100);
}

void soundCore::playEffect(const std::string& path, int volume) {
    auto found = effects_.find(path);
    if (found == effects_.end()) {
        auto data = decode(path);
        if (!data && opened_) std::fprintf(stderr, "komorebi: %s cannot be played\n", path.c_str());
        found = effects_.emplace(path, std::move(data)).first;
    }
    if (!found->second || !opened_) return;
    int channel = 0;
    for (int each = 0; each < effectChannels; ++each) {
        if (Mix_Playing(each) == 0) {
            channel = each;
            break;
        }
        if (effectStarted_[each] < effectStarted_[channel]) channel = each;
    }
    effectVolume_[channel] = volume < 0 ? 0 : (volume > 255 ? 255 : volume);
    effectStarted_[channel] = ++effectsPlayed_;
    if (Mix_PlayChannel(channel, found->second->chunk, 0) == channel) applyEffectVolume(channel);
}

void soundCore::applyEffectVolume(int channel) const {
    Mix_Volume(channel, effectVolume_[channel] / 2 * soundLevel_ / 100);
}

void soundCore::setLevels(int musicPercent, int soundPercent) {
    musicLevel_ = musicPercent < 0 ? 0 : (musicPercent > 100 ? 100 : musicPercent);
    soundLevel_ = soundPercent < 0 ? 0 : (soundPercent > 100 ? 100 : soundPercent);
    for (const auto& [handle, entry] : sounds_) {
        // A channel since reused by another sound is not this one's to change.
        if (entry.channel >= 0 && opened_ && Mix_GetChunk(entry.channel) == entry.data->chunk) applyVolume(entry);
    }
    if (opened_) {
        for (int channel = 0; channel < effectChannels; ++channel) applyEffectVolume(channel);
    }
}

void soundCore::remove(int handle) {
    stop(handle);
    sounds_.erase(handle);
}

void soundCore::removeAll() {
    if (opened_) Mix_HaltChannel(-1);
    sounds_.clear();
}

}  // namespace komorebi
