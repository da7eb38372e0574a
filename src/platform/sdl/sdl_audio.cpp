#include "platform/sdl/sdl_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/midi_length.hpp"
#include "platform/read_file.hpp"
#include "platform/sdl/chime.hpp"

namespace zarvo::platform {
namespace {

constexpr int kEffectChannel = 0;
// Our effects are a few seconds long; anything far larger is not one of them.
constexpr std::size_t kMaxSoundBytes = 64 * 1024 * 1024;

bool IsMidi(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "MThd", 4) == 0;
}

// Debian's small General MIDI font: a 6 MB load where a larger system default costs 150 MB and
// a noticeable pause.
constexpr const char* kPreferredSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

void ChooseSoundFont() {
    if (std::getenv("SDL_SOUNDFONTS") != nullptr) return;  // the player has chosen one
    struct stat info {};
    if (stat(kPreferredSoundFont, &info) == 0) Mix_SetSoundFonts(kPreferredSoundFont);
}

// FluidSynth loads a sound font in OpenMP loops; a team of one thread per core then spins on
// for a while after each load, a good part of a second of CPU for nothing. One thread will do.
void KeepSynthesiserOnOneThread() {
    if (std::getenv("OMP_NUM_THREADS") != nullptr) return;
    using SetThreads = void (*)(int);
    if (auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"))) set(1);
}

// FluidSynth's own log, reached through SDL_mixer's use of it (no header of ours needs it).
using SynthLogFunction = void (*)(int level, const char* message, void* data);
using SetSynthLog = SynthLogFunction (*)(int level, SynthLogFunction function, void* data);
constexpr int kSynthLogLevels = 5;  // panic, error, warning, information, debugging
constexpr int kSynthLogWarning = 2;

SetSynthLog FindSetSynthLog() { return reinterpret_cast<SetSynthLog>(dlsym(RTLD_DEFAULT, "fluid_set_log_function")); }

// ALSA explains a missing sound card in a dozen lines of its own on stderr; the player gets our
// one line instead.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

AudioOutput::~AudioOutput() {
    if (ok_) {
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (synthesiserLogOurs_) {
        if (SetSynthLog set = FindSetSynthLog()) {
            for (int level = 0; level < kSynthLogLevels; ++level) set(level, nullptr, nullptr);
        }
    }
    if (subsystemHeld_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::Ready() {
    if (tried_) return ok_;
    tried_ = true;
    int initialised = 0;
    {
        QuietStderr quiet;
        initialised = SDL_InitSubSystem(SDL_INIT_AUDIO);
    }
    if (initialised != 0) {
        std::fprintf(stderr, "zarvo: no sound (%s); playing in silence\n", SDL_GetError());
        return false;
    }
    subsystemHeld_ = true;
    KeepSynthesiserOnOneThread();
    // A score of huge chords made FluidSynth print a line for every voice it could not find,
    // tens of thousands of them: its log comes here, and the player hears of it once.
    if (SetSynthLog set = FindSetSynthLog()) {
        for (int level = 0; level < kSynthLogLevels; ++level) set(level, SynthesiserLog, this);
        synthesiserLogOurs_ = true;
    }
    ChooseSoundFont();
    Mix_Init(MIX_INIT_MID);  // FluidSynth may be missing; the decoder check below tells
    int opened = 0;
    {
        QuietStderr quiet;
        opened = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024);
    }
    if (opened != 0) {
        std::fprintf(stderr, "zarvo: no sound device (%s); playing in silence\n", Mix_GetError());
        Mix_Quit();
        // The audio subsystem stays up until exit: quitting it now would wait up to 100 ms for
        // its device-polling thread, which costs next to nothing while it runs.
        return false;
    }
    ok_ = true;
    Mix_AllocateChannels(1);  // one effect at a time
    midi_ = Mix_HasMusicDecoder("MIDI") == SDL_TRUE;
    if (!midi_) {
        std::fprintf(stderr,
                     "zarvo: no MIDI synthesiser (FluidSynth with a General MIDI sound font); the music is silent\n");
    }
    return true;
}

void AudioOutput::SynthesiserLog(int level, const char* message, void* self) {
    if (level > kSynthLogWarning) return;
    auto* audio = static_cast<AudioOutput*>(self);
    if (audio->synthesiserTold_.exchange(true)) return;
    std::fprintf(stderr, "zarvo: the MIDI synthesiser has trouble with the music (%s); further reports left out\n",
                 message != nullptr ? message : "");
}

void AudioOutput::ReportOnce(const std::string& path, const std::string& what) {
    // A missing folder was told at start-up, not once for each of its files.
    struct stat folder {};
    const std::string folderPath = path.substr(0, path.find_last_of('/') + 1);
    if (!folderPath.empty() && stat(folderPath.c_str(), &folder) != 0) return;
    if (reported_.insert(path).second) std::fprintf(stderr, "zarvo: %s %s\n", what.c_str(), path.c_str());
}

// ---- music ----

SdlMusicDevice::~SdlMusicDevice() {
    Close();
    Unload();
}

bool SdlMusicDevice::Open(const std::string& path) {
    Close();
    if (!audio_.Ready()) return false;
    std::vector<std::uint8_t> bytes;
    switch (ReadRegularFile(path, kMaxSoundBytes, bytes)) {
        case FileRead::Missing: audio_.ReportOnce(path, "cannot read the music"); return false;
        case FileRead::TooLarge: audio_.ReportOnce(path, "is too large to be music:"); return false;
        case FileRead::NotAFile: audio_.ReportOnce(path, "cannot play music from what is not a file:"); return false;
        case FileRead::Ok: break;
    }
    // Music loops by closing and reopening the same file. Loading a piece makes FluidSynth read
    // the whole sound font again, a noticeable stall, so a piece closed after its end is kept
    // and used again when the file is unchanged.
    if (music_ != nullptr && path == path_ && bytes == file_) {
        open_ = true;
        return true;
    }
    Unload();
    std::optional<std::uint64_t> length;
    if (IsMidi(bytes)) {
        if (!audio_.MidiAvailable()) return false;
        const auto midiLength = MidiLengthMs(bytes);
        if (!midiLength) {
            audio_.ReportOnce(path, "is not a MIDI file that can be played:");
            return false;
        }
        length = *midiLength;
    }
    file_ = std::move(bytes);
    SDL_RWops* rw = SDL_RWFromConstMem(file_.data(), static_cast<int>(file_.size()));
    music_ = rw != nullptr ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (music_ == nullptr) {
        audio_.ReportOnce(path, std::string("cannot be played (") + Mix_GetError() + "):");
        Unload();
        return false;
    }
    if (!length) {
        // Other kinds of music know their own length; MIDI answers -1 here.
        const double seconds = Mix_MusicDuration(music_);
        if (seconds > 0) length = static_cast<std::uint64_t>(seconds * 1000.0 + 0.999);
    }
    path_ = path;
    lengthMs_ = length;
    open_ = true;
    return true;
}

void SdlMusicDevice::Play() {
    if (!open_ || playing_ || ended_) return;
    if (!started_) {
        // The first play of an opened piece starts it from its beginning.
        if (Mix_PlayMusic(music_, 0) != 0) {
            ended_ = true;
            return;
        }
        started_ = true;
    } else if (Mix_PausedMusic() == 1 && Mix_PlayingMusic() == 1) {
        Mix_ResumeMusic();
    } else {
        ended_ = true;  // the mixer finished the piece while it was stopped
        return;
    }
    playing_ = true;
    clock_.Start(SDL_GetTicks64());
}

void SdlMusicDevice::Stop() {
    if (!playing_) return;
    // Pausing keeps the position, so the next Play continues from here.
    Mix_PauseMusic();
    clock_.Pause(SDL_GetTicks64());
    playing_ = false;
}

void SdlMusicDevice::Close() {
    if (open_ && started_) Mix_HaltMusic();
    // Only a piece that has played to its end is kept for reopening: FluidSynth restarts one
    // halted in the middle (and paused, as the race leaves it) late by about the time it had
    // been paused, so that one is loaded afresh.
    if (open_ && !ended_) Unload();
    open_ = false;
    clock_.Reset();
    started_ = false;
    playing_ = false;
    ended_ = false;
}

void SdlMusicDevice::Unload() {
    if (music_ != nullptr) Mix_FreeMusic(music_);
    music_ = nullptr;
    file_.clear();
    file_.shrink_to_fit();
    path_.clear();
    lengthMs_.reset();
}

bool SdlMusicDevice::ReachedEnd() {
    // FluidSynth reports the end seconds after the last note; our own clock knows better.
    if (lengthMs_ && clock_.ElapsedMs(SDL_GetTicks64()) >= *lengthMs_) return true;
    return Mix_PlayingMusic() == 0;
}

int SdlMusicDevice::Mode() {
    if (playing_ && ReachedEnd()) {
        clock_.Pause(SDL_GetTicks64());
        playing_ = false;
        ended_ = true;
    }
    return playing_ ? kModePlaying : kModeStopped;
}

// ---- effects ----

SdlWavePlayer::~SdlWavePlayer() {
    Halt();
    if (chime_ != nullptr) Mix_FreeChunk(chime_);
}

void SdlWavePlayer::Halt() {
    if (!audio_.IsOpen()) return;
    // Once the channel is halted the mixer no longer touches the chunk, so it can go.
    Mix_HaltChannel(kEffectChannel);
    if (current_ != nullptr) Mix_FreeChunk(current_);
    current_ = nullptr;
}

Mix_Chunk* SdlWavePlayer::Load(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    switch (ReadRegularFile(path, kMaxSoundBytes, bytes)) {
        case FileRead::Missing: audio_.ReportOnce(path, "cannot read the sound"); return nullptr;
        case FileRead::TooLarge: audio_.ReportOnce(path, "is too large to be a sound:"); return nullptr;
        case FileRead::NotAFile: audio_.ReportOnce(path, "cannot play a sound from what is not a file:"); return nullptr;
        case FileRead::Ok: break;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (chunk == nullptr) audio_.ReportOnce(path, std::string("cannot be played (") + Mix_GetError() + "):");
    return chunk;
}

void SdlWavePlayer::Play(const std::string& path, bool loop, bool fallback) {
    if (!audio_.Ready()) return;
    Halt();
    if (!chimeTried_) {
        chimeTried_ = true;
        const std::vector<std::uint8_t> wave = MakeChimeWave();
        SDL_RWops* rw = SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size()));
        chime_ = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    }
    current_ = Load(path);
    Mix_Chunk* chunk = current_ != nullptr ? current_ : (fallback ? chime_ : nullptr);
    if (chunk != nullptr) Mix_PlayChannel(kEffectChannel, chunk, loop ? -1 : 0);
}

}  // namespace zarvo::platform
