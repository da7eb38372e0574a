#include "present/music.hpp"

#include "app/game_state.hpp"

namespace zarvo::present {

void PlayMusic(GameState& state, MusicChannel& music, std::uint32_t now, std::string_view name) {
    if (name == state.CurrentMusic && state.MusicPlaying) return;
    state.CurrentMusic = std::string(name);
    music.device.Stop();
    music.device.Close();
    if (name.empty()) return;
    // A race left with Esc has switched the status events off; a piece started here must loop.
    music.SetStatusInterval(1000, now);
    const bool opened = music.device.Open(state.AppPath + "Data/" + std::string(name));
    if (opened) music.device.Play();
    if (opened && music.device.Mode() == platform::MusicDevice::kModePlaying) {
        state.MusicPlaying = true;
    } else {
        music.SetStatusInterval(0, now);
        music.device.Stop();
        state.MusicPlaying = false;
    }
}

void MusicStatusCheck(GameState& state, MusicChannel& music) {
    if (state.CurrentMusic.empty() || music.device.Mode() != platform::MusicDevice::kModeStopped) return;
    music.device.Stop();
    music.device.Close();
    if (music.device.Open(state.AppPath + "Data/" + state.CurrentMusic)) music.device.Play();
}

void SuspendMusic(GameState& state, MusicChannel& music) {
    music.statusIntervalMs = 0;
    music.device.Stop();
    state.MusicPlaying = false;
}

void ResumeMusic(GameState& state, MusicChannel& music, std::uint32_t now) {
    music.SetStatusInterval(1000, now);
    music.device.Play();
    state.MusicPlaying = true;
}

void StopMusic(MusicChannel& music) {
    music.device.Stop();
    music.device.Close();
}

void PlayEffect(const GameState& state, MusicChannel& music, std::string_view file, bool loop, bool fallback) {
    music.effectPath.assign(state.AppPath);
    music.effectPath.append(file);
    music.waves.Play(music.effectPath, loop, fallback);
}

}  // namespace zarvo::present
