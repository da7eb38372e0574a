#include <sys/stat.h>

#include <cstdio>

#include "app/display_mode.hpp"
#include "app/game.hpp"
#include "app/game_settings.hpp"
#include "app/save_file.hpp"
#include "app/screens.hpp"
#include "app/shutdown.hpp"
#include "data/load_game_data.hpp"
#include "present/primitives.hpp"
#include "present/resources.hpp"

namespace zarvo {

namespace {

void CannotWrite(Game& game) {
    if (game.saveWarned) return;
    std::fprintf(stderr, "zarvo: cannot write the save file in %s\n",
                 game.saveFolder.empty() ? "any folder" : game.saveFolder.c_str());
    game.saveWarned = true;
}

// A file the player cannot read may hold all their progress: it is left alone, and the game
// plays on without saving rather than replace it with what little it knows.
void TellUnreadable(Game& game, const SaveFileRead& read) {
    const std::string path = game.saveFolder + kSaveFileName;
    std::fprintf(stderr,
                 "zarvo: cannot read the save file %s (%s); playing without saving so that it is kept. "
                 "Make it readable (chmod u+rw '%s') and start again\n",
                 path.c_str(), read.problem.c_str(), path.c_str());
    game.saveBlocked = true;
}

// The progress of the save file, and of a copy left in the program folder by an earlier run
// (the folder since made read-only, or written by root): per scenario the higher.
Progress ReadProgress(Game& game) {
    const SaveFileRead read = InspectSaveFile(game.saveFolder);
    if (read.state == SaveFileRead::State::Unreadable) TellUnreadable(game, read);
    if (read.state == SaveFileRead::State::Damaged) {
        std::fprintf(stderr, "zarvo: the save file %s%s is damaged (%s); what it no longer shows counts as not cleared\n",
                     game.saveFolder.c_str(), kSaveFileName, read.problem.c_str());
    }
    Progress progress = read.progress;
    if (!game.oldSaveFolder.empty()) {
        const SaveFileRead old = InspectSaveFile(game.oldSaveFolder);
        progress = MergeProgress(progress, old.progress);
    }
    return progress;
}

}  // namespace

bool StartUp(Game& game, int& exitCode) {
    exitCode = 0;
    game.state.AppPath = game.platform.ExecutableFolder();
    if (game.state.AppPath.empty() || game.state.AppPath.back() != '/') game.state.AppPath += '/';
    // An installed game's folder belongs to the system, whoever runs it (root could write there).
    struct stat marker{};
    const bool installed = stat((game.state.AppPath + kInstalledMarker).c_str(), &marker) == 0;
    game.saveFolder = ChooseSaveFolder(game.state.AppPath, installed);
    if (game.saveFolder != game.state.AppPath) game.oldSaveFolder = game.state.AppPath;

    // A second copy on the same save file leaves everything to the first: nothing shown,
    // nothing touched.
    if (!game.platform.AcquireInstanceLock(game.saveFolder.empty() ? game.state.AppPath : game.saveFolder)) {
        return false;
    }
    LoadSettings(game);

    if (!game.window.LoadFonts()) {
        exitCode = 1;
        return false;
    }
    // Without its Data folder the game still runs, without pictures and in silence: say so once
    // here; the picture and sound players keep quiet about the files of a missing folder.
    struct stat data{};
    if (stat((game.state.AppPath + "Data").c_str(), &data) != 0 || !S_ISDIR(data.st_mode)) {
        std::fprintf(stderr, "zarvo: no Data folder in %s; playing without its pictures, music and sounds\n",
                     game.state.AppPath.c_str());
    }

    present::LoadResourcePictures(game.window);

    // Switch to 640 x 480 at the current depth when the display offers it.
    const platform::ScreenInfo screen = game.platform.CurrentScreen();
    const std::vector<platform::DisplayMode> modes = game.platform.DisplayModes();
    const DisplaySearch search = SearchDisplayModes(modes, screen);
    game.savedMode = search.saved;
    bool switched = false;
    if (search.target >= 0) {
        platform::DisplayMode target = modes[static_cast<std::size_t>(search.target)];
        target.index = search.target;
        if (game.platform.TestDisplayMode(target)) switched = game.platform.ChangeDisplayMode(target);
    }
    game.platform.ShowWindow(switched);

    if (game.saveFolder.empty()) {
        std::fprintf(stderr, "zarvo: no writable folder for the save file; progress will not be kept\n");
        game.saveWarned = true;
    } else if (!installed && game.saveFolder != game.state.AppPath) {
        std::fprintf(stderr, "zarvo: the game's folder is read-only; keeping the save file in %s\n",
                     game.saveFolder.c_str());
    }
    game.state.ScenarioProgress = ReadProgress(game);
    for (int attempt = 0; attempt < 11; ++attempt) {
        if (game.platform.MakeTopMost()) break;
    }

    game.window.Refresh();
    present::ShowBusyBadge(game.window, game.state.AppPath);
    data::LoadGameData(game);
    ShowTitle(game);
    return true;
}

void SaveProgress(Game& game) {
    if (game.saveBlocked) return;
    if (game.saveFolder.empty()) {
        CannotWrite(game);
        return;
    }
    // Another copy (or a hand) may have changed the file since: what it records is kept too.
    const SaveFileRead disk = InspectSaveFile(game.saveFolder);
    if (disk.state == SaveFileRead::State::Unreadable) {
        TellUnreadable(game, disk);
        return;
    }
    if (disk.state == SaveFileRead::State::Damaged) {
        const std::string copy = KeepSaveFileCopy(game.saveFolder);
        if (copy.empty()) {
            std::fprintf(stderr, "zarvo: cannot keep a copy of the damaged save file %s%s; leaving it as it is\n",
                         game.saveFolder.c_str(), kSaveFileName);
            game.saveBlocked = true;
            return;
        }
        std::fprintf(stderr, "zarvo: the damaged save file is kept as %s\n", copy.c_str());
    }
    if (disk.state != SaveFileRead::State::Absent) {
        game.state.ScenarioProgress = MergeProgress(game.state.ScenarioProgress, disk.progress);
    }
    if (!WriteSaveFile(game.saveFolder, game.state.ScenarioProgress)) CannotWrite(game);
}

void Shutdown(Game& game) {
    game.unloaded = true;
    present::PlayEffect(game.state, game.music, "Data/Snd_99.dat", false, true);
    present::StopMusic(game.music);
    SaveProgress(game);
    present::ReleaseSurfaces(game.state);
    if (game.savedMode.index >= 0) game.platform.RestoreDisplayMode(game.savedMode);
}

}  // namespace zarvo
