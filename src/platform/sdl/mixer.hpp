// The game's own mix: the background music and the effects, 44.1 kHz stereo 16-bit. Every
// start that cuts in, every stop and every change of level is a short ramp, so nothing clicks.
// No SDL here: the audio device calls Mix from its thread with the mixer locked.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace zarvo::platform {

inline constexpr int kMixRateHz = 44100;
// Suspend, stop, a cut-in and a change of level fade over this long, at any level.
inline constexpr std::size_t kFadeFrames = kMixRateHz * 40 / 1000;
// An effect over the music: the music steps back by 12 dB, and the effect waits until it has,
// so that the two together stay under the limiter.
inline constexpr float kDuckGain = 0.25f;
inline constexpr std::size_t kDuckFrames = kMixRateHz * 10 / 1000;
// After this long without a sound, or muted, the device may close: longer than the race's
// 1.5 s "Ready!" pause, so that the start sound never waits for a device to open.
inline constexpr std::size_t kIdleCloseFrames = kMixRateHz * 3;

// Storage that starts as zeros without being written: a piece's 15 MB come from calloc, which
// takes fresh pages that are zero already, so making a track costs no time before the first
// frame and its pages are touched by whoever fills them (the renderer's worker).
template <class T>
struct ZeroedStorage {
    using value_type = T;
    ZeroedStorage() = default;
    template <class U>
    ZeroedStorage(const ZeroedStorage<U>&) noexcept {}
    T* allocate(std::size_t n) {
        void* p = std::calloc(n, sizeof(T));
        if (p == nullptr) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }
    // Value initialisation is the zero calloc gave; anything else is constructed as usual.
    // Only a fresh allocation is zero: a vector of this shrunk and grown again in place would
    // keep what it held, so tracks are made at their size and never resized.
    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const ZeroedStorage&, const ZeroedStorage&) { return true; }
};
using Samples = std::vector<std::int16_t, ZeroedStorage<std::int16_t>>;

// Interleaved stereo samples. A piece being rendered fills in while it plays: the renderer
// writes samples first and then publishes how many frames are ready.
struct PcmTrack {
    explicit PcmTrack(std::size_t frames) : samples(frames * 2) {}
    explicit PcmTrack(Samples all) : samples(std::move(all)) { ready = Frames(); }
    explicit PcmTrack(const std::vector<std::int16_t>& all) : samples(all.begin(), all.end()) {
        ready = Frames();
    }
    std::size_t Frames() const { return samples.size() / 2; }
    Samples samples;
    std::atomic<std::size_t> ready{0};
    // How loud the samples are played. A render sets it once it has heard the whole piece; the
    // mixer follows a change over about a second.
    std::atomic<float> gain{1};
};

// The level as a gain: a square law, so that the steps of 0..100 sound even.
float LevelGain(int percent);

class Mixer {
  public:
    // Music: one piece at a time; a piece started while another sounds fades the other out.
    void StartMusic(std::shared_ptr<const PcmTrack> track);  // from its beginning
    void PauseMusic();                                       // fades out, keeps the position
    void ResumeMusic();                                      // fades in from the kept position
    void StopMusic();                                        // fades out and lets the piece go
    std::size_t MusicFrame() const;                          // where the current piece is
    bool MusicPaused() const;

    // Effects: starting one fades out the one sounding, and fades in over it.
    void StartEffect(std::shared_ptr<const PcmTrack> track, bool loop);
    void StopEffect();
    bool EffectSounding() const;

    // 0..100, ramped over kFadeFrames whatever the step.
    void SetLevel(int percent);
    // Ends the ramp at once, for when no device runs the mix.
    void SettleLevel() { master_ = masterTarget_; }
    // The level is 0 and the ramp to it is over.
    bool Muted() const { return masterTarget_ == 0 && master_ == 0; }

    // True when nothing is heard and nothing will be until the next call: nothing sounds, or
    // the level is 0.
    bool Silent() const;
    // How long the output has been silent, counted by Mix.
    std::size_t SilentFrames() const { return silentFrames_; }
    // The device can close: silent for kIdleCloseFrames, and no paused piece waits to go on
    // (between a race card and its race's end), unless muted, when nothing is to be heard.
    bool MayClose() const;

    // Fills `frames` stereo frames. Runs in the audio thread; never allocates or frees.
    void Mix(std::int16_t* out, std::size_t frames);

    // Lets go of the tracks of voices that have finished. Mix never frees memory, so the
    // caller does it here, outside the audio thread; every other call does it too.
    void ReleaseFinished();

  private:
    enum class Role : std::uint8_t { None, Music, Effect };
    enum class AtSilence : std::uint8_t { Continue, Hold, Drop };
    struct Voice {
        std::shared_ptr<const PcmTrack> track;
        Role role = Role::None;
        bool current = false;  // the piece or effect the game last started; the others fade out
        bool loop = false;
        bool held = false;      // paused at its position
        bool finished = false;  // waits for ReleaseFinished
        std::size_t delay = 0;  // frames of silence before the first sample
        float trackGain = 1;    // following the track's own gain
        std::size_t frame = 0;
        float gain = 1;
        float target = 1;
        AtSilence atSilence = AtSilence::Continue;
        bool Sounding() const { return role != Role::None && !finished && !held; }
    };
    static constexpr std::size_t kVoices = 6;
    static constexpr std::size_t kBlockFrames = 256;

    Voice* Current(Role role);
    const Voice* Current(Role role) const;
    void FadeOutCurrent(Role role, AtSilence then);
    Voice& FreeVoice();
    void MixVoice(Voice& v, float* acc, const float* duck, std::size_t frames);

    std::array<Voice, kVoices> voices_{};
    float master_ = 1;
    float masterTarget_ = 1;
    float masterStep_ = 1.0f / static_cast<float>(kFadeFrames);
    float duck_ = 1;
    float limit_ = 1;
    std::size_t silentFrames_ = 0;
};

}  // namespace zarvo::platform
