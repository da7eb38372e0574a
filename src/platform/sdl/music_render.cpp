#include "platform/sdl/music_render.hpp"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <fluidsynth.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <type_traits>

#include "platform/safe_file.hpp"

namespace zarvo::platform {
namespace {

// Bump when anything below changes what a render sounds like: old cache files then miss.
constexpr std::uint64_t kRenderVersion = 2;

// FluidSynth's own gain, then ours: the title piece comes out near -18 dBFS RMS with either
// font (FluidR3's instruments are softer than TimGM6mb's), and the limiter keeps the accents
// under its ceiling instead of clipping. Once the whole piece is rendered, its own loudness
// sets the track's gain to -18 dBFS exactly.
constexpr double kSynthGain = 0.2;
constexpr float kMusicGain = 3.35f;
constexpr float kFullerFontGain = 4.36f;
constexpr float kCeiling = 0.84f;  // -1.5 dBFS
constexpr double kMusicRmsDb = -18;
constexpr float kMostLift = 4.0f;  // +12 dB: a piece of long silences is not blown up
constexpr float kReleasePerFrame = 1.0f / (0.08f * kMixRateHz);
constexpr std::size_t kEndFadeFrames = kMixRateHz / 10;
constexpr int kBlockFrames = 512;

// The header, then one checksum per second of frames, then the frames.
constexpr char kMagic[8] = {'Z', 'R', 'V', 'P', 'C', 'M', '2', '\n'};
struct CacheHeader {
    char magic[8];
    std::uint64_t key;
    std::uint64_t frames;
};
constexpr std::size_t kCacheBlockFrames = kMixRateHz;
// A worker that has not stopped within this is let go.
constexpr auto kMostCancelWait = std::chrono::seconds(3);

std::size_t CacheBlocks(std::size_t frames) {
    return (frames + kCacheBlockFrames - 1) / kCacheBlockFrames;
}

// Debian's FluidR3 (fluid-soundfont-gm) where installed: compared with TimGM6mb on both pieces
// its brass, strings and piano are fuller, with a real low end and a steady stereo image.
constexpr const char* kFullerSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
constexpr const char* kSmallSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";

bool IsFile(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::uint64_t Fnv(std::uint64_t h, const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

// FluidSynth is loaded only when a piece must be rendered: the cache serves every start after
// the first, and the library brings some seventy others (JACK, PulseAudio, GLib, ...), whose
// loading was a good part of the game's start-up.
struct Fluid {
    decltype(&new_fluid_settings) newSettings = nullptr;
    decltype(&delete_fluid_settings) deleteSettings = nullptr;
    decltype(&fluid_settings_setnum) setNum = nullptr;
    decltype(&fluid_settings_setint) setInt = nullptr;
    decltype(&fluid_settings_setstr) setStr = nullptr;
    decltype(&new_fluid_synth) newSynth = nullptr;
    decltype(&delete_fluid_synth) deleteSynth = nullptr;
    decltype(&fluid_synth_sfload) sfLoad = nullptr;
    decltype(&fluid_synth_write_float) writeFloat = nullptr;
    decltype(&new_fluid_player) newPlayer = nullptr;
    decltype(&delete_fluid_player) deletePlayer = nullptr;
    decltype(&fluid_player_add_mem) addMem = nullptr;
    decltype(&fluid_player_play) play = nullptr;
    decltype(&fluid_set_log_function) setLog = nullptr;
    void* library = nullptr;
};

// Null when the library or one of its functions cannot be had (said once).
const Fluid* LoadFluid() {
    static Fluid fluid;
    static const bool loaded = [] {
        void* library = dlopen(ZARVO_FLUIDSYNTH_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            std::fprintf(stderr, "zarvo: cannot load FluidSynth (%s); the music is silent\n", dlerror());
            return false;
        }
        bool all = true;
        const auto get = [&](auto& into, const char* name) {
            into = reinterpret_cast<std::remove_reference_t<decltype(into)>>(dlsym(library, name));
            all = all && into != nullptr;
        };
        get(fluid.newSettings, "new_fluid_settings");
        get(fluid.deleteSettings, "delete_fluid_settings");
        get(fluid.setNum, "fluid_settings_setnum");
        get(fluid.setInt, "fluid_settings_setint");
        get(fluid.setStr, "fluid_settings_setstr");
        get(fluid.newSynth, "new_fluid_synth");
        get(fluid.deleteSynth, "delete_fluid_synth");
        get(fluid.sfLoad, "fluid_synth_sfload");
        get(fluid.writeFloat, "fluid_synth_write_float");
        get(fluid.newPlayer, "new_fluid_player");
        get(fluid.deletePlayer, "delete_fluid_player");
        get(fluid.addMem, "fluid_player_add_mem");
        get(fluid.play, "fluid_player_play");
        get(fluid.setLog, "fluid_set_log_function");
        if (!all) {
            std::fprintf(stderr, "zarvo: %s lacks functions the game uses; the music is silent\n",
                         ZARVO_FLUIDSYNTH_LIBRARY);
            return false;
        }
        fluid.library = library;
        return true;
    }();
    return loaded ? &fluid : nullptr;
}

// FluidSynth loads a sound font in OpenMP loops; a team of one thread per core then spins on
// for a while after each load, a good part of a second of CPU for nothing. One thread will do.
void KeepSynthesiserOnOneThread(void* library) {
    if (std::getenv("OMP_NUM_THREADS") != nullptr) return;
    using SetThreads = void (*)(int);
    // Looked for among the library's own dependencies, where its OpenMP runtime is.
    if (auto set = reinterpret_cast<SetThreads>(dlsym(library, "omp_set_num_threads"))) set(1);
}

// FluidSynth speaks for every voice it cannot find (a score of huge chords gave tens of
// thousands of lines): the player hears of a problem once, in our words, and of nothing else.
std::atomic<bool> synthesiserTold{false};
void SynthesiserLog(int level, const char* message, void*) {
    if (level > FLUID_WARN || synthesiserTold.exchange(true)) return;
    std::fprintf(stderr,
                 "zarvo: the MIDI synthesiser has trouble with the music (%s); further reports left out\n",
                 message != nullptr ? message : "");
}

struct Synth {
    const Fluid& f;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    ~Synth() {
        if (player != nullptr) f.deletePlayer(player);
        if (synth != nullptr) f.deleteSynth(synth);
        if (settings != nullptr) f.deleteSettings(settings);
    }
};

class Limiter {
  public:
    // Scales the frame down just enough to stay under the ceiling, then recovers smoothly.
    void Run(float& left, float& right) {
        const float peak = std::max(std::abs(left), std::abs(right));
        const float wanted = peak > kCeiling ? kCeiling / peak : 1.0f;
        gain_ = wanted < gain_ ? wanted : gain_ + (1.0f - gain_) * kReleasePerFrame;
        left *= gain_;
        right *= gain_;
    }

  private:
    float gain_ = 1;
};

std::int16_t ToSample(float v) {
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

std::string FindSoundFont() {
    if (const char* list = std::getenv("SDL_SOUNDFONTS"); list != nullptr && *list != '\0') {
        std::string all(list);
        std::size_t at = 0;
        while (at <= all.size()) {
            const std::size_t end = std::min(all.find_first_of(":;", at), all.size());
            const std::string one = all.substr(at, end - at);
            if (IsFile(one)) return one;
            at = end + 1;
        }
    }
    // FluidR3 is a 150 MB load, but only for the first render of each piece: the cache keeps
    // the result.
    if (IsFile(kFullerSoundFont)) return kFullerSoundFont;
    if (IsFile(kSmallSoundFont)) return kSmallSoundFont;
    if (IsFile(kDefaultSoundFont)) return kDefaultSoundFont;
    return {};
}

std::uint64_t RenderKey(std::span<const std::uint8_t> midi, const std::string& soundFont) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    h = Fnv(h, midi.data(), midi.size());
    h = Fnv(h, soundFont.data(), soundFont.size());
    struct stat info {};
    if (stat(soundFont.c_str(), &info) == 0) {
        const std::int64_t facts[] = {static_cast<std::int64_t>(info.st_size),
                                      static_cast<std::int64_t>(info.st_mtim.tv_sec),
                                      static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
        h = Fnv(h, facts, sizeof facts);
    }
    const std::uint64_t settings[] = {kRenderVersion, kMixRateHz, kRenderTailMs};
    return Fnv(h, settings, sizeof settings);
}

std::size_t RenderedFrames(std::uint32_t lengthMs) {
    return (static_cast<std::size_t>(lengthMs) + kRenderTailMs) * kMixRateHz / 1000;
}

// ---- cache ----

std::string PcmCache::DefaultFolder() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] == '/')
        return std::string(xdg) + "/zarvo";
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        return std::string(home) + "/.cache/zarvo";
    return {};
}

std::string PcmCache::PathFor(const std::string& name, std::uint64_t key) const {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
    return folder_ + "/" + name + "-" + hex + ".pcm";
}

bool PcmCache::Usable() const {
    if (folder_.empty()) return false;
    if (PrivateFolder(folder_)) return true;
    static std::atomic<bool> told{false};
    if (!told.exchange(true)) {
        std::fprintf(stderr,
                     "zarvo: the music cache %s is not a folder of yours that only you can write to; "
                     "the music is rendered at each start instead\n",
                     folder_.c_str());
    }
    return false;
}

bool PcmCache::LoadInto(const std::string& name, std::uint64_t key, PcmTrack& track,
                        const std::atomic<bool>* cancel) const {
    struct stat folder {};
    if (folder_.empty() || stat(folder_.c_str(), &folder) != 0 || !Usable()) return false;
    const std::string path = PathFor(name, key);
    // Not blocking: a pipe in the file's place must not hold the worker, nor the game's exit.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    CacheHeader header{};
    struct stat info {};
    const std::size_t frames = track.Frames();
    std::vector<std::uint64_t> sums(CacheBlocks(frames));
    const auto readAll = [fd](void* into, std::size_t size) {
        auto* at = static_cast<char*>(into);
        std::size_t got = 0;
        while (got < size) {
            const ssize_t r = read(fd, at + got, size - got);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return false;
            got += static_cast<std::size_t>(r);
        }
        return true;
    };
    const std::size_t sumBytes = sums.size() * sizeof(std::uint64_t);
    const bool fits = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                      static_cast<std::size_t>(info.st_size) == sizeof header + sumBytes + frames * 4 &&
                      readAll(&header, sizeof header) &&
                      std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 && header.key == key &&
                      header.frames == frames && readAll(sums.data(), sumBytes);
    bool whole = fits;
    if (fits) {
        // A second of music at a time, so that playback can begin with the first; each is
        // published only once its checksum holds, so damaged samples are never heard.
        auto* at = reinterpret_cast<char*>(track.samples.data());
        for (std::size_t done = 0, block = 0; done < frames; ++block) {
            if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
                close(fd);
                return false;
            }
            const std::size_t n = std::min(frames - done, kCacheBlockFrames);
            if (!readAll(at + done * 4, n * 4) ||
                Fnv(0xcbf29ce484222325ull, at + done * 4, n * 4) != sums[block]) {
                whole = false;
                break;
            }
            done += n;
            track.ready.store(done, std::memory_order_release);
        }
        // Damaged or cut short under us: rendered again, and stored anew.
        if (!whole) unlink(path.c_str());
    }
    close(fd);
    return whole;
}

bool PcmCache::Store(const std::string& name, std::uint64_t key, const PcmTrack& track) const {
    if (folder_.empty()) return false;
    // The folder and its parent (a fresh home may have no ~/.cache yet).
    const std::size_t slash = folder_.find_last_of('/');
    if (slash != std::string::npos && slash > 0) mkdir(folder_.substr(0, slash).c_str(), 0700);
    mkdir(folder_.c_str(), 0700);
    if (!Usable()) return false;
    const std::string path = PathFor(name, key);
    CacheHeader header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.key = key;
    header.frames = track.Frames();
    std::vector<std::uint64_t> sums(CacheBlocks(track.Frames()));
    const auto* samples = reinterpret_cast<const std::uint8_t*>(track.samples.data());
    const std::size_t bytes = track.Frames() * 4;
    for (std::size_t block = 0; block < sums.size(); ++block) {
        const std::size_t from = block * kCacheBlockFrames * 4;
        sums[block] =
            Fnv(0xcbf29ce484222325ull, samples + from, std::min(bytes - from, kCacheBlockFrames * 4));
    }
    FileWrite how;
    how.mode = 0600;
    const int error = WriteFileAtomically(
        path,
        {{reinterpret_cast<const std::uint8_t*>(&header), sizeof header},
         {reinterpret_cast<const std::uint8_t*>(sums.data()), sums.size() * sizeof sums[0]},
         {samples, bytes}},
        how);
    if (error != 0) return false;
    // Renders of this piece from an older file or font are of no more use.
    if (DIR* dir = opendir(folder_.c_str())) {
        const std::string prefix = name + "-";
        const std::string keep = path.substr(folder_.size() + 1);
        while (dirent* e = readdir(dir)) {
            const std::string file = e->d_name;
            if (file != keep && file.starts_with(prefix) && file.ends_with(".pcm"))
                unlink((folder_ + "/" + file).c_str());
        }
        closedir(dir);
    }
    return true;
}

// ---- rendering ----

bool RenderMidi(std::span<const std::uint8_t> midi, const std::string& soundFont, PcmTrack& track,
                const std::atomic<bool>& cancel) {
    const Fluid* loaded = LoadFluid();
    if (loaded == nullptr) return false;
    const Fluid& f = *loaded;
    KeepSynthesiserOnOneThread(f.library);
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
        f.setLog(level, SynthesiserLog, nullptr);
    }
    Synth s{f};
    s.settings = f.newSettings();
    if (s.settings == nullptr) return false;
    f.setNum(s.settings, "synth.sample-rate", kMixRateHz);
    f.setNum(s.settings, "synth.gain", kSynthGain);
    f.setInt(s.settings, "synth.cpu-cores", 1);
    f.setInt(s.settings, "synth.threadsafe-api", 0);
    f.setInt(s.settings, "synth.lock-memory", 0);
    // Driven by the samples we ask for, not by the wall clock.
    f.setStr(s.settings, "player.timing-source", "sample");
    s.synth = f.newSynth(s.settings);
    if (s.synth == nullptr || f.sfLoad(s.synth, soundFont.c_str(), 1) == FLUID_FAILED) return false;
    s.player = f.newPlayer(s.synth);
    if (s.player == nullptr || f.addMem(s.player, midi.data(), midi.size()) != FLUID_OK ||
        f.play(s.player) != FLUID_OK) {
        return false;
    }
    const std::size_t total = track.Frames();
    const std::size_t published = track.ready.load(std::memory_order_acquire);
    std::int16_t* out = track.samples.data();
    float left[kBlockFrames], right[kBlockFrames];
    Limiter limiter;
    const bool fuller = std::string_view(soundFont).ends_with("/FluidR3_GM.sf2");
    const float musicGain = fuller ? kFullerFontGain : kMusicGain;
    double sum = 0;
    int peak = 1;
    // Frames read from a cache file are at their final level: the rest is rendered to match,
    // by the ratio of the two over what they share.
    double keptSum = 0, renderedSum = 0;
    float match = 1;
    bool matched = published == 0;
    for (std::size_t done = 0; done < total;) {
        if (cancel.load(std::memory_order_relaxed)) return false;
        const int n = static_cast<int>(std::min<std::size_t>(kBlockFrames, total - done));
        if (f.writeFloat(s.synth, n, left, 0, 1, right, 0, 1) != FLUID_OK) return false;
        for (int i = 0; i < n; ++i) {
            float l = left[i] * musicGain, r = right[i] * musicGain;
            limiter.Run(l, r);
            // The tail fades out, so the track ends in silence whatever still rings.
            const std::size_t frame = done + static_cast<std::size_t>(i);
            if (const std::size_t left_ = total - frame; left_ < kEndFadeFrames) {
                const float fade = static_cast<float>(left_) / kEndFadeFrames;
                l *= fade;
                r *= fade;
            }
            if (frame < published) {  // playing already
                renderedSum += l * l + r * r;
                const float kl = out[2 * frame] / 32767.0f, kr = out[2 * frame + 1] / 32767.0f;
                keptSum += kl * kl + kr * kr;
                continue;
            }
            if (!matched) {
                match = renderedSum > 0 ? static_cast<float>(std::sqrt(keptSum / renderedSum)) : 1.0f;
                matched = true;
            }
            out[2 * frame] = ToSample(l * match);
            out[2 * frame + 1] = ToSample(r * match);
            for (std::size_t c = 0; c < 2; ++c) {
                const double v = out[2 * frame + c];
                sum += v * v;
                peak = std::max(peak, std::abs(static_cast<int>(out[2 * frame + c])));
            }
        }
        done += static_cast<std::size_t>(n);
        if (done > published) track.ready.store(done, std::memory_order_release);
    }
    // The piece as a whole to -18 dBFS, its loudest accent still under the ceiling.
    const double rms = std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, 2 * total))) / 32767;
    if (published == 0 && rms > 0) {
        const double wanted = std::pow(10.0, kMusicRmsDb / 20) / rms;
        const double room = kCeiling * 32767 / peak;
        track.gain.store(static_cast<float>(std::min({wanted, room, static_cast<double>(kMostLift)})),
                         std::memory_order_relaxed);
    }
    return true;
}

std::shared_ptr<PcmTrack> MusicRenderer::Start(std::vector<std::uint8_t> midi, std::uint32_t lengthMs,
                                               const std::string& soundFont, const PcmCache& cache,
                                               const std::string& name, std::uint64_t key) {
    Cancel();
    if (soundFont.empty()) return nullptr;
    auto track = std::make_shared<PcmTrack>(RenderedFrames(lengthMs));
    work_ = std::make_shared<Work>();
    worker_ = std::thread([work = work_, midi = std::move(midi), soundFont, cache, name, key, track] {
        struct Ended {
            Work& work;
            ~Ended() {
                std::lock_guard<std::mutex> hold(work.lock);
                work.done = true;
                work.ended.notify_all();
            }
        } ended{*work};
        // What killed writes left in the cache, once a run, off the game's thread.
        static std::once_flag cleaned;
        std::call_once(cleaned, [&] { RemoveStaleTemporaries(cache.Folder()); });
        // At the normal priority: on a busy machine a lowered one fell behind playback and the
        // music stuttered. The game's own thread sleeps most of the time and still comes first.
        if (cache.LoadInto(name, key, *track, &work->cancel)) return;
        if (work->cancel) return;
        const auto start = std::chrono::steady_clock::now();
        if (!RenderMidi(midi, soundFont, *track, work->cancel)) {
            if (!work->cancel)
                std::fprintf(stderr, "zarvo: FluidSynth cannot play %s with %s; the music is silent\n",
                             name.c_str(), soundFont.c_str());
            // What is missing plays as silence, so the piece still ends and loops on time.
            track->ready.store(track->Frames(), std::memory_order_release);
            return;
        }
        work->renderMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // Kept at its final level: the next start reads it at gain 1.
        PcmTrack level(track->Frames());
        const float gain = track->gain.load(std::memory_order_relaxed);
        for (std::size_t i = 0; i < level.samples.size(); ++i)
            level.samples[i] = ToSample(static_cast<float>(track->samples[i]) * gain / 32767.0f);
        cache.Store(name, key, level);
    });
    return track;
}

void MusicRenderer::Cancel() {
    if (!worker_.joinable()) return;
    work_->cancel = true;
    bool ended = false;
    {
        std::unique_lock<std::mutex> hold(work_->lock);
        ended = work_->ended.wait_for(hold, kMostCancelWait, [this] { return work_->done; });
    }
    if (ended) {
        worker_.join();
        return;
    }
    // Stuck in a read the file system does not answer: it holds its own share of the work and
    // the track, and ends with the process.
    std::fprintf(stderr, "zarvo: the music's worker does not answer; leaving it\n");
    worker_.detach();
}

void MusicRenderer::Wait() {
    if (worker_.joinable()) worker_.join();
}

std::optional<double> MusicRenderer::LastRenderMs() const {
    const double ms = work_ ? work_->renderMs.load() : -1;
    return ms >= 0 ? std::optional<double>(ms) : std::nullopt;
}

}  // namespace zarvo::platform
