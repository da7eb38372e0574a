// MIDI music rendered once to PCM by FluidSynth, in a worker thread, and kept in a cache
// folder: playing it is then a copy, where a live synthesiser costs a tenth of a core for as
// long as the title is open.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/mixer.hpp"

namespace zarvo::platform {

// The synthesiser's release tail after the last note; the game starts the piece again within
// a second of its end, so a longer tail would never be heard.
inline constexpr std::uint32_t kRenderTailMs = 1200;

// The General MIDI sound font to render with: $SDL_SOUNDFONTS when set (the first of its
// list that exists), else Debian's FluidR3, else its small TimGM6mb, else the system default.
// Empty when none.
std::string FindSoundFont();

// The key of a rendered piece: the file's bytes, the sound font (path, size, modification
// time) and the renderer's own settings. Any change renders the piece again.
std::uint64_t RenderKey(std::span<const std::uint8_t> midi, const std::string& soundFont);

// Rendered pieces on disk, one file per piece name, in `folder` (created when missing). An
// empty folder keeps nothing.
class PcmCache {
  public:
    explicit PcmCache(std::string folder) : folder_(std::move(folder)) {}
    // $XDG_CACHE_HOME/zarvo, else ~/.cache/zarvo; empty when neither can be told.
    static std::string DefaultFolder();

    // Reads the piece stored under `name` with this key into `track`, publishing frames as
    // they arrive; false (and nothing published) when there is none of that key and length.
    bool LoadInto(const std::string& name, std::uint64_t key, PcmTrack& track) const;
    // Writes atomically (a temporary file renamed over), and removes the name's older renders.
    bool Store(const std::string& name, std::uint64_t key, const PcmTrack& track) const;
    const std::string& Folder() const { return folder_; }

  private:
    std::string PathFor(const std::string& name, std::uint64_t key) const;
    std::string folder_;
};

// Prepares one piece at a time. Start hands back the track at once; the worker fills it from
// the cache, or renders it several times faster than it plays and then stores it. Either way
// the game's thread waits for neither the disk nor the synthesiser.
class MusicRenderer {
  public:
    MusicRenderer() = default;
    ~MusicRenderer() { Cancel(); }
    MusicRenderer(const MusicRenderer&) = delete;
    MusicRenderer& operator=(const MusicRenderer&) = delete;

    // `lengthMs` is the piece's own length; the track holds it plus the release tail.
    // Null when the synthesiser cannot start (no sound font).
    std::shared_ptr<PcmTrack> Start(std::vector<std::uint8_t> midi, std::uint32_t lengthMs,
                                    const std::string& soundFont, const PcmCache& cache,
                                    const std::string& name, std::uint64_t key);
    // Stops the worker and waits for it.
    void Cancel();
    // Waits for the worker to finish its piece (tests, measurements).
    void Wait();
    // Milliseconds the last complete render took, loading the sound font included.
    std::optional<double> LastRenderMs() const;

  private:
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::atomic<double> lastRenderMs_{-1};
};

// Renders a whole piece in this thread (the worker's body; also for measuring), and sets the
// track's gain to bring it to -18 dBFS.
bool RenderMidi(std::span<const std::uint8_t> midi, const std::string& soundFont, PcmTrack& track,
                const std::atomic<bool>& cancel);

// Frames a piece of `lengthMs` renders to, tail included.
std::size_t RenderedFrames(std::uint32_t lengthMs);

}  // namespace zarvo::platform
