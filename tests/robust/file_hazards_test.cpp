// The replays, the music cache and the settings against what another user sharing the folder,
// or a kill mid-write, may leave at their names: the file linked to is never written through,
// nothing blocks, and the write either succeeds or says it failed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/settings.hpp"
#include "platform/safe_file.hpp"
#include "platform/sdl/music_render.hpp"
#include "race/replay_file.hpp"
#include "support/finishes_soon.hpp"
#include "support/test_game.hpp"

namespace zarvo {
namespace {

namespace fs = std::filesystem;

using test::FinishesSoon;

race::ReplayData AReplay() {
    race::ReplayData r;
    r.distance = 1200;
    r.fieldGenerator = r.raceGenerator = {1, 2, 3, 4};
    r.commands.assign(40, 1);
    return r;
}

// One of the game's writers: the file it writes in `folder`, the temporary names it uses or
// used to (each write's process id in them), and the write itself.
struct Writer {
    const char* name;
    std::string file;
    std::vector<std::string> temporaries;
    std::function<bool(const std::string& folder)> write;
    std::function<bool(const std::string& folder)> readsBack;
    // The player's own link at the file's name (a folder of dotfiles) is kept, and the file it
    // leads to rewritten in place, its mode kept.
    bool rewritesLinkedFile = false;
};

std::vector<Writer> Writers() {
    const std::string pid = std::to_string(getpid());
    static const platform::PcmTrack track(std::vector<std::int16_t>(2000, 7));
    const std::string pcm = "Bgm_00-0000000000000001.pcm";
    return {
        {"Replay",
         "a.zrp",
         {".a.zrp.tmp" + pid, ".writing-" + pid + ".tmp"},
         [](const std::string& f) { return race::WriteReplayFile(f, "a.zrp", AReplay()) == 0; },
         [](const std::string& f) {
             std::string error;
             return race::ReadReplayFile(f + "a.zrp", error) == AReplay();
         }},
        {"MusicCache",
         pcm,
         {"." + pcm + ".tmp" + pid, pcm + ".tmp" + pid},
         [](const std::string& f) { return platform::PcmCache(f).Store("Bgm_00", 1, track); },
         [](const std::string& f) {
             platform::PcmTrack back(1000);
             return platform::PcmCache(f).LoadInto("Bgm_00", 1, back) && back.samples == track.samples;
         }},
        {"Settings",
         "zarvo.conf",
         {".zarvo.conf.tmp" + pid},
         [](const std::string& f) {
             Settings s;
             s.volume = 40;
             return WriteSettings(f + "zarvo.conf", s).empty();
         },
         [](const std::string& f) { return ReadSettings(f + "zarvo.conf").volume == 40; },
         true},
    };
}

enum class At { Temporary, Final };

struct Hazard {
    const char* name;
    At at;
    std::function<void(const std::string& path, const std::string& victim)> plant;
    bool written;  // whether the write still succeeds
    bool linkToTheVictim = false;
};

void PrintTo(const Hazard& h, std::ostream* os) {
    *os << h.name;
}

const Hazard kHazards[] = {
    {"LinkAtTheTemporary", At::Temporary,
     [](auto& p, auto& v) { ASSERT_EQ(symlink(v.c_str(), p.c_str()), 0); }, true},
    {"DanglingLinkAtTheTemporary", At::Temporary,
     [](auto& p, auto& v) { ASSERT_EQ(symlink((v + "-new").c_str(), p.c_str()), 0); }, true},
    {"PipeAtTheTemporary", At::Temporary, [](auto& p, auto&) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
     true},
    {"FolderAtTheTemporary", At::Temporary, [](auto& p, auto&) { ASSERT_EQ(mkdir(p.c_str(), 0755), 0); },
     false},
    {"LinkAtTheFile", At::Final, [](auto& p, auto& v) { ASSERT_EQ(symlink(v.c_str(), p.c_str()), 0); }, false,
     true},
    {"DanglingLinkAtTheFile", At::Final,
     [](auto& p, auto& v) { ASSERT_EQ(symlink((v + "-new").c_str(), p.c_str()), 0); }, false},
    {"PipeAtTheFile", At::Final, [](auto& p, auto&) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, false},
    {"FolderAtTheFile", At::Final, [](auto& p, auto&) { ASSERT_EQ(mkdir(p.c_str(), 0755), 0); }, false},
};

class Planted : public testing::TestWithParam<Hazard> {};

TEST_P(Planted, IsNeverWrittenThroughAndNothingWaits) {
    const Hazard& hazard = GetParam();
    for (std::size_t k = 0; k < Writers().size(); ++k) {
        SCOPED_TRACE(Writers()[k].name);
        test::TempFolder folder;
        const std::string victim = folder.Path() + "victim";
        folder.WriteFile("victim", "export SECRET=1\n");
        chmod(victim.c_str(), 0600);
        const std::string place = folder.Path() + "files/";
        ASSERT_EQ(mkdir(place.c_str(), 0700), 0);
        FinishesSoon([&] {
            // Planted here, where the names carry the writing process's id.
            const Writer writer = Writers()[k];
            if (hazard.at == At::Final) {
                hazard.plant(place + writer.file, victim);
            } else {
                for (const std::string& temp : writer.temporaries) hazard.plant(place + temp, victim);
            }
            // The replay never replaces a file, the cache and the settings replace a link or a
            // pipe at their name: each is sound as long as nothing was written through it.
            const bool written = writer.write(place);
            if (hazard.written) {
                EXPECT_TRUE(written);
            }
            if (written) {
                EXPECT_TRUE(writer.readsBack(place));
            }
        });
        struct stat info {};
        if (hazard.linkToTheVictim && Writers()[k].rewritesLinkedFile) {
            EXPECT_TRUE(fs::is_symlink(place + Writers()[k].file)) << "the link was replaced";
            EXPECT_TRUE(Writers()[k].readsBack(place));
            ASSERT_EQ(stat(victim.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0600u);
            continue;
        }
        EXPECT_EQ(folder.ReadFile("victim"), "export SECRET=1\n");
        EXPECT_FALSE(fs::exists(fs::symlink_status(victim + "-new"))) << "made through a dangling link";
        ASSERT_EQ(stat(victim.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Planted, testing::ValuesIn(kHazards),
                         [](const testing::TestParamInfo<Hazard>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace zarvo
