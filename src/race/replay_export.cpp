/*
 * Plays a recorded race again tick by tick and turns each composed window frame into a frame of an
 * animated GIF. ExportReplayBeside sets up a separate Game and hands it to ExportReplay, which
 * checks the target, has RenderReplayGif build the whole animation in memory and only then writes
 * it, so a failed rendering leaves no file. The functions that return a string return an empty one
 * for success and otherwise the reason for the failure.
 */
#include "race/replay_export.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/event_loop.hpp"
#include "core/game.hpp"
#include "platform/fake_platform.hpp"
#include "platform/safe_file.hpp"
#include "prep/surfaces.hpp"
#include "present/gif.hpp"
#include "present/resources.hpp"
#include "race/race_replay.hpp"
#include "race/race_tick.hpp"

namespace zarvo::race {

std::string ExportTargetProblem(const std::string& out) {
    if (out.empty() || out.back() == '/') return "no file name given";
    const std::size_t slash = out.rfind('/');
    // "race.gif" gives ".", "/race.gif" gives "/" and "/tmp/race.gif" gives "/tmp"; the middle
    // case is separate because substr(0, 0) would be empty.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : out.substr(0, slash);
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return "there is no folder " + folder;
    // Creating a name in a folder takes search permission as well as write permission.
    if (access(folder.c_str(), W_OK | X_OK) != 0) return "the folder " + folder + " is not writable";
    if (lstat(out.c_str(), &info) == 0) {
        if (S_ISLNK(info.st_mode)) return "it is a symbolic link; give the file itself";
        if (!S_ISREG(info.st_mode)) return "something other than a file has that name";
    }
    return {};
}

bool RenderReplayGif(Game& game, const ReplayData& replay, std::vector<std::uint8_t>& gif, std::string& error,
                     ExportFigures* figures) {
    if (!game.window.LoadFonts()) {
        error = "the window font cannot be loaded";
        return false;
    }
    present::LoadResourcePictures(game.window);
    CreateSurfaces(game.state, game.window);
    ReplayKeeper& r = Keeper(game);
    r.folder.clear();
    if (!PlayReplayFile(game, replay, error)) return false;
    FinishBuilding(game);
    if (game.state.ScreenMode != ScreenMode::Replay) {
        error = "its race could not be set up";
        return false;
    }
    // The replay's mark goes: the frames are the race's own.
    const present::Rect& box = kReplayMarkBox;
    // This has to come before the first ComposeFrame, or the mark would be in the gate's frame.
    present::Blit(game.window.image, box.left, box.top, box.Width(), box.Height(), r.markUnder, 0, 0);

    present::GifAnimation animation(present::kWindowWidth, present::kWindowHeight);
    present::Surface frame;
    game.window.ComposeFrame(frame);
    animation.Add(frame, kExportGateHundredths);
    std::size_t tick = 0;
    bool finished = false;
    RaceModel& m = r.play;
    while (!finished && tick < r.data.commands.size()) {
        finished = StepRace(game, m.field, m.random, m.difficulty,
                            UnpackCommand(r.data.commands[tick++]).value_or(RideCommand{}));
        game.window.ComposeFrame(frame);
        // The recording can run out before StepRace reports the finish, and that tick then counts
        // as the last one too. With an overrun of 40 the last frame shows for 300 - 40 = 260
        // hundredths; with 295 the difference is 5, so the tick's own 10 is used.
        const bool last = finished || tick == r.data.commands.size();
        // The gate's photograph takes longer to build up than the gate is held: the end's hold
        // gives that time back, so the ride lasts as long as it did.
        animation.Add(frame, last
                                 ? std::max(kExportTickHundredths, kExportEndHundredths - animation.Overrun())
                                 : kExportTickHundredths);
    }
    // A different outcome does not fail the export: the GIF is still delivered, with the
    // difference noted in `figures` and on stderr.
    const std::string difference = OutcomeDifference(r.data, tick, m.field);
    if (!animation.Finish(gif, error)) return false;
    if (figures != nullptr) {
        figures->ticks = tick;
        figures->frames = animation.Frames();
        figures->bytes = gif.size();
        figures->desynchronised = !difference.empty();
    }
    if (!difference.empty())
        std::fprintf(stderr, "zarvo: the replay no longer ends as it was recorded: %s\n", difference.c_str());
    return true;
}

std::string ExportReplay(Game& game, const ReplayData& replay, const std::string& out,
                         ExportFigures* figures) {
    if (std::string problem = ExportTargetProblem(out); !problem.empty()) return problem;
    std::vector<std::uint8_t> gif;
    std::string error;
    if (!RenderReplayGif(game, replay, gif, error, figures)) return error;
    if (const int failed = platform::WriteFileAtomically(out, {gif}); failed != 0)
        return std::strerror(failed);
    return {};
}

std::string ExportReplayBeside(const Game& running, const ReplayData& replay, const std::string& out,
                               ExportFigures* figures) {
    // Declared before `game`, which is built on it, so that it is destroyed after it.
    platform::FakePlatform unseen;
    unseen.folder = running.state.AppPath;
    Game game(unseen);
    game.state.AppPath = running.state.AppPath;
    game.settings = running.settings;
    StartLanguage(game);
    game.tables = running.tables;
    return ExportReplay(game, replay, out, figures);
}

}  // namespace zarvo::race
