// Replays the committed fuzz corpus through the fuzz targets' checks, so every input a fuzzer
// ever tripped on stays fixed in an ordinary test run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/fuzz_checks.hpp"

namespace zarvo::fuzz {
namespace {

// Pairs a corpus folder with the check its inputs go through. The test runs once per pair, reads
// each file of the folder as raw bytes and passes them to the check, which answers with an empty
// string or with what went wrong.
struct Target {
    const char* corpus;
    std::string (*check)(Bytes);
};

// gtest finds this by its name and prints the folder instead of the struct's bytes.
void PrintTo(const Target& t, std::ostream* os) {
    *os << t.corpus;
}

class FuzzCorpus : public testing::TestWithParam<Target> {};

TEST_P(FuzzCorpus, EveryCommittedInputIsHandledSoundly) {
    const std::filesystem::path folder =
        std::filesystem::path(ZARVO_SOURCE_DIR) / "tests/fuzz/corpus" / GetParam().corpus;
    // Fatal, because the directory iterator throws on a folder that is missing.
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        // Not fatal, so one bad input does not hide those after it.
        EXPECT_EQ(GetParam().check(bytes), "") << entry.path();
        ++inputs;
    }
    // Without a minimum, an empty folder would pass with nothing checked.
    EXPECT_GE(inputs, 5) << "the corpus of " << GetParam().corpus << " has shrunk";
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FuzzCorpus,
    testing::Values(Target{"save_file", CheckSaveFile}, Target{"bmp", CheckBmp},
                    Target{"picture_loader", CheckPictureLoader}, Target{"horse_record", CheckHorseText},
                    Target{"midi_length", CheckMidi}, Target{"replay", CheckReplay},
                    Target{"replay_game", CheckReplayGame}, Target{"settings", CheckSettings},
                    Target{"music_cache", CheckMusicCache}, Target{"command_line", CheckCommandLine}),
    [](const testing::TestParamInfo<Target>& info) { return std::string(info.param.corpus); });

}  // namespace
}  // namespace zarvo::fuzz
