// The sound's share: what the audio thread does for each device buffer, and what rendering the
// title piece costs once (after which it comes from the cache). Compare with BM_FrameCopy.
#include <benchmark/benchmark.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/midi_length.hpp"
#include "platform/sdl/mixer.hpp"
#include "platform/sdl/music_render.hpp"

namespace {

using zarvo::platform::kMixRateHz;
using zarvo::platform::Mixer;
using zarvo::platform::PcmTrack;

// One 1024-frame device buffer with the music and a looping effect sounding.
void BM_MixDeviceBuffer(benchmark::State& state) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(kMixRateHz) * 2 * 4);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>((i * 7919) % 20000 - 10000);
    auto track = std::make_shared<PcmTrack>(samples);
    Mixer mixer;
    mixer.StartMusic(track);
    mixer.StartEffect(track, true);
    std::vector<std::int16_t> out(1024 * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixDeviceBuffer);

// The first `seconds` of the title piece through FluidSynth, the sound font's load included;
// the counter gives seconds of music rendered per second of CPU.
void BM_RenderTitlePiece(benchmark::State& state) {
    std::ifstream in(ZARVO_DATA_DIR "Data/Bgm_00.dat", std::ios::binary);
    const std::vector<std::uint8_t> midi((std::istreambuf_iterator<char>(in)), {});
    const std::string font = zarvo::platform::FindSoundFont();
    if (midi.empty() || font.empty() || !zarvo::platform::MidiLengthMs(midi)) {
        state.SkipWithError("no title piece or no sound font");
        return;
    }
    const auto seconds = static_cast<std::size_t>(state.range(0));
    std::atomic<bool> cancel{false};
    for (auto _ : state) {
        PcmTrack track(seconds * kMixRateHz);
        benchmark::DoNotOptimize(zarvo::platform::RenderMidi(midi, font, track, cancel));
    }
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(seconds) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderTitlePiece)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
