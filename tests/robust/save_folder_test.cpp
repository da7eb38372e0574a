// Where the save file goes when the game's folder is read-only, and what happens when no folder
// at all can be written. Root writes anywhere whatever the permission bits say, so under root
// each case runs in a child process that has become the unprivileged user "nobody".
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "core/save_file.hpp"
#include "robust/stderr_lines.hpp"
#include "support/bmp_file.hpp"
#include "support/test_game.hpp"

namespace zarvo {
namespace {

constexpr uid_t kNobody = 65534;

bool BecomeUnprivileged() {
    if (geteuid() != 0) return true;
    return setgroups(0, nullptr) == 0 && setresgid(kNobody, kNobody, kNobody) == 0 &&
           setresuid(kNobody, kNobody, kNobody) == 0;
}

// Runs `body` in a child process for which permission bits hold. The body returns what went
// wrong (empty when all is well); that text becomes this test's failure.
void RunUnprivileged(const std::function<std::string()>& body) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        std::string faults = BecomeUnprivileged() ? body() : "skip";
        if (write(pipeEnds[1], faults.data(), faults.size()) < 0) faults = "lost";
        // _exit: the child's objects are gone already, and the leak check must stay the parent's.
        _exit(faults.empty() ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::string faults;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        faults.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (faults == "skip") GTEST_SKIP() << "cannot become an unprivileged user here";
    ASSERT_TRUE(WIFEXITED(status)) << "the child died: " << faults;
    EXPECT_EQ(WEXITSTATUS(status), 0) << faults;
}

void WriteDataFolder(const test::TempFolder& folder) {
    std::filesystem::create_directory(folder.Path() + "Data");
    folder.WriteFile("Data/Sys_00.dat", test::EncodeBmp24(2, 2, std::vector<std::uint32_t>(4, 0x808080)));
    for (int n = 0; n < 26; ++n) {
        folder.WriteFile("Data/Bg_" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".dat",
                         test::EncodeBmp24(2, 2, std::vector<std::uint32_t>(4, 0x102030)));
    }
}

// Appends `what` to `faults` unless `ok`.
void Check(std::string& faults, bool ok, const std::string& what) {
    if (!ok) faults += what + "\n";
}

TEST(SaveFolder, AReadOnlyGameFolderKeepsTheSaveFileUnderXdgDataHome) {
    RunUnprivileged([] {
        std::string faults;
        {
            test::TempFolder data;  // $XDG_DATA_HOME
            setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
            test::TestGame t({.firstRun = true, .withGameData = false});
            WriteDataFolder(t.folder);
            chmod(t.folder.Path().c_str(), 0555);
            test::StderrLines err;
            t.Start();  // the first run: the first-run window is answered and the file written
            const std::string expectedFolder = data.Path() + "zarvo/";
            Check(faults, t.game.state.ScreenMode == ScreenMode::Title, "no title");
            Check(faults, t.game.saveFolder == expectedFolder, "save folder " + t.game.saveFolder);
            std::string written;
            if (auto read = ReadSaveFile(expectedFolder)) written = FormatSaveFile(*read);
            Check(faults, written == FormatSaveFile(Progress{}), "no save file under $XDG_DATA_HOME/zarvo/");
            t.game.state.ScenarioProgress[2] = 1;
            t.ClickButton(4);
            Check(faults, t.unloaded, "終了 did not quit");
            Check(faults, ReadSaveFile(expectedFolder) == Progress{0, 0, 1, 0, 0, 0},
                  "the quit did not save there");
            Check(faults, !t.folder.Exists(kSaveFileName), "a save file in the read-only game folder");
            const auto lines = err.Take();
            Check(faults, lines.size() == 1,
                  "said " + std::to_string(lines.size()) + " lines:\n" + err.Text());
            Check(faults, !lines.empty() && lines[0].find(expectedFolder) != std::string::npos,
                  "the message does not name " + expectedFolder);
            chmod(t.folder.Path().c_str(), 0755);
        }
        return faults;
    });
}

TEST(SaveFolder, WithNoWritableFolderTheGameSaysSoOnceAndPlaysOn) {
    RunUnprivileged([] {
        std::string faults;
        {
            test::TempFolder data;
            chmod(data.Path().c_str(), 0555);
            setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
            test::TestGame t({.firstRun = true, .withGameData = false});
            WriteDataFolder(t.folder);
            chmod(t.folder.Path().c_str(), 0555);
            test::StderrLines err;
            t.Start();
            Check(faults, t.game.state.ScreenMode == ScreenMode::Title,
                  "no title after the first-run window");
            Check(faults, t.game.saveFolder.empty(), "save folder " + t.game.saveFolder);
            t.ClickButton(0);
            Check(faults, t.game.state.ScreenMode == ScreenMode::ScenarioSelect, "the menu does not answer");
            t.platform.QueueAltF4();
            t.RunFor(100);
            Check(faults, t.unloaded, "Alt+F4 did not quit");
            Check(faults, std::filesystem::is_empty(data.Path()),
                  "something was written under $XDG_DATA_HOME");
            Check(faults, !t.folder.Exists(kSaveFileName), "a save file in the read-only game folder");
            const auto lines = err.Take();
            Check(faults, lines.size() == 1,
                  "said " + std::to_string(lines.size()) + " lines:\n" + err.Text());
            Check(faults, !lines.empty() && lines[0].find("no writable folder") != std::string::npos,
                  "not the no-writable-folder message");
            chmod(t.folder.Path().c_str(), 0755);
            chmod(data.Path().c_str(), 0755);
        }
        return faults;
    });
}

// A file the player cannot read may hold all their progress: it is never replaced, and the
// player is told how to get it back.
TEST(SaveFolder, AnUnreadableSaveFileIsLeftAloneAndThePlayerToldHowToFixIt) {
    RunUnprivileged([] {
        std::string faults;
        {
            test::TestGame t({.firstRun = false, .withGameData = false});
            WriteDataFolder(t.folder);
            const std::string path = t.folder.Path() + kSaveFileName;
            const std::string text = FormatSaveFile({1, 1, 0, 1, 0, 0});
            t.folder.WriteFile(kSaveFileName, text);
            chmod(path.c_str(), 0);
            test::StderrLines err;
            t.Start();
            Check(faults, t.game.state.ScreenMode == ScreenMode::Title, "no title");
            Check(faults, !t.game.window.intro.visible, "the first-run window opened");
            t.game.state.ScenarioProgress[5] = 1;  // a career cleared meanwhile
            t.ClickButton(4);
            Check(faults, t.unloaded, "終了 did not quit");
            struct stat info {};
            Check(faults, stat(path.c_str(), &info) == 0 && (info.st_mode & 0777) == 0,
                  "the file was replaced");
            chmod(path.c_str(), 0644);
            Check(faults, t.folder.ReadFile(kSaveFileName) == text, "the file was changed");
            const auto lines = err.Take();
            Check(faults, lines.size() == 1,
                  "said " + std::to_string(lines.size()) + " lines:\n" + err.Text());
            Check(faults,
                  !lines.empty() && lines[0].find(path) != std::string::npos &&
                      lines[0].find("chmod") != std::string::npos,
                  "the message does not name the file and the fix");
        }
        return faults;
    });
}

// An installed game's folder is the system's: the save lives under $XDG_DATA_HOME without a
// word, whoever runs it. A copy root once left in the program folder still counts.
TEST(SaveFolder, AnInstalledGameSavesUnderXdgDataHomeQuietlyAndKeepsAnOldCopysProgress) {
    test::TempFolder data;
    setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
    const std::string saveFolder = data.Path() + "zarvo/";
    std::filesystem::create_directory(saveFolder);
    WriteSaveFile(saveFolder, {0, 0, 1, 0, 0, 0});
    test::TestGame t({.firstRun = false, .withGameData = false});
    WriteDataFolder(t.folder);
    t.folder.WriteFile(kInstalledMarker, "");
    const std::string oldCopy = FormatSaveFile({1, 0, 0, 0, 0, 0});
    t.folder.WriteFile(kSaveFileName, oldCopy);
    test::StderrLines err;
    t.Start();
    EXPECT_EQ(t.game.saveFolder, saveFolder);
    EXPECT_EQ(t.platform.lockFolder, saveFolder) << "the lock goes with the save file";
    EXPECT_EQ(t.game.state.ScenarioProgress, (Progress{1, 0, 1, 0, 0, 0}));
    EXPECT_FALSE(t.game.window.intro.visible);
    t.ClickButton(4);
    ASSERT_TRUE(t.unloaded);
    EXPECT_EQ(ReadSaveFile(saveFolder), (Progress{1, 0, 1, 0, 0, 0}));
    EXPECT_EQ(t.folder.ReadFile(kSaveFileName), oldCopy) << "the program folder was written";
    EXPECT_TRUE(err.Take().empty()) << err.Text();
    unsetenv("XDG_DATA_HOME");
}

// Two copies on one save file (started with different runtime folders, say): the one that
// quits last must not take back what the other recorded.
TEST(SaveFolder, ProgressOnDiskIsKeptWhenTheGameWrites) {
    test::TestGame t({.firstRun = false, .withGameData = false});
    WriteDataFolder(t.folder);
    t.folder.WriteFile(kSaveFileName, FormatSaveFile({1, 0, 0, 0, 0, 0}));
    t.Start();
    WriteSaveFile(t.folder.Path(), {0, 0, 0, 1, 0, 1});  // the other copy's career
    t.game.state.ScenarioProgress[2] = 1;                // and ours
    t.ClickButton(4);
    ASSERT_TRUE(t.unloaded);
    EXPECT_EQ(ReadSaveFile(t.folder.Path()), (Progress{1, 0, 1, 1, 0, 1}));
}

}  // namespace
}  // namespace zarvo
