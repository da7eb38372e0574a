/*
 * Tests turning MIDI bytes into PCM, keeping the result on disk, and the worker that does both.
 * RenderMidi fills a PcmTrack directly, while MusicRenderer::Start returns a track that its worker
 * fills from the cache or by rendering, so the tests call Wait before they read it. Samples are
 * heard at the track's gain, so peak limits and comparisons between renders multiply by it. Tests
 * on the Render fixture are skipped without an installed sound font. Two tests fork a child, so
 * that a hang ends the child and not the test run.
 */
#include "platform/sdl/music_render.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/midi_length.hpp"
#include "robust/stderr_lines.hpp"
#include "support/temp_folder.hpp"

namespace zarvo::platform {
namespace {

namespace fs = std::filesystem;

// A format-0 file at 480 ticks a beat, 120 beats a minute: `notes` struck together at full
// velocity on a piano, held for `beats`.
std::vector<std::uint8_t> Chord(std::initializer_list<int> notes, int beats) {
    std::vector<std::uint8_t> track = {0x00, 0xC0, 0x00};
    for (int n : notes) track.insert(track.end(), {0x00, 0x90, static_cast<std::uint8_t>(n), 127});
    // Written below as two groups of seven bits, so it must stay under 16384, which is 34 beats at
    // most. Two beats are 960 ticks, or 0x87 0x40.
    const int ticks = 480 * beats;
    bool first = true;
    for (int n : notes) {
        // Deltas count from the event before, so the first note-off carries the whole wait and the
        // others follow at 0.
        if (first) {
            track.insert(track.end(), {static_cast<std::uint8_t>(0x80 | (ticks >> 7)),
                                       static_cast<std::uint8_t>(ticks & 0x7F)});
        } else {
            track.push_back(0x00);
        }
        first = false;
        track.insert(track.end(), {0x80, static_cast<std::uint8_t>(n), 0});
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::vector<std::uint8_t> file = {'M', 'T', 'h',  'd',  0,   0,   0,   6,   0, 0,
                                      0,   1,   0x01, 0xE0, 'M', 'T', 'r', 'k', 0, 0};
    // The two zeros ending the bytes above are the upper half of the track's length and these are
    // the lower half, so the track must stay under 65536 bytes.
    file.push_back(static_cast<std::uint8_t>(track.size() >> 8));
    file.push_back(static_cast<std::uint8_t>(track.size()));
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

// The loudest sample from one frame up to, but not including, another, as a share of full scale.
// Left and right are interleaved, so frame n is samples 2n and 2n + 1. The track's gain is not
// applied.
float Peak(const PcmTrack& t, std::size_t from, std::size_t to) {
    int most = 0;
    for (std::size_t i = 2 * from; i < 2 * to; ++i)
        most = std::max(most, std::abs(static_cast<int>(t.samples[i])));
    return static_cast<float>(most) / 32767.0f;
}

// What a later start finds in the cache, or null.
std::shared_ptr<PcmTrack> Kept(const PcmCache& cache, const std::string& name, std::uint64_t key,
                               std::size_t frames) {
    auto track = std::make_shared<PcmTrack>(frames);
    if (!cache.LoadInto(name, key, *track)) {
        // This holds for files refused as a whole. One damaged further in publishes the seconds
        // before the damage, so the test for that calls LoadInto itself.
        EXPECT_EQ(track->ready.load(), 0u) << "a refused file must publish nothing";
        return nullptr;
    }
    EXPECT_EQ(track->ready.load(), frames);
    return track;
}

// Skipping in SetUp keeps the test bodies from running, so they can use the font's path without
// checking it.
class Render : public testing::Test {
  protected:
    void SetUp() override {
        font = FindSoundFont();
        if (font.empty()) GTEST_SKIP() << "no General MIDI sound font installed";
    }
    std::string font;
};

TEST_F(Render, AFortissimoChordStaysUnderTheCeilingAndTheTrackEndsInSilence) {
    // Ten notes at full velocity: far louder than any piece of ours, so only the limiter keeps
    // it from full scale.
    const auto midi = Chord({48, 52, 55, 60, 64, 67, 72, 76, 79, 84}, 2);
    const auto length = MidiLengthMs(midi);
    ASSERT_TRUE(length);
    PcmTrack track(RenderedFrames(*length));
    std::atomic<bool> cancel{false};
    ASSERT_TRUE(RenderMidi(midi, font, track, cancel));
    EXPECT_EQ(track.ready.load(), track.Frames());
    const float peak = Peak(track, 0, track.Frames());
    // Without this floor a silent render would pass the ceiling check below.
    EXPECT_GT(peak, 0.5f) << "the chord is barely there";
    // -1 dB is a factor of 10^(-1/20), about 0.891.
    EXPECT_LE(peak * track.gain.load(), std::pow(10.0f, -1.0f / 20)) << "peaks above -1 dBFS as played";
    EXPECT_EQ(Peak(track, track.Frames() - 10, track.Frames()), 0.0f);
}

TEST_F(Render, TheWorkerStoresTheRenderAndTheNextStartReadsTheSameSamples) {
    test::TempFolder folder;
    const PcmCache cache(folder.Path() + "cache/zarvo");  // neither folder exists yet
    const auto midi = Chord({60, 64}, 1);
    const std::uint32_t length = *MidiLengthMs(midi);
    const std::uint64_t key = RenderKey(midi, font);
    // A miss first, so that the hit further down can only come from what the worker stored.
    EXPECT_EQ(Kept(cache, "Bgm_00", key, RenderedFrames(length)), nullptr);

    MusicRenderer renderer;
    auto track = renderer.Start(midi, length, font, cache, "Bgm_00", key);
    ASSERT_NE(track, nullptr);
    // The samples, the gain and the stored file are settled only once the worker is done.
    renderer.Wait();
    // Holds a value when the piece was rendered; the later start, served from the cache, leaves it
    // empty.
    ASSERT_TRUE(renderer.LastRenderMs());
    auto kept = Kept(cache, "Bgm_00", key, RenderedFrames(length));
    ASSERT_NE(kept, nullptr);
    // Kept as it was heard, at the level its render settled on.
    EXPECT_EQ(kept->gain.load(), 1.0f);
    ASSERT_EQ(kept->samples.size(), track->samples.size());
    for (std::size_t i = 0; i < kept->samples.size(); ++i) {
        // The stored samples have the gain multiplied in, hence the rounding tolerance of 1. At a
        // gain of 1.5 a sample of 1000 would be kept as about 1500 and played back at gain 1.
        ASSERT_NEAR(kept->samples[i], track->samples[i] * track->gain.load(), 1.0) << "at sample " << i;
    }
    // Another length or key is another render.
    EXPECT_EQ(Kept(cache, "Bgm_00", key, RenderedFrames(length) + 1), nullptr);
    EXPECT_EQ(Kept(cache, "Bgm_00", key ^ 1, RenderedFrames(length)), nullptr);

    // The next start reads it and renders nothing.
    MusicRenderer later;
    auto again = later.Start(midi, length, font, cache, "Bgm_00", key);
    later.Wait();
    EXPECT_FALSE(later.LastRenderMs());
    EXPECT_EQ(again->ready.load(), again->Frames());
    EXPECT_EQ(again->samples, kept->samples);
}

// Whether this process has the synthesiser's library mapped.
bool SynthesiserLoaded() {
    // The kernel lists each mapped file by its path here, so a library opened at run time shows up
    // as well as one linked at start.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("libfluidsynth") != std::string::npos) return true;
    }
    return false;
}

// Whether a program names the synthesiser's library among those it needs at start.
bool NeedsSynthesiser(const std::string& program) {
    // The dynamic section names the libraries a program needs. Error output is merged in, so that
    // the exit status check can show it.
    FILE* out = popen(("readelf -d '" + program + "' 2>&1").c_str(), "r");
    if (out == nullptr) return false;
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
    // A failed readelf has to be reported here, because its output would lack the library's name
    // and read as a plain no.
    EXPECT_EQ(pclose(out), 0) << "readelf -d " << program << ": " << text;
    return text.find("libfluidsynth") != std::string::npos;
}

TEST_F(Render, TheSynthesiserIsLoadedOnlyForAPieceNotInTheCache) {
    EXPECT_FALSE(NeedsSynthesiser("/proc/self/exe"));
    if (const std::string game = std::string(ZARVO_GAME_DIR) + "/zarvo"; fs::exists(game)) {
        EXPECT_FALSE(NeedsSynthesiser(game)) << game << " loads FluidSynth at every start";
    }
    // A library that is already mapped would fail the check after the cache hit, whatever that hit
    // did.
    if (SynthesiserLoaded()) GTEST_SKIP() << "an earlier test of this process loaded the synthesiser";
    test::TempFolder folder;
    const PcmCache cache(folder.Path() + "cache");
    const auto kept = Chord({60}, 1);
    const std::uint32_t length = *MidiLengthMs(kept);
    PcmTrack stored(RenderedFrames(length));
    // A constant 1000 cannot come from a rendered chord, so finding it in the track proves that
    // the cache was read.
    std::fill(stored.samples.begin(), stored.samples.end(), std::int16_t{1000});
    ASSERT_TRUE(cache.Store("Bgm_00", RenderKey(kept, font), stored));

    MusicRenderer fromCache;
    auto track = fromCache.Start(kept, length, font, cache, "Bgm_00", RenderKey(kept, font));
    ASSERT_NE(track, nullptr);
    fromCache.Wait();
    EXPECT_EQ(track->samples, stored.samples);
    EXPECT_FALSE(SynthesiserLoaded()) << "a start that finds its music in the cache loaded FluidSynth";

    const auto other = Chord({64}, 1);
    MusicRenderer rendering;
    // Another piece under another name misses the cache. It lasts one beat like the first, so the
    // first one's length fits it too.
    auto rendered = rendering.Start(other, length, font, cache, "Bgm_01", RenderKey(other, font));
    rendering.Wait();
    EXPECT_TRUE(rendering.LastRenderMs());
    EXPECT_GT(Peak(*rendered, 0, rendered->Frames()), 0.1f);
    EXPECT_TRUE(SynthesiserLoaded());
}

// The game's own pieces, a whole pass each: near -18 dBFS, and no accent clips.
TEST_F(Render, TheGamesPiecesSitNearMinus18DbfsAndNeverReachFullScale) {
    const std::string data = test::GeneratedDataFolder();
    if (data.empty()) GTEST_SKIP() << "the data files are not built";
    for (const char* name : {"Bgm_00.dat", "Bgm_01.dat"}) {
        std::ifstream in(data + name, std::ios::binary);
        const std::vector<std::uint8_t> midi((std::istreambuf_iterator<char>(in)), {});
        const auto length = MidiLengthMs(midi);
        ASSERT_TRUE(length) << name;
        PcmTrack track(RenderedFrames(*length));
        std::atomic<bool> cancel{false};
        test::StderrLines err;
        ASSERT_TRUE(RenderMidi(midi, font, track, cancel)) << name;
        EXPECT_TRUE(err.Take().empty()) << name << " made the synthesiser speak: " << err.Text();
        // As played: the samples at the track's gain.
        const double gain = track.gain.load();
        // Both channels are summed as squares at the gain. Squares are power, so their mean takes
        // 10 log10, while the peak is an amplitude and takes 20 log10.
        double sum = 0, peak = 0;
        for (std::int16_t v : track.samples) {
            sum += v * gain * v * gain;
            peak = std::max(peak, std::abs(v * gain));
        }
        const double rmsDb =
            10 * std::log10(sum / static_cast<double>(track.samples.size()) / (32767.0 * 32767.0));
        const double peakDb = 20 * std::log10(peak / 32767.0);
        EXPECT_LE(peakDb, -1.0) << name;
        EXPECT_NEAR(rmsDb, -18.0, 2.0) << name;
    }
}

// Every note of fifteen channels at once, again and again: far more voices than the
// synthesiser has, each refused voice once a line of its own on stderr.
std::vector<std::uint8_t> HugeChords() {
    // Each of the 20 rounds strikes 90 notes on 15 channels, 1350 at once, holds them for one beat
    // of 96 ticks and lets them go.
    std::vector<std::uint8_t> track;
    for (int round = 0; round < 20; ++round) {
        for (int on = 1; on >= 0; --on) {
            bool first = true;
            for (int channel = 0; channel < 16; ++channel) {
                if (channel == 9) continue;  // percussion
                for (int note = 20; note < 110; ++note) {
                    // Only the first note-off of a round waits; 96 is below 128, so the delta fits
                    // in one byte.
                    track.push_back(on == 0 && first ? 96 : 0);
                    track.insert(track.end(),
                                 {static_cast<std::uint8_t>((on ? 0x90 : 0x80) | channel),
                                  static_cast<std::uint8_t>(note), static_cast<std::uint8_t>(on ? 100 : 0)});
                    first = false;
                }
            }
        }
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd',  0,    0,   0,   6,   0,
                                      0,   0,   1,   0x00, 0x60, 'M', 'T', 'r', 'k'};
    // All four length bytes are needed: 20 rounds of 2700 four-byte events and the end marker make
    // 216004 bytes, more than two bytes can hold.
    for (int shift : {24, 16, 8, 0}) file.push_back(static_cast<std::uint8_t>(track.size() >> shift));
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

TEST_F(Render, ASynthesiserInTroubleIsToldOnce) {
    const auto midi = HugeChords();
    const auto length = MidiLengthMs(midi);
    ASSERT_TRUE(length);
    PcmTrack track(RenderedFrames(*length));
    std::atomic<bool> cancel{false};
    test::StderrLines err;
    // Whether the renders succeed does not matter here. Both share one captured line, so the
    // notice is repeated neither for each refused voice nor for the second render.
    RenderMidi(midi, font, track, cancel);
    RenderMidi(midi, font, track, cancel);
    const auto lines = err.Take();
    ASSERT_EQ(lines.size(), 1u) << err.Text().substr(0, 2000);
    EXPECT_EQ(lines[0].rfind("zarvo: the MIDI synthesiser has trouble", 0), 0u) << lines[0];
}

// The files are not real sound fonts, as making a key does not need one. Two with the same content
// still give different keys, and new content under the same path changes the key.
TEST(RenderKey, ChangesWithTheMusicAndTheSoundFont) {
    test::TempFolder folder;
    folder.WriteFile("a.sf2", "font");
    folder.WriteFile("b.sf2", "font");
    const auto one = Chord({60}, 1), other = Chord({62}, 1);
    const std::string a = folder.Path() + "a.sf2", b = folder.Path() + "b.sf2";
    EXPECT_EQ(RenderKey(one, a), RenderKey(one, a));
    EXPECT_NE(RenderKey(one, a), RenderKey(other, a));
    EXPECT_NE(RenderKey(one, a), RenderKey(one, b));
    const std::uint64_t before = RenderKey(one, a);
    folder.WriteFile("a.sf2", "a font updated");
    EXPECT_NE(RenderKey(one, a), before);
}

TEST(PcmCache, KeepsOneRenderPerPieceAndRefusesADamagedFile) {
    test::TempFolder folder;
    const PcmCache cache(folder.Path() + "zarvo");
    const PcmTrack track(std::vector<std::int16_t>(2000, 7));
    ASSERT_TRUE(cache.Store("Bgm_00", 1, track));
    ASSERT_TRUE(cache.Store("Bgm_01", 1, track));
    ASSERT_TRUE(cache.Store("Bgm_00", 2, track));  // the piece's file changed
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(cache.Folder()))
        files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    // Storing Bgm_00 under key 2 removed its file for key 1, left Bgm_01 alone and left no
    // temporary file behind. Directory order is unspecified, hence the sort.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], "Bgm_00-0000000000000002.pcm");
    EXPECT_EQ(files[1], "Bgm_01-0000000000000001.pcm");
    ASSERT_NE(Kept(cache, "Bgm_00", 2, 1000), nullptr);

    // Cut short, as by a full disk: refused, so the piece is rendered again.
    fs::resize_file(cache.Folder() + "/" + files[0], 1000);
    // The samples alone need 4000 bytes: 1000 frames of two 16-bit channels.
    EXPECT_EQ(Kept(cache, "Bgm_00", 2, 1000), nullptr);
}

// Neighbouring samples differ, so shifted or swapped ones show, as they would not in a constant
// fill. The cast wraps: sample 4682 is 32774 and is stored as -32762.
std::vector<std::int16_t> Ramp(std::size_t frames) {
    std::vector<std::int16_t> samples(frames * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i * 7);
    return samples;
}

// Garbage of the right length once played as noise at every start: each second is checked
// before it is heard, and a damaged file goes.
TEST(PcmCache, DamagedSamplesAreNeverPublishedAndTheFileIsRemoved) {
    test::TempFolder folder;
    const PcmCache cache(folder.Path() + "zarvo");
    const PcmTrack track(Ramp(3 * kMixRateHz));
    ASSERT_TRUE(cache.Store("Bgm_00", 1, track));
    const std::string path = cache.PathFor("Bgm_00", 1);
    {
        // A byte in the third second.
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(-1000, std::ios::end);
        file.put('\x55');
    }
    PcmTrack back(3 * kMixRateHz);
    // The result is false although part of the track is filled. LoadInto publishes as it goes, so
    // ready, not the result, tells how much may be heard.
    EXPECT_FALSE(cache.LoadInto("Bgm_00", 1, back));
    EXPECT_EQ(back.ready.load(), 2u * kMixRateHz) << "the sound seconds before it may play";
    EXPECT_TRUE(
        std::equal(back.samples.begin(), back.samples.begin() + 4 * kMixRateHz, track.samples.begin()));
    EXPECT_FALSE(fs::exists(path)) << "kept to play as noise next time";
}

TEST_F(Render, ADamagedFileIsRenderedAgainAndStoredAnew) {
    test::TempFolder folder;
    const PcmCache cache(folder.Path() + "zarvo");
    const auto midi = Chord({60, 64}, 1);
    const std::uint32_t length = *MidiLengthMs(midi);
    const std::uint64_t key = RenderKey(midi, font);
    MusicRenderer renderer;
    const auto first = renderer.Start(midi, length, font, cache, "Bgm_00", key);
    renderer.Wait();
    {
        std::fstream file(cache.PathFor("Bgm_00", key), std::ios::in | std::ios::out | std::ios::binary);
        // Damages only the end of the file, so any whole seconds before the last can still be
        // taken from it.
        file.seekp(-4, std::ios::end);
        file.write("\x7f\x7f\x7f\x7f", 4);
    }
    const auto again = renderer.Start(midi, length, font, cache, "Bgm_00", key);
    renderer.Wait();
    EXPECT_TRUE(renderer.LastRenderMs()) << "the damaged file was taken as it was";
    // The same piece at the same level, the kept seconds and the rendered rest alike.
    ASSERT_EQ(again->samples.size(), first->samples.size());
    for (std::size_t i = 0; i < again->samples.size(); ++i) {
        // Each side is taken at its own gain, because samples read from the file already have
        // theirs multiplied in. Both sides carry rounding, hence the wider tolerance.
        ASSERT_NEAR(again->samples[i] * again->gain.load(), first->samples[i] * first->gain.load(), 2.0)
            << "at sample " << i;
    }
    ASSERT_NE(Kept(cache, "Bgm_00", key, RenderedFrames(length)), nullptr);
}

// A shared cache folder: another user's planted file is not played and nothing is written
// through what they leave there.
TEST(PcmCache, AFolderOthersCanWriteToIsNeitherReadNorWritten) {
    test::TempFolder folder;
    const PcmCache cache(folder.Path() + "zarvo");
    const PcmTrack track(Ramp(1000));
    // Stored while the folder is still private, so the refusals below come from its mode and not
    // from a missing file.
    ASSERT_TRUE(cache.Store("Bgm_00", 1, track));
    ASSERT_EQ(chmod(cache.Folder().c_str(), 0777), 0);
    test::StderrLines err;
    EXPECT_EQ(Kept(cache, "Bgm_00", 1, 1000), nullptr);
    EXPECT_FALSE(cache.Store("Bgm_01", 1, track));
    EXPECT_FALSE(fs::exists(cache.PathFor("Bgm_01", 1)));
    const auto lines = err.Take();
    ASSERT_EQ(lines.size(), 1u) << err.Text();
    EXPECT_NE(lines[0].find("only you can write to"), std::string::npos) << lines[0];
}

// Opening a pipe for reading normally blocks until someone opens it to write, and nobody does
// here. The load therefore runs in a child: the alarm signal ends a hang, and the parent sees that
// in the status.
TEST(PcmCache, APipeInTheFilesPlaceIsRefusedAtOnce) {
    test::TempFolder folder;
    const PcmCache cache(folder.Path() + "zarvo");
    // Mode 0700, since a folder others can write to would be refused for that reason and the pipe
    // would go untested.
    ASSERT_EQ(mkdir(cache.Folder().c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(cache.PathFor("Bgm_00", 1).c_str(), 0600), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(5);
        PcmTrack track(1000);
        // _exit skips destructors, so the child leaves the parent's TempFolder alone. Code 0 means
        // the pipe was refused.
        _exit(cache.LoadInto("Bgm_00", 1, track) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "it hung";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A worker stuck where no time limit reaches (here the synthesiser opening a pipe as its sound
// font) is let go: a new piece and the game's exit wait a few seconds at most.
TEST(MusicRendererCancel, WaitsForAStuckWorkerAFewSecondsAtMost) {
    test::TempFolder folder;
    const std::string pipe = folder.Path() + "font.sf2";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Two limits apply: a Cancel that returns after 10 seconds or more gives exit code 1, and
        // a child still running at 20 is killed.
        alarm(20);
        const auto midi = Chord({60}, 1);
        MusicRenderer renderer;
        renderer.Start(midi, *MidiLengthMs(midi), pipe, PcmCache(""), "Bgm_00", 1);
        // Time for the worker to reach the pipe; should it not, the test proves nothing but
        // cannot fail.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const auto start = std::chrono::steady_clock::now();
        renderer.Cancel();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Leaves without running the renderer's destructor, as its worker may still be stuck.
        _exit(seconds < 10 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "Cancel waited for the stuck worker";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(PcmCache, WithoutAWritableFolderNothingIsKeptAndNothingBreaks) {
    // A folder under a plain file cannot be made, not even by root.
    test::TempFolder folder;
    folder.WriteFile("file", "x");
    const PcmTrack track(std::vector<std::int16_t>(200, 7));
    // An empty name stands for no cache folder at all; both kinds must fail quietly through their
    // return values.
    for (const PcmCache& cache : {PcmCache(""), PcmCache(folder.Path() + "file/zarvo")}) {
        EXPECT_FALSE(cache.Store("Bgm_00", 1, track));
        EXPECT_EQ(Kept(cache, "Bgm_00", 1, 100), nullptr);
    }
}

TEST(PcmCache, FollowsXdgCacheHome) {
    const char* saved = std::getenv("XDG_CACHE_HOME");
    // Copied before setenv, which may overwrite the string getenv returned. Afterwards the pointer
    // only tells whether the variable was set.
    const std::string keep = saved != nullptr ? saved : "";
    setenv("XDG_CACHE_HOME", "/tmp/somewhere", 1);
    EXPECT_EQ(PcmCache::DefaultFolder(), "/tmp/somewhere/zarvo");
    setenv("XDG_CACHE_HOME", "relative/is/ignored", 1);
    // A relative value falls back to .cache under the home folder, and with no HOME either the
    // folder is empty.
    const char* home = std::getenv("HOME");
    EXPECT_EQ(PcmCache::DefaultFolder(), home != nullptr ? std::string(home) + "/.cache/zarvo" : "");
    // The environment is shared by the whole process, so it is put back for later tests. The
    // checks above are EXPECTs, which carry on after a failure and so still reach this.
    if (saved != nullptr) {
        setenv("XDG_CACHE_HOME", keep.c_str(), 1);
    } else {
        unsetenv("XDG_CACHE_HOME");
    }
}

}  // namespace
}  // namespace zarvo::platform
