// Music and effects on an SDL audio device fed by our own mixer: the music rendered to PCM
// once (FluidSynth, in a worker, cached on disk), the effects decoded from their wave files.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "platform/sdl/mixer.hpp"
#include "platform/sdl/music_render.hpp"

namespace zarvo::platform {

// The sound device, opened when first needed. Without one (no sound card, a broken set-up)
// every player turns into a silent no-op. After three seconds of silence, or muted, the device
// is closed, so that its thread stops waking, and opened again for the next sound (never
// between a race card and its race: the paused piece keeps it open).
class AudioOutput {
  public:
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool Ready();
    // Runs `f(mixer)` with the audio thread kept out.
    template <class F>
    auto WithMixer(F&& f) {
        Lock lock(*this);
        return f(mixer_);
    }
    // Before something starts to sound: the device runs again if it was closed for silence.
    void Wake();
    // The main loop's share: handles the audio thread's "silent for a while" event, and shuts
    // the audio subsystem down once no device could be opened (its device-polling thread would
    // otherwise wake ten times a second for nothing). True when `eventType` was ours.
    bool Housekeeping(std::uint32_t eventType);
    // Lets what sounds finish, for at most `maxMs`.
    void Drain(std::uint32_t maxMs);
    void SetLevel(int percent);
    // A file problem is told once per file, however often the game asks for it.
    void ReportOnce(const std::string& path, const std::string& what);
    const std::string& SoundFont() const { return soundFont_; }
    const PcmCache& Cache() const { return cache_; }
    MusicRenderer& Renderer() { return renderer_; }

  private:
    struct Lock {
        explicit Lock(AudioOutput& a) : device(a.device_) {
            if (device != 0) SDL_LockAudioDevice(device);
        }
        ~Lock() {
            if (device != 0) SDL_UnlockAudioDevice(device);
        }
        SDL_AudioDeviceID device;
    };
    static void Callback(void* self, Uint8* stream, int bytes);
    bool OpenDevice();
    void CloseDevice();

    bool tried_ = false;
    bool ok_ = false;
    bool subsystemHeld_ = false;
    bool quitSubsystem_ = false;
    bool closeWhenIdle_ = true;
    SDL_AudioDeviceID device_ = 0;
    std::uint32_t idleEvent_ = 0;
    bool idleReported_ = false;  // touched by the audio thread under the device lock
    Mixer mixer_;
    std::string soundFont_;
    PcmCache cache_;
    MusicRenderer renderer_;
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
    MusicMode Mode() override;

  private:
    std::shared_ptr<PcmTrack> Prepare(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                      std::size_t& lengthFrames);

    AudioOutput& audio_;
    // The piece last opened, kept after Close: the game loops a piece by reopening it.
    std::string path_;
    std::vector<std::uint8_t> file_;
    std::shared_ptr<PcmTrack> track_;
    std::size_t lengthFrames_ = 0;  // the piece's own end; the track's tail rings on after it
    // The device's state since Open.
    bool open_ = false;
    bool started_ = false;
    bool playing_ = false;
    bool ended_ = false;
};

class SdlWavePlayer final : public WavePlayer {
  public:
    explicit SdlWavePlayer(AudioOutput& audio) : audio_(audio) {}
    SdlWavePlayer(const SdlWavePlayer&) = delete;
    SdlWavePlayer& operator=(const SdlWavePlayer&) = delete;

    void Play(const std::string& path, bool loop, bool fallback) override;
    void Halt();

  private:
    struct Loaded {
        std::int64_t size = -1;
        std::int64_t mtimeNs = 0;
        std::shared_ptr<PcmTrack> track;
    };
    std::shared_ptr<PcmTrack> Load(const std::string& path);

    AudioOutput& audio_;
    std::map<std::string, Loaded> loaded_;  // the four effects, decoded once
    std::shared_ptr<PcmTrack> chime_;
    bool chimeTried_ = false;
};

// A wave file (any rate, 8/16/32-bit, mono or stereo) as the mixer's frames; null when the
// bytes are not one SDL can read.
std::shared_ptr<PcmTrack> DecodeWave(const std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace zarvo::platform
