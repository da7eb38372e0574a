// MIDI music rendered once to PCM by FluidSynth, in a worker thread, and kept in a cache
// folder: playing it is then a copy, where a live synthesiser costs a tenth of a core for as
// long as the title is open.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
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
// empty folder keeps nothing, and so does a folder that is not the player's own or that others
// can write to (said once on stderr): what they plant there is neither played nor written
// through.
class PcmCache {
  public:
    explicit PcmCache(std::string folder) : folder_(std::move(folder)) {}
    // $XDG_CACHE_HOME/zarvo, else ~/.cache/zarvo; empty when neither can be told.
    static std::string DefaultFolder();

    // Reads the piece stored under `name` with this key into `track`, publishing each second
    // of frames once its checksum holds. False when there is none of that key and length
    // (nothing published), or when its samples turn out damaged: the file is then removed,
    // and what was published before the damage stays good.
    bool LoadInto(const std::string& name, std::uint64_t key, PcmTrack& track,
                  const std::atomic<bool>* cancel = nullptr) const;
    // Writes atomically (a temporary file created exclusively, renamed over), and removes the
    // name's older renders.
    bool Store(const std::string& name, std::uint64_t key, const PcmTrack& track) const;
    const std::string& Folder() const { return folder_; }
    // The file a piece is kept in.
    std::string PathFor(const std::string& name, std::uint64_t key) const;

  private:
    bool Usable() const;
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
    // Stops the worker and waits for it, a few seconds at most: a worker stuck in the file
    // system is let go rather than keep the game (and its exit) waiting.
    void Cancel();
    // Waits for the worker to finish its piece (tests, measurements).
    void Wait();
    // Milliseconds the last complete render took, loading the sound font included.
    std::optional<double> LastRenderMs() const;

  private:
    // What the worker shares with the renderer; the worker keeps it alive if it is let go.
    struct Work {
        std::atomic<bool> cancel{false};
        std::atomic<double> renderMs{-1};
        std::mutex lock;
        std::condition_variable ended;
        bool done = false;
    };
    std::thread worker_;
    std::shared_ptr<Work> work_;
};

// Renders a whole piece in this thread (the worker's body; also for measuring), and sets the
// track's gain to bring it to -18 dBFS. Frames the track already publishes (from a cache file
// found damaged further on) are left as they are.
bool RenderMidi(std::span<const std::uint8_t> midi, const std::string& soundFont, PcmTrack& track,
                const std::atomic<bool>& cancel);

// Frames a piece of `lengthMs` renders to, tail included.
std::size_t RenderedFrames(std::uint32_t lengthMs);

}  // namespace zarvo::platform
