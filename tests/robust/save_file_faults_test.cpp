// The save file against what a careless user or another user sharing the folder may leave
// around it: links, pipes and folders at its names, a file system that refuses modes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "core/save_file.hpp"
#include "support/finishes_soon.hpp"
#include "support/test_game.hpp"

namespace {
// Read by the fchmod below, which stands outside zarvo, so the switch does too. It is global to
// the process and must be put back after use.
bool refuseModes = false;
}  // namespace

// Stands in for the C library's: a file system that refuses modes (some network and FAT
// mounts) is one switch away.
extern "C" int fchmod(int fd, mode_t mode) {
    // Fails as the real call would, with -1 and errno set, so the caller takes its ordinary error
    // path.
    if (refuseModes) {
        errno = EPERM;
        return -1;
    }
    // Goes straight to the kernel, since calling fchmod by name here would call this function
    // again.
    return static_cast<int>(syscall(SYS_fchmod, fd, mode));
}

namespace zarvo {
namespace {

using test::FinishesSoon;

// One thing left at the temporary name before a save; the victim is the file that a link there may
// lead to.
struct Planted {
    const char* name;
    std::function<void(const std::string& temp, const std::string& victim)> plant;
    bool saves;  // whether the save can still be written
};

void PrintTo(const Planted& p, std::ostream* os) {
    *os << p.name;
}

class PlantedAtTheTemporaryName : public testing::TestWithParam<Planted> {};

TEST_P(PlantedAtTheTemporaryName, IsNeverWrittenThrough) {
    test::TempFolder folder;
    const std::string temp = folder.Path() + kSaveFileName + ".new";
    const std::string victim = folder.Path() + "victim";
    folder.WriteFile("victim", "export SECRET=1\n");
    chmod(victim.c_str(), 0600);
    // A first save is made before anything is planted, so there is an older good file to fall back
    // on if the second write fails.
    ASSERT_TRUE(WriteSaveFile(folder.Path(), Progress{}));
    GetParam().plant(temp, victim);

    // Opening a pipe with nobody at its other end can block for ever, so the write runs under a
    // time limit.
    FinishesSoon([&] {
        EXPECT_EQ(WriteSaveFile(folder.Path(), Progress{1, 0, 1, 0, 0, 0}), GetParam().saves);
    });
    EXPECT_EQ(folder.ReadFile("victim"), "export SECRET=1\n");
    struct stat info {};
    ASSERT_EQ(stat(victim.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u) << "the victim's mode was widened";
    // A failed save must leave the earlier progress readable, not an empty or half-written file.
    const Progress expected = GetParam().saves ? Progress{1, 0, 1, 0, 0, 0} : Progress{};
    EXPECT_EQ(ReadSaveFile(folder.Path()), expected);
    if (GetParam().saves) {
        // symlink_status looks at the link itself; a plain exists would follow a dangling link and
        // report nothing there.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temp)));
    }
}

// Whatever can be unlinked is expected to give way to the save, and unlinking a hard link takes
// away only that name, not the victim's contents. A folder cannot be unlinked, so it is the one
// case where the save fails.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PlantedAtTheTemporaryName,
    testing::Values(Planted{"LinkToAnotherFile",
                            [](auto& t, auto& v) { ASSERT_EQ(symlink(v.c_str(), t.c_str()), 0); }, true},
                    Planted{"LinkToNothingYet",
                            [](auto& t, auto& v) { ASSERT_EQ(symlink((v + "-new").c_str(), t.c_str()), 0); },
                            true},
                    Planted{"HardLinkToAnotherFile",
                            [](auto& t, auto& v) { ASSERT_EQ(link(v.c_str(), t.c_str()), 0); }, true},
                    Planted{"NamedPipe", [](auto& t, auto&) { ASSERT_EQ(mkfifo(t.c_str(), 0644), 0); }, true},
                    Planted{"StaleFileOfAKilledWrite",
                            [](auto& t, auto&) {
                                std::FILE* f = std::fopen(t.c_str(), "w");
                                // Only the start of a save, cut off in its second value; the full
                                // progress read back afterwards shows that none of it was used.
                                std::fputs(" 1 \r\n 1", f);
                                std::fclose(f);
                            },
                            true},
                    Planted{"Folder", [](auto& t, auto&) { ASSERT_EQ(mkdir(t.c_str(), 0755), 0); }, false}),
    [](const testing::TestParamInfo<Planted>& info) { return std::string(info.param.name); });

TEST(SaveFileWrite, AFileSystemThatRefusesModesStillGetsTheSave) {
    test::TempFolder folder;
    // The switch is on for the write alone and off again before the checks, so a failing check
    // cannot leave it set for later tests.
    refuseModes = true;
    const bool written = WriteSaveFile(folder.Path(), Progress{0, 1, 0, 0, 0, 0});
    refuseModes = false;
    EXPECT_TRUE(written);
    EXPECT_EQ(ReadSaveFile(folder.Path()), (Progress{0, 1, 0, 0, 0, 0}));
}

struct InPlace {
    const char* name;
    std::function<void(const test::TempFolder& folder, const std::string& path)> make;
    // State and progress are judged separately, as a damaged file may still yield values.
    SaveFileRead::State state;
    Progress progress;
};

void PrintTo(const InPlace& p, std::ostream* os) {
    *os << p.name;
}

class InPlaceOfTheSaveFile : public testing::TestWithParam<InPlace> {};

TEST_P(InPlaceOfTheSaveFile, IsJudgedWithoutBlocking) {
    test::TempFolder folder;
    GetParam().make(folder, folder.Path() + kSaveFileName);
    FinishesSoon([&] {
        const SaveFileRead read = InspectSaveFile(folder.Path());
        EXPECT_EQ(read.state, GetParam().state);
        EXPECT_EQ(read.progress, GetParam().progress);
        // The problem text is empty exactly when the file is intact or absent; a damaged one must
        // come with an explanation.
        EXPECT_EQ(read.problem.empty(),
                  read.state == SaveFileRead::State::Intact || read.state == SaveFileRead::State::Absent);
    });
}

using State = SaveFileRead::State;
// The link to /dev/zero stands for a file without an end: reading until the end would never
// finish, which the time limit would catch.
INSTANTIATE_TEST_SUITE_P(
    Kinds, InPlaceOfTheSaveFile,
    testing::Values(
        InPlace{"Nothing", [](auto&, auto&) {}, State::Absent, Progress{}},
        InPlace{
            "TheGamesOwn",
            [](auto& f, auto&) { f.WriteFile(kSaveFileName, " 1 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n"); },
            State::Intact, Progress{1, 0, 1, 0, 0, 0}},
        InPlace{"NamedPipe", [](auto&, auto& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, State::Damaged,
                Progress{}},
        InPlace{"Folder", [](auto&, auto& p) { ASSERT_EQ(mkdir(p.c_str(), 0755), 0); }, State::Damaged,
                Progress{}},
        InPlace{"LinkToADevice", [](auto&, auto& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); },
                State::Damaged, Progress{}},
        // Sound values followed by more than a save file ever holds: not read whole.
        InPlace{"FarTooLong",
                [](auto& f, auto&) {
                    // Six good values followed by 10000 spaces: the state is damaged because of
                    // the length, yet all six values are still reported.
                    f.WriteFile(kSaveFileName, FormatSaveFile({1, 1, 1, 1, 1, 1}) + std::string(10000, ' '));
                },
                State::Damaged, Progress{1, 1, 1, 1, 1, 1}}),
    [](const testing::TestParamInfo<InPlace>& info) { return std::string(info.param.name); });

TEST(SaveFileCopy, KeepsTheFileUnderAFreeNameAndLeavesItInPlace) {
    test::TempFolder folder;
    folder.WriteFile(kSaveFileName, "damaged once");
    EXPECT_EQ(KeepSaveFileCopy(folder.Path()), folder.Path() + kSaveFileName + ".bak");
    // The copy is a second name for the file, so the next one replaces it, as the game does.
    folder.WriteFile("next", "damaged twice");
    // rename puts a new file at the name. Writing into the old one would change the .bak as well,
    // since both names lead to the same file.
    ASSERT_EQ(rename((folder.Path() + "next").c_str(), (folder.Path() + kSaveFileName).c_str()), 0);
    // The first copy's name is taken, so the next gets a number, and the older copy keeps its own
    // text.
    EXPECT_EQ(KeepSaveFileCopy(folder.Path()), folder.Path() + kSaveFileName + ".bak.2");
    EXPECT_EQ(folder.ReadFile(kSaveFileName + std::string(".bak")), "damaged once");
    EXPECT_EQ(folder.ReadFile(kSaveFileName + std::string(".bak.2")), "damaged twice");
    EXPECT_EQ(folder.ReadFile(kSaveFileName), "damaged twice");
    // A folder in the file's place cannot have a second name: it is moved aside.
    test::TempFolder other;
    ASSERT_EQ(mkdir((other.Path() + kSaveFileName).c_str(), 0755), 0);
    EXPECT_EQ(KeepSaveFileCopy(other.Path()), other.Path() + kSaveFileName + ".bak");
    EXPECT_TRUE(std::filesystem::is_directory(other.Path() + kSaveFileName + ".bak"));
    // The folder was moved, not copied, so the second call finds nothing at the name and returns
    // an empty path.
    EXPECT_EQ(KeepSaveFileCopy(other.Path()), "") << "nothing left to keep";
}

}  // namespace
}  // namespace zarvo
