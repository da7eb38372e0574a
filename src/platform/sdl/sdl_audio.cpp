/*
 * Plays music and sound effects through one SDL audio device whose callback pulls frames from a
 * shared mixer. The players call Ready before anything else, turn a file into a PcmTrack (MIDI
 * through the render worker, the rest through DecodeWave), then call Wake and hand the track to
 * the mixer. The main thread reaches the mixer under the device lock while a device is open, and
 * without a lock when none is, since no callback runs then. After a spell of silence the callback
 * pushes an event; Housekeeping, on the main loop, answers it by closing the device, and the next
 * Wake opens it again.
 */
#include "platform/sdl/sdl_audio.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/midi_length.hpp"
#include "platform/safe_file.hpp"
#include "platform/sdl/chime.hpp"
#include "platform/sdl/quiet_stderr.hpp"

namespace zarvo::platform {
namespace {

// Our effects are a few seconds long; anything far larger is not one of them.
constexpr std::size_t kMaxSoundBytes = 64 * 1024 * 1024;
constexpr int kDeviceFrames = 1024;

// Anything shorter than four bytes counts as not MIDI and goes to the wave decoder, which reports
// it.
bool IsMidi(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "MThd", 4) == 0;
}

// "Data/Bgm_00.dat" -> "Bgm_00": the name its renders are kept under.
std::string PieceName(const std::string& path) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    // Only the last extension goes: "a.b.dat" becomes "a.b". A leading dot is kept, so ".dat" does
    // not end up empty.
    if (const std::size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    return name.empty() ? "music" : name;
}

}  // namespace

std::shared_ptr<PcmTrack> DecodeWave(const std::vector<std::uint8_t>& bytes, std::string& error) {
    // The stream reads straight from `bytes` without copying them. The 1 passed to SDL_LoadWAV_RW
    // makes SDL close it, on failure too.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (rw == nullptr || SDL_LoadWAV_RW(rw, 1, &spec, &data, &length) == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioCVT cvt{};
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 2, kMixRateHz) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(data);
        return nullptr;
    }
    // SDL converts in place, so the buffer must hold the largest intermediate size, len_mult times
    // the input, not just the input.
    std::vector<std::uint8_t> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    if (length > 0) std::memcpy(work.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    const std::size_t converted = static_cast<std::size_t>(cvt.needed != 0 ? cvt.len_cvt : cvt.len);
    // Rounds down to whole stereo frames of 4 bytes, two samples each: 4410 converted bytes give
    // 1102 frames, so 2204 samples, and the odd 2 bytes are dropped.
    Samples samples(converted / 4 * 2);
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(std::int16_t));
    return std::make_shared<PcmTrack>(std::move(samples));
}

// ---- the device ----

AudioOutput::AudioOutput() : cache_(PcmCache::DefaultFolder()) {}

// The order matters: closing the device ends the callback before the mixer it reads is destroyed,
// and the subsystem goes last because the device belongs to it.
AudioOutput::~AudioOutput() {
    renderer_.Cancel();
    CloseDevice();
    if (subsystemHeld_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Runs on SDL's audio thread with the device lock held. A stereo 16-bit frame is 4 bytes, so a
// buffer of 4096 bytes asks the mixer for 1024 frames.
void AudioOutput::Callback(void* self, Uint8* stream, int bytes) {
    auto& a = *static_cast<AudioOutput*>(self);
    a.mixer_.Mix(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 4);
    // idleReported_ limits this to one event for a silence; otherwise each further buffer would
    // push another until the main loop got round to it.
    if (a.closeWhenIdle_ && !a.idleReported_ && a.mixer_.MayClose()) {
        a.idleReported_ = true;
        SDL_Event e{};
        e.type = a.idleEvent_;
        SDL_PushEvent(&e);
    }
}

bool AudioOutput::OpenDevice() {
    SDL_AudioSpec want{};
    want.freq = kMixRateHz;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kDeviceFrames;
    want.callback = &AudioOutput::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    {
        QuietStderr quiet;
        // No changes allowed: SDL converts for a device that differs, the mixer stays simple.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (device_ == 0) return false;
    // Reset while the new device is still paused, so the callback cannot be running yet and no
    // lock is needed.
    idleReported_ = false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOutput::CloseDevice() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}

// Tries once and remembers the outcome: after a failure each later call returns false without
// another attempt or message. ok_ stays true while the device is closed for silence, so it does
// not mean that a device is open.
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
    // The disk driver starts its file afresh at each opening: closed, it would lose the capture.
    // Known before the device opens, since its callback reads it from then on.
    const char* driver = SDL_GetCurrentAudioDriver();
    closeWhenIdle_ = driver == nullptr || std::strcmp(driver, "disk") != 0;
    idleEvent_ = SDL_RegisterEvents(1);
    // SDL_RegisterEvents gives -1 when no event numbers are left. The device is then not opened,
    // since its silence could not be reported.
    if (idleEvent_ == static_cast<std::uint32_t>(-1) || !OpenDevice()) {
        std::fprintf(stderr, "zarvo: no sound device (%s); playing in silence\n", SDL_GetError());
        // Quitting waits up to 100 ms for SDL's device-polling thread, so it is left to the
        // main loop's first idle moment, when the title is on screen.
        quitSubsystem_ = true;
        return false;
    }
    ok_ = true;
    soundFont_ = FindSoundFont();
    if (soundFont_.empty()) {
        std::fprintf(stderr,
                     "zarvo: no MIDI sound font (a General MIDI .sf2, such as timgm6mb-soundfont); the music "
                     "is silent\n");
    }
    return true;
}

void AudioOutput::Wake() {
    if (!ok_) return;
    if (device_ == 0) {
        // Muted, the device stays closed until the level comes back. A device that vanished
        // meanwhile leaves the game silent, nothing worse.
        if (!mixer_.Muted()) OpenDevice();
        return;
    }
    // The callback reads and writes this flag too. Clearing it lets the next silence be reported,
    // even if the last one already was.
    Lock lock(*this);
    idleReported_ = false;
}

// Called with the type of each event the main loop reads, so a pending subsystem shutdown happens
// at the first event of whatever kind.
bool AudioOutput::Housekeeping(std::uint32_t eventType) {
    if (quitSubsystem_) {
        quitSubsystem_ = false;
        subsystemHeld_ = false;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (!ok_ || eventType != idleEvent_) return false;
    bool idle = false;
    {
        Lock lock(*this);
        // Asked again because a sound may have started between the callback's event and its
        // arrival here.
        idle = mixer_.MayClose();
        if (!idle) idleReported_ = false;  // something started meanwhile; tell again later
        mixer_.ReleaseFinished();
    }
    // Must stay outside the lock's scope: closing waits for the audio thread, which may itself be
    // waiting for that lock, and the lock's destructor would then unlock a closed device.
    if (idle) CloseDevice();
    return true;
}

// Looks every 10 ms, so the wait can overrun maxMs slightly. With the device closed nothing
// advances the mixer, and it returns at once.
void AudioOutput::Drain(std::uint32_t maxMs) {
    if (!ok_ || device_ == 0) return;
    const std::uint64_t until = SDL_GetTicks64() + maxMs;
    while (SDL_GetTicks64() < until && !WithMixer([](Mixer& m) { return m.Silent(); })) SDL_Delay(10);
}

void AudioOutput::SetLevel(int percent) {
    WithMixer([percent](Mixer& m) { m.SetLevel(percent); });
    // The mixer has taken the level by now, even if Ready has not been called, so it holds for a
    // device opened later.
    if (!ok_ || device_ != 0) return;
    // No device runs the ramp: silence is there at once. A level coming back ramps up once the
    // device runs again, for what still sounds.
    if (percent == 0) mixer_.SettleLevel();
    if (!mixer_.Silent()) OpenDevice();
}

void AudioOutput::ReportOnce(const std::string& path, const std::string& what) {
    // A missing folder was told at start-up, not once for each of its files.
    struct stat folder {};
    // "Data/Bgm_00.dat" gives "Data/"; a bare file name gives an empty string, and the folder
    // check is skipped.
    const std::string folderPath = path.substr(0, path.find_last_of('/') + 1);
    if (!folderPath.empty() && stat(folderPath.c_str(), &folder) != 0) return;
    // The path alone is the key: a second, different problem with the same file is not told.
    if (reported_.insert(path).second) std::fprintf(stderr, "zarvo: %s %s\n", what.c_str(), path.c_str());
}

// ---- music ----

SdlMusicDevice::~SdlMusicDevice() {
    Close();
}

// Returns null when there is nothing to play; lengthFrames is set only on the way to a track. A
// missing sound font is not reported here, as Ready has already told it.
std::shared_ptr<PcmTrack> SdlMusicDevice::Prepare(const std::string& path,
                                                  const std::vector<std::uint8_t>& bytes,
                                                  std::size_t& lengthFrames) {
    if (IsMidi(bytes)) {
        if (audio_.SoundFont().empty()) return nullptr;
        const auto lengthMs = MidiLengthMs(bytes);
        if (!lengthMs) {
            audio_.ReportOnce(path, "is not a MIDI file that can be played:");
            return nullptr;
        }
        // Widened before multiplying, and divided last to keep fractions of a second: at a rate of
        // 44100, 2500 ms would be 110250 frames.
        lengthFrames = static_cast<std::size_t>(*lengthMs) * kMixRateHz / 1000;
        const std::string name = PieceName(path);
        const std::uint64_t key = RenderKey(bytes, audio_.SoundFont());
        // The worker reads a render kept from an earlier run, or renders the piece with
        // playback following close behind.
        return audio_.Renderer().Start(bytes, *lengthMs, audio_.SoundFont(), audio_.Cache(), name, key);
    }
    std::string error;
    auto track = DecodeWave(bytes, error);
    if (!track) {
        audio_.ReportOnce(path, "cannot be played (" + error + "):");
        return nullptr;
    }
    lengthFrames = track->Frames();
    return track;
}

// Closes the current piece first, so after a failure nothing is open and Play does nothing. The
// file is read at every call, which is how a piece changed on disk under the same name is noticed.
bool SdlMusicDevice::Open(const std::string& path) {
    Close();
    if (!audio_.Ready()) return false;
    std::vector<std::uint8_t> bytes;
    switch (ReadRegularFile(path, kMaxSoundBytes, bytes)) {
        case FileRead::Missing:
            audio_.ReportOnce(path, "cannot read the music");
            return false;
        case FileRead::TooLarge:
            audio_.ReportOnce(path, "is too large to be music:");
            return false;
        case FileRead::NotAFile:
            audio_.ReportOnce(path, "cannot play music from what is not a file:");
            return false;
        case FileRead::Ok:
            break;
    }
    // Music loops by closing and reopening the same file: the piece already at hand plays again.
    if (track_ == nullptr || path != path_ || bytes != file_) {
        // One piece in memory at a time.
        audio_.WithMixer([](Mixer& m) { m.ReleaseFinished(); });
        // All three are cleared before Prepare and set again only once it succeeds, so a failed
        // piece is never taken for the one at hand.
        track_.reset();
        path_.clear();
        file_.clear();
        std::size_t length = 0;
        auto track = Prepare(path, bytes, length);
        if (track == nullptr) return false;
        track_ = std::move(track);
        lengthFrames_ = length;
        path_ = path;
        file_ = std::move(bytes);
    }
    open_ = true;
    return true;
}

void SdlMusicDevice::Play() {
    // A piece that has reached its end stays stopped until Close or Open clears ended_.
    if (!open_ || playing_ || ended_) return;
    audio_.Wake();
    if (!started_) {
        audio_.WithMixer([this](Mixer& m) { m.StartMusic(track_); });
        started_ = true;
    } else {
        audio_.WithMixer([](Mixer& m) { m.ResumeMusic(); });
    }
    playing_ = true;
}

void SdlMusicDevice::Stop() {
    if (!playing_) return;
    // The position is kept, so the next Play continues from here.
    audio_.WithMixer([](Mixer& m) { m.PauseMusic(); });
    playing_ = false;
}

void SdlMusicDevice::Close() {
    if (open_ && started_) audio_.WithMixer([](Mixer& m) { m.StopMusic(); });
    open_ = false;
    started_ = false;
    playing_ = false;
    ended_ = false;
}

// The end of a piece is noticed only when this is called: with a length of 110250 frames, position
// 110249 is still Playing and 110250 is Stopped. The mixer is not told to stop.
MusicMode SdlMusicDevice::Mode() {
    if (playing_ && audio_.WithMixer([](Mixer& m) { return m.MusicFrame(); }) >= lengthFrames_) {
        playing_ = false;
        ended_ = true;
    }
    return playing_ ? MusicMode::Playing : MusicMode::Stopped;
}

// ---- effects ----

void SdlWavePlayer::Halt() {
    audio_.WithMixer([](Mixer& m) { m.StopEffect(); });
}

std::shared_ptr<PcmTrack> SdlWavePlayer::Load(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        // Whole nanoseconds, so two writes within the same second can still be told apart.
        const std::int64_t mtime =
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
        if (auto it = loaded_.find(path);
            it != loaded_.end() && it->second.size == info.st_size && it->second.mtimeNs == mtime) {
            return it->second.track;
        }
    }
    // The stale entry goes before the read, so a file that no longer loads cannot play its old
    // sound. Failures are not stored, and the next Play tries the file again.
    loaded_.erase(path);
    std::vector<std::uint8_t> bytes;
    switch (ReadRegularFile(path, kMaxSoundBytes, bytes)) {
        case FileRead::Missing:
            audio_.ReportOnce(path, "cannot read the sound");
            return nullptr;
        case FileRead::TooLarge:
            audio_.ReportOnce(path, "is too large to be a sound:");
            return nullptr;
        case FileRead::NotAFile:
            audio_.ReportOnce(path, "cannot play a sound from what is not a file:");
            return nullptr;
        case FileRead::Ok:
            break;
    }
    std::string error;
    auto track = DecodeWave(bytes, error);
    if (!track) {
        audio_.ReportOnce(path, "cannot be played (" + error + "):");
        return nullptr;
    }
    Loaded& entry = loaded_[path];
    // Size and time come from the stat made before the read. If the file changed in between, they
    // will not match next time and it is decoded again.
    entry.size = info.st_size;
    entry.mtimeNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    entry.track = track;
    return track;
}

void SdlWavePlayer::Play(const std::string& path, bool loop, bool fallback) {
    if (!audio_.Ready()) return;
    if (!chimeTried_) {
        // Set before decoding, so a chime that fails to decode is not tried again; chime_ then
        // stays null and the fallback has nothing to offer.
        chimeTried_ = true;
        std::string error;
        chime_ = DecodeWave(MakeChimeWave(), error);
    }
    std::shared_ptr<PcmTrack> track = Load(path);
    if (track == nullptr && fallback) track = chime_;
    if (track == nullptr) {
        // With neither the sound nor a fallback, the effect already playing is stopped too, as a
        // new one would have replaced it.
        Halt();
        return;
    }
    audio_.Wake();
    audio_.WithMixer([&](Mixer& m) { m.StartEffect(track, loop); });
}

}  // namespace zarvo::platform
