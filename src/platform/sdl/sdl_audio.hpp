// Music and effects on SDL2_mixer: MIDI through FluidSynth, waves on one mixer channel.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "platform/sdl/play_clock.hpp"

struct _Mix_Music;
struct Mix_Chunk;

namespace zarvo::platform {

// The sound device, opened when first needed. Without one (no sound card, a broken set-up)
// every player turns into a silent no-op: SDL_mixer's later errors would only mislead.
class AudioOutput {
public:
    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool Ready();
    bool MidiAvailable() { return Ready() && midi_; }
    bool IsOpen() const { return ok_; }
    // A file problem is told once per file, however often the game asks for it.
    void ReportOnce(const std::string& path, const std::string& what);

private:
    static void SynthesiserLog(int level, const char* message, void* self);

    bool tried_ = false;
    bool ok_ = false;
    bool midi_ = false;
    bool subsystemHeld_ = false;
    bool synthesiserLogOurs_ = false;
    std::atomic<bool> synthesiserTold_{false};  // set from the mixing thread
    std::set<std::string> reported_;
};

class SdlMusicDevice final : public MusicDevice {
public:
    explicit SdlMusicDevice(AudioOutput& audio) : audio_(audio) {}
    ~SdlMusicDevice() override;
    SdlMusicDevice(const SdlMusicDevice&) = delete;
    SdlMusicDevice& operator=(const SdlMusicDevice&) = delete;

    bool Open(const std::string& path) override;
    void Play() override;
    void Stop() override;
    void Close() override;
    int Mode() override;

private:
    bool ReachedEnd();
    void Unload();

    AudioOutput& audio_;
    // The piece loaded; one that has played to its end is kept after Close for the loop.
    std::string path_;
    std::vector<std::uint8_t> file_;  // the mixer may read the piece from here while it plays
    _Mix_Music* music_ = nullptr;
    std::optional<std::uint64_t> lengthMs_;  // none: trust the mixer to say when it is over
    // The device's state since Open.
    bool open_ = false;
    PlayClock clock_;
    bool started_ = false;
    bool playing_ = false;
    bool ended_ = false;
};

class SdlWavePlayer final : public WavePlayer {
public:
    explicit SdlWavePlayer(AudioOutput& audio) : audio_(audio) {}
    ~SdlWavePlayer() override;
    SdlWavePlayer(const SdlWavePlayer&) = delete;
    SdlWavePlayer& operator=(const SdlWavePlayer&) = delete;

    void Play(const std::string& path, bool loop, bool fallback) override;
    void Halt();

private:
    Mix_Chunk* Load(const std::string& path);

    AudioOutput& audio_;
    Mix_Chunk* current_ = nullptr;  // the last effect loaded from a file
    Mix_Chunk* chime_ = nullptr;
    bool chimeTried_ = false;
};

}  // namespace zarvo::platform
