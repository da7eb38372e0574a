#include "platform/safe_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <functional>

#include "support/test_game.hpp"

namespace zarvo::platform {
namespace {

struct Kind {
    const char* name;
    std::function<void(const test::TempFolder& folder, const std::string& path)> make;
    FileRead result;
    std::size_t bytes;
};

void PrintTo(const Kind& k, std::ostream* os) {
    *os << k.name;
}

class ReadRegularFileOf : public testing::TestWithParam<Kind> {};

// A data file replaced by a pipe, a device or a folder must neither hang the game nor be read
// as something endless.
TEST_P(ReadRegularFileOf, AnswersAtOnce) {
    test::TempFolder folder;
    const std::string path = folder.Path() + "Bgm_00.dat";
    GetParam().make(folder, path);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(5);
        std::vector<std::uint8_t> bytes(3, 1);
        const FileRead result = ReadRegularFile(path, 100, bytes);
        _exit(result == GetParam().result && bytes.size() == GetParam().bytes ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "it hung";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "another answer or size than expected";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReadRegularFileOf,
    testing::Values(
        Kind{"AFile", [](auto& f, auto&) { f.WriteFile("Bgm_00.dat", "MThd"); }, FileRead::Ok, 4},
        Kind{"AnEmptyFile", [](auto& f, auto&) { f.WriteFile("Bgm_00.dat", ""); }, FileRead::Ok, 0},
        Kind{"AFileAtTheLimit", [](auto& f, auto&) { f.WriteFile("Bgm_00.dat", std::string(100, 'x')); },
             FileRead::Ok, 100},
        Kind{"ALargerFile", [](auto& f, auto&) { f.WriteFile("Bgm_00.dat", std::string(101, 'x')); },
             FileRead::TooLarge, 0},
        Kind{"Nothing", [](auto&, auto&) {}, FileRead::Missing, 0},
        Kind{"AFolder", [](auto&, auto& p) { mkdir(p.c_str(), 0755); }, FileRead::NotAFile, 0},
        Kind{"ANamedPipe", [](auto&, auto& p) { mkfifo(p.c_str(), 0644); }, FileRead::NotAFile, 0},
        Kind{"ALinkToADevice", [](auto&, auto& p) { (void)!symlink("/dev/zero", p.c_str()); },
             FileRead::NotAFile, 0}),
    [](const testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zarvo::platform

namespace zarvo::platform {
namespace {

pid_t AGoneProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// What killed writes left: removed once their process is gone or a day has passed; what a
// running write or the player owns stays.
TEST(RemoveStaleTemporaries, TakesOnlyTheLeftoversOfWritesThatCannotFinish) {
    test::TempFolder folder;
    const std::string gone = std::to_string(AGoneProcess());
    const std::string alive = std::to_string(getppid());
    const std::string self = std::to_string(getpid());
    const std::vector<std::string> stale = {".a.zrp.tmp" + gone, ".writing-" + gone + ".tmp",
                                            "Bgm_00-0000000000000001.pcm.tmp" + gone, ".b.zrp.tmp" + alive};
    const std::vector<std::string> kept = {".zarvo.conf.tmp" + alive, ".c.zrp.tmp" + self, "notes.tmp" + gone,
                                           "race.zrp", ".tmp" + gone};
    for (const auto& name : stale) folder.WriteFile(name, std::string(1000, 'x'));
    for (const auto& name : kept) folder.WriteFile(name, "x");
    // The live process's write began two days ago: that number is someone else's by now.
    const timespec old[2] = {{std::time(nullptr) - 2 * 86400, 0}, {std::time(nullptr) - 2 * 86400, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (folder.Path() + ".b.zrp.tmp" + alive).c_str(), old, 0), 0);

    // Not in a folder others can write to: whose files they are cannot be told by the names.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0777), 0);
    RemoveStaleTemporaries(folder.Path());
    for (const auto& name : stale) EXPECT_TRUE(folder.Exists(name)) << name;

    ASSERT_EQ(chmod(folder.Path().c_str(), 0700), 0);
    RemoveStaleTemporaries(folder.Path());
    for (const auto& name : stale) EXPECT_FALSE(folder.Exists(name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(folder.Exists(name)) << name;
}

}  // namespace
}  // namespace zarvo::platform
