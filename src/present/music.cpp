/*
 * Keeps one background piece looping by polling: a start opens its file and sets a one-second
 * status interval, and a later status check that finds the device stopped reopens and replays it.
 * Suspending zeroes the interval, so that no check undoes the stop, and leaves the device open,
 * which resuming relies on. Effects go through a separate player.
 */
#include "present/music.hpp"

namespace zarvo::present {

void PlayMusic(MusicChannel& music, std::uint32_t now, std::string_view name) {
    // A suspended piece gets past this test, because SuspendMusic clears MusicPlaying, and so
    // starts again from a fresh open.
    if (name == music.CurrentMusic && music.MusicPlaying) return;
    music.CurrentMusic = std::string(name);
    music.device.Stop();
    music.device.Close();
    if (name.empty()) return;
    // A race left with Esc has switched the status events off; a piece started here must loop.
    music.SetStatusInterval(1000, now);
    const bool opened = music.device.Open(music.folder + "Data/" + std::string(name));
    if (opened) music.device.Play();
    if (opened && music.device.Mode() == platform::MusicMode::Playing) {
        music.MusicPlaying = true;
    } else {
        music.SetStatusInterval(0, now);
        music.device.Stop();
        music.MusicPlaying = false;
    }
}

void MusicStatusCheck(MusicChannel& music) {
    if (music.CurrentMusic.empty() || music.device.Mode() != platform::MusicMode::Stopped) return;
    music.device.Stop();
    music.device.Close();
    if (music.device.Open(music.folder + "Data/" + music.CurrentMusic)) music.device.Play();
}

void SuspendMusic(MusicChannel& music) {
    music.statusIntervalMs = 0;
    music.device.Stop();
    music.MusicPlaying = false;
}

void ResumeMusic(MusicChannel& music, std::uint32_t now) {
    music.SetStatusInterval(1000, now);
    music.device.Play();
    music.MusicPlaying = true;
}

void StopMusic(MusicChannel& music) {
    music.device.Stop();
    music.device.Close();
}

void PlayEffect(MusicChannel& music, const Effect& effect) {
    music.effectPath.assign(music.folder);
    music.effectPath.append(effect.file);
    music.waves.Play(music.effectPath, effect.loop, effect.fallback);
}

}  // namespace zarvo::present
