/*
 * Turns each step of a run into two hashes, one of the frame and one of the game's state, and
 * holds them against a pinned list. The constructor reads that list, Add compares step by step and
 * remembers where state and frame first part, and Finish reports this or writes the list anew.
 * Steps are matched by index, so a run must add them in a fixed order. Two builds can meet through
 * a folder: one leaves its differing frame and step number, the other draws its own frame of that
 * step beside it.
 */
#include "golden/golden_steps.hpp"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <type_traits>

#include "career/horse_select.hpp"
#include "career/title.hpp"
#include "core/race_field.hpp"
#include "epilogue/epilogue.hpp"
#include "png/png.hpp"
#include "race/race_card.hpp"
#include "tutorial/tutorial.hpp"

namespace zarvo::golden {
namespace {

// The string case must come first, as a string would also pass the container test below it.
template <typename T>
void Mix(Fnv& fnv, const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        // The length goes in first, so that "ab" then "c" does not hash like "a" then "bc".
        Mix(fnv, value.size());
        fnv.Add(value.data(), value.size());
    } else if constexpr (requires {
                             value.size();
                             value[0];
                         }) {
        for (const auto& element : value) Mix(fnv, element);
    } else if constexpr (std::is_floating_point_v<T>) {
        // A double holds every float exactly, so a field widened from float to double keeps its
        // hash.
        const double wide = value;
        fnv.Add(&wide, sizeof wide);
    } else {
        // Every whole number and state by its value alone, so that a field changing its type
        // (a byte becoming an enum) leaves the hash as it was.
        static_assert(std::is_integral_v<T> || std::is_enum_v<T>);
        // A byte 3 and an enum of value 3 give the same eight bytes, while a signed -1 and an
        // unsigned 255 stay apart.
        const auto wide = static_cast<std::int64_t>(value);
        fnv.Add(&wide, sizeof wide);
    }
}

// The hash depends on the order of these calls, so moving, adding or dropping one means pinning
// the runs again.
void MixRecord(Fnv& fnv, const data::HorseRecord& r) {
    Mix(fnv, r.Name);
    Mix(fnv, r.Coat);
    Mix(fnv, r.RunningStyle);
    Mix(fnv, r.Ability);
    Mix(fnv, r.MinDistance);
    Mix(fnv, r.MaxDistance);
    Mix(fnv, r.BodyColour);
    Mix(fnv, r.BodyPattern);
    Mix(fnv, r.BodyPatternColour);
    Mix(fnv, r.SleeveColour);
    Mix(fnv, r.SleevePattern);
    Mix(fnv, r.SleevePatternColour);
    Mix(fnv, r.HoodColour);
    Mix(fnv, r.NosebandColour);
    Mix(fnv, r.Reserved);
}

// Takes in the whole of Runners whatever LastRunner says, so a change to an entry past the last
// runner shows too.
void MixField(Fnv& fnv, const race::Field& f) {
    Mix(fnv, f.LastRunner);
    for (const data::HorseRecord& r : f.Runners) MixRecord(fnv, r);
    Mix(fnv, f.CourseSection);
    Mix(fnv, f.RaceStartTime);
    Mix(fnv, f.RaceSoundStage);
    Mix(fnv, f.RunnerJockey);
    Mix(fnv, f.PrefersInside);
    Mix(fnv, f.BlockedTimer);
    Mix(fnv, f.PopularityOrder);
    Mix(fnv, f.SpurtPhase);
    Mix(fnv, f.DistanceRun);
    Mix(fnv, f.Lane);
    Mix(fnv, f.RunnerStyle);
    Mix(fnv, f.AnimFrame);
    Mix(fnv, f.RideState);
    Mix(fnv, f.Place);
    Mix(fnv, f.FinishedCount);
    Mix(fnv, f.FinishOrder);
    Mix(fnv, f.ChaseGap);
    Mix(fnv, f.HoldDistance);
    Mix(fnv, f.FadePoint);
    Mix(fnv, f.Speed);
    Mix(fnv, f.StepCarry);
    Mix(fnv, f.Stamina);
    Mix(fnv, f.StaminaSnapshot);
    Mix(fnv, f.Leader);
    Mix(fnv, f.RaceDistance);
    Mix(fnv, f.PlayerSlot);
    Mix(fnv, f.RideInput);
    Mix(fnv, f.UrgeCount);
}

// Sixteen digits and the terminator fill the 17 bytes exactly: 255 becomes 00000000000000ff.
std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

// Hashes the file's bytes as well as naming it, so that two versions of a font under one name are
// told apart. The path is resolved first, so a link gives the name of the file behind it. A file
// that cannot be opened counts as having no bytes.
std::string FontLine(const char* which, const present::Font& font) {
    std::ifstream in(font.Path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Fnv fnv;
    fnv.Add(bytes.data(), bytes.size());
    std::error_code error;
    const std::filesystem::path file = std::filesystem::weakly_canonical(font.Path(), error);
    return std::string(which) + " " + file.filename().string() + " " + Hex(fnv.value);
}

// Lies in the source tree, so that pinning rewrites the very files the tests read.
std::string StepsPath(const std::string& name) {
    return std::string(ZARVO_SOURCE_DIR) + "/tests/golden/steps/" + name + ".txt";
}

std::string FailureFolder() {
    if (const char* out = std::getenv("ZARVO_GOLDEN_OUT"); out && *out) return out;
    return ZARVO_GOLDEN_FAILURES;
}

// Moves each pixel up to leave a zero low byte for alpha: 0x112233 becomes 0x11223300.
// WriteExpected shifts the other run's pixels in the same way before comparing.
std::vector<std::uint32_t> Rgba(const present::Surface& frame) {
    std::vector<std::uint32_t> rgba;
    rgba.reserve(frame.Pixels().size());
    for (present::Rgb p : frame.Pixels()) rgba.push_back(p << 8);
    return rgba;
}

}  // namespace

// Starts from a fresh hash at each call, so a step's value does not depend on the steps before it.
// With LastTick and the generator's words in it, one extra random draw shows even if no pixel
// moves.
std::uint64_t StateHash(Game& game) {
    Fnv fnv;
    const GameState& s = game.state;
    Mix(fnv, s.ScenarioProgress);
    Mix(fnv, s.Difficulty);
    Mix(fnv, s.ScreenMode);
    Mix(fnv, s.SelectedScenario);
    Mix(fnv, s.SelectedHorse);
    Mix(fnv, s.RaceIndex);
    Mix(fnv, s.LostARace);
    Mix(fnv, s.Verdict);
    Mix(fnv, s.CareerOutcome);
    Mix(fnv, s.LastTick);
    Mix(fnv, game.random.Words());
    MixField(fnv, race::FieldOf(game));
    // The counters below go in whichever screen is active, so a change to one that is not on show
    // is caught as well.
    const TitleCounters& title = TitleCountersOf(game);
    Mix(fnv, title.PulseValue);
    Mix(fnv, title.PulseFalling);
    const HorseSelectCounters& horses = HorseSelectCountersOf(game);
    Mix(fnv, horses.ShownHorse);
    Mix(fnv, horses.AnimStep);
    Mix(fnv, race::RaceCardCountersOf(game).CardStep);
    const tutorial::TutorialCounters& tutor = tutorial::TutorialCountersOf(game);
    Mix(fnv, tutor.PageTicks);
    Mix(fnv, tutor.DemoAction);
    Mix(fnv, tutor.TutorialFrame);
    Mix(fnv, tutor.TutorialPage);
    const epilogue::EpilogueCounters& epi = epilogue::EpilogueCountersOf(game);
    Mix(fnv, epi.EpilogueStep);
    Mix(fnv, epi.StepTicks);
    Mix(fnv, epi.ReplayEpisode);
    return fnv.value;
}

// Keeps a reference to the game, which must outlive the recorder. A missing steps file is no
// failure yet: Finish decides, since a pinning run may be about to create it.
StepRecorder::StepRecorder(Game& game, std::string name) : game_(game), name_(std::move(name)) {
    std::ifstream in(StepsPath(name_));
    // Taken before the loop, because reading to the end leaves the stream in a failed state.
    havePinned_ = static_cast<bool>(in);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        // Searching from position 0, rfind can match only at the start of the line. What follows
        // "font " has the form FontLine returns, so Finish can compare the two directly.
        if (line.rfind("font ", 0) == 0) {
            pinnedFonts_.push_back(line.substr(5));
            continue;
        }
        std::istringstream fields(line);
        std::string frame, state;
        Step step;
        // Labels contain spaces, so the rest of the line is taken whole once the gap is skipped.
        // They are for the reader and take no part in the comparison.
        fields >> frame >> state >> std::ws;
        std::getline(fields, step.label);
        step.frame = std::strtoull(frame.c_str(), nullptr, 16);
        step.state = std::strtoull(state.c_str(), nullptr, 16);
        pinned_.push_back(step);
    }
    if (const char* folder = std::getenv("ZARVO_GOLDEN_EXPECTED"); folder && *folder) {
        std::ifstream note(std::string(folder) + "/" + name_ + ".step");
        // A note without a number would leave 0 here, which names the first step, so -1 is put
        // back.
        if (!(note >> expectedStep_)) expectedStep_ = -1;
    }
}

// Call it while the game is still in the state that drew the frame, as the state is hashed here.
// The frame goes into the run's folded hash and into one of its own, so that one bad frame does
// not make all later steps differ.
void StepRecorder::Add(const present::Surface& frame, std::string label) {
    fnv_.AddFrame(frame);
    Fnv one;
    one.AddFrame(frame);
    const std::size_t i = steps_.size();
    steps_.push_back(Step{one.value, StateHash(game_), std::move(label)});
    // Stands before the return below, so that the frame is written even when nothing is pinned.
    if (static_cast<long>(i) == expectedStep_) WriteExpected(frame);
    // A step past the pinned list has nothing to be compared with; Finish reports the differing
    // count.
    if (!havePinned_ || i >= pinned_.size()) return;
    // SIZE_MAX means no difference so far. State and frame are tracked apart, as either may part
    // first.
    if (firstStateDiff_ == SIZE_MAX && steps_[i].state != pinned_[i].state) firstStateDiff_ = i;
    if (firstFrameDiff_ == SIZE_MAX && steps_[i].frame != pinned_[i].frame) {
        firstFrameDiff_ = i;
        WriteActual(frame, i);
    }
}

// If the PNG cannot be written, actualPng_ holds a message instead, which Finish prints in place
// of the path, and the other two files are left out.
void StepRecorder::WriteActual(const present::Surface& frame, std::size_t step) {
    const std::string folder = FailureFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string base = folder + "/" + name_;
    actualPng_ = base + "-step" + std::to_string(step) + "-actual.png";
    const std::vector<std::uint32_t> rgba = Rgba(frame);
    if (!tools::WriteFile(actualPng_, tools::EncodePng(frame.Width(), frame.Height(), rgba, false))) {
        actualPng_ = "(could not be written to " + folder + ")";
        return;
    }
    // The raw pixels and the step, for the pinned build to put its frame beside.
    std::ofstream raw(base + "-actual.rgb", std::ios::binary | std::ios::trunc);
    // A text header such as "640 480" and a newline, then the pixels as they lie in memory.
    // WriteExpected reads this layout, so the two change together.
    raw << frame.Width() << ' ' << frame.Height() << '\n';
    raw.write(reinterpret_cast<const char*>(frame.Pixels().data()),
              static_cast<std::streamsize>(frame.Pixels().size() * sizeof(present::Rgb)));
    std::ofstream(base + ".step", std::ios::trunc) << step << '\n';
}

// Runs only when the constructor found a step number in ZARVO_GOLDEN_EXPECTED, so the variable is
// set. The comparison picture also needs the other run's raw frame, of the same size.
void StepRecorder::WriteExpected(const present::Surface& frame) {
    const std::string base = std::string(std::getenv("ZARVO_GOLDEN_EXPECTED")) + "/" + name_;
    const int w = frame.Width(), h = frame.Height();
    std::vector<std::uint32_t> expected = Rgba(frame);
    tools::WriteFile(base + "-expected.png", tools::EncodePng(w, h, expected, false));
    std::ifstream raw(base + "-actual.rgb", std::ios::binary);
    int rw = 0, rh = 0;
    if (!(raw >> rw >> rh) || rw != w || rh != h) return;
    // Eats the newline after the header; left in, it would shift all the pixels by one byte.
    raw.get();
    std::vector<present::Rgb> actual(static_cast<std::size_t>(w) * h);
    raw.read(reinterpret_cast<char*>(actual.data()),
             static_cast<std::streamsize>(actual.size() * sizeof(present::Rgb)));
    if (!raw) return;
    // Pinned | this run | the pixels that differ, in magenta over a dimmed pinned frame.
    const int gap = 8, cw = 3 * w + 2 * gap;
    // With frames 640 wide the picture is 3 * 640 + 16 = 1936 wide, its panels start at 0, 648 and
    // 1296, and the grey fill shows in the gaps.
    std::vector<std::uint32_t> compare(static_cast<std::size_t>(cw) * h, 0x404040FFu);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const std::size_t row = static_cast<std::size_t>(y) * cw;
            compare[row + x] = expected[i];
            compare[row + w + gap + x] = actual[i] << 8;
            // Dimming divides each channel by four, and the mask drops bits that slid in from the
            // channel above: 0xFF030000 becomes 0x3FC0C000, then 0x3F000000.
            compare[row + 2 * (w + gap) + x] =
                (actual[i] << 8) != expected[i] ? 0xFF00FFFFu : (expected[i] >> 2 & 0x3F3F3F00u) | 0xFFu;
        }
    }
    tools::WriteFile(base + "-compare.png", tools::EncodePng(cw, h, compare, false));
}

// Call it once, after the last Add. When pinning it compares nothing.
void StepRecorder::Finish() {
    const std::vector<std::string> fonts = {FontLine("gothic", game_.window.GothicFont()),
                                            FontLine("proportional", game_.window.ProportionalFont())};
    if (const char* pin = std::getenv("ZARVO_GOLDEN_PIN"); pin && std::string(pin) == "1") {
        std::ofstream out(StepsPath(name_), std::ios::trunc);
        out << "# Each step of the run: the frame's hash, the state's hash, where the run was.\n"
               "# The frames were pinned with these font files (name, FNV-1a of the bytes).\n";
        for (const std::string& font : fonts) out << "font " << font << '\n';
        for (const Step& s : steps_) out << Hex(s.frame) << ' ' << Hex(s.state) << ' ' << s.label << '\n';
        ASSERT_TRUE(out.good()) << "cannot write " << StepsPath(name_);
        return;
    }
    // Without this a new run would pass with nothing to check it.
    if (!havePinned_) {
        ADD_FAILURE() << "no steps pinned in " << StepsPath(name_) << "; ZARVO_GOLDEN_PIN=1 writes them";
        return;
    }
    std::string fontNote;
    if (fonts != pinnedFonts_) {
        fontNote = "\nThe frames were pinned with the font files";
        for (const std::string& f : pinnedFonts_) fontNote += "\n  " + f;
        fontNote += "\nbut this run draws with";
        for (const std::string& f : fonts) fontNote += "\n  " + f;
        fontNote += "\n(name, FNV-1a of the file): a frame that differs may be the font, not the code.";
    }
    const auto where = [&](std::size_t i) {
        return "step " + std::to_string(i) + " (" + steps_[i].label + ")";
    };
    // The message is built only on failure, and must be: at SIZE_MAX these indexes would lie far
    // outside both lists.
    EXPECT_EQ(firstStateDiff_, SIZE_MAX)
        << "the game's state parts from the pinned run at " << where(firstStateDiff_) << ": hash "
        << Hex(steps_[firstStateDiff_].state) << ", pinned " << Hex(pinned_[firstStateDiff_].state);
    if (firstFrameDiff_ != SIZE_MAX) {
        ADD_FAILURE() << "the frame at " << where(firstFrameDiff_) << " differs from the pinned one"
                      << (firstStateDiff_ == SIZE_MAX
                              ? ", though every state so far is as pinned: the drawing changed"
                              : "")
                      << ".\nIt is written to " << actualPng_
                      << "; scripts/golden-expected puts the pinned frame beside it." << fontNote;
    } else if (!fontNote.empty() && !testing::Test::HasFailure()) {
        // Only a note, as other font files can still give the same pixels.
        std::printf("note: every frame is as pinned, though the fonts differ:%s\n", fontNote.c_str());
    }
    // Catches a run that agrees as far as it goes but stops early or runs on: 240 steps against
    // 241 pinned pass every check in Add.
    EXPECT_EQ(steps_.size(), pinned_.size()) << "the run took another number of steps than the pinned one";
}

}  // namespace zarvo::golden
