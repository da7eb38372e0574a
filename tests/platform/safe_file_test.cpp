#include "platform/safe_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
