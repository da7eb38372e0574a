#include <sys/stat.h>

#include <array>
#include <cstdio>

#include "app/load_game_data.hpp"
#include "app/shutdown.hpp"
#include "core/game.hpp"
#include "core/game_settings.hpp"
#include "core/save_file.hpp"
#include "platform/safe_file.hpp"
#include "prep/surfaces.hpp"
#include "present/art/icon.hpp"
#include "present/primitives.hpp"
#include "present/resources.hpp"
#include "race/race_replay.hpp"
#include "screens/screens.hpp"

namespace zarvo {
namespace {

void SetWindowIcon(platform::Platform& platform) {
    using present::art::kIconSide;
    std::array<std::uint32_t, kIconSide * kIconSide> argb{};
    for (int y = 0; y < kIconSide; ++y) {
        for (int x = 0; x < kIconSide; ++x) {
            const std::uint32_t rgba = present::art::IconColour(present::art::kIconHead[y][x]);
            argb[static_cast<std::size_t>(y * kIconSide + x)] = (rgba >> 8) | (rgba << 24);
        }
    }
    platform.SetWindowIcon(kIconSide, argb.data());
}

}  // namespace

bool StartUp(Game& game, int& exitCode, const race::ReplayData* replay) {
    exitCode = 0;
    InstallScreens(game);
    game.state.AppPath = game.platform.ExecutableFolder();
    if (game.state.AppPath.empty() || game.state.AppPath.back() != '/') game.state.AppPath += '/';
    game.music.folder = game.state.AppPath;
    // An installed game's folder belongs to the system, whoever runs it (root could write there).
    struct stat marker {};
    const bool installed = stat((game.state.AppPath + kInstalledMarker).c_str(), &marker) == 0;
    game.saveFolder = ChooseSaveFolder(game.state.AppPath, installed);
    if (game.saveFolder != game.state.AppPath) game.oldSaveFolder = game.state.AppPath;

    // A second copy on the same save file leaves everything to the first: nothing shown,
    // nothing touched.
    if (!game.platform.AcquireInstanceLock(game.saveFolder.empty() ? game.state.AppPath : game.saveFolder)) {
        // Asked for a replay, the player is told why none shows.
        if (replay != nullptr) {
            std::fprintf(
                stderr,
                "zarvo: Zarvo is already running on this save file; close it to watch the replay %s\n",
                game.commandLine.replayFile.c_str());
            exitCode = 1;
        }
        return false;
    }
    // What killed writes left behind, now that no other copy of ours is writing here.
    platform::RemoveStaleTemporaries(game.saveFolder.empty() ? game.state.AppPath : game.saveFolder);
    if (const std::string& replays = race::Keeper(game).folder; !replays.empty())
        platform::RemoveStaleTemporaries(replays);
    if (const std::size_t slash = game.settingsPath.rfind('/'); slash != std::string::npos)
        platform::RemoveStaleTemporaries(game.settingsPath.substr(0, slash));
    LoadSettings(game);
    StartSound(game);
    StartLanguage(game);

    if (!game.window.LoadFonts()) {
        exitCode = 1;
        return false;
    }
    // Without its Data folder the game still runs, without pictures and in silence: say so once
    // here; the picture and sound players keep quiet about the files of a missing folder.
    struct stat data {};
    if (stat((game.state.AppPath + "Data").c_str(), &data) != 0 || !S_ISDIR(data.st_mode)) {
        std::fprintf(stderr, "zarvo: no Data folder in %s; playing without its pictures, music and sounds\n",
                     game.state.AppPath.c_str());
    }

    present::LoadResourcePictures(game.window);

    SetWindowIcon(game.platform);
    game.platform.ShowWindow(game.settings.display == DisplayChoice::Fullscreen, game.settings.scale);

    if (game.saveFolder.empty()) {
        std::fprintf(stderr, "zarvo: no writable folder for the save file; progress will not be kept\n");
        game.saveWarned = true;
    } else if (!installed && game.saveFolder != game.state.AppPath) {
        std::fprintf(stderr, "zarvo: the game's folder is read-only; keeping the save file in %s\n",
                     game.saveFolder.c_str());
    }
    game.state.ScenarioProgress = LoadProgress(game);
    for (int attempt = 0; attempt < 11; ++attempt) {
        if (game.platform.MakeTopMost()) break;
    }

    game.window.Refresh();
    present::ShowBusyBadge(game.window, game.state.AppPath);
    data::LoadGameData(game);
    if (replay == nullptr) {
        ShowTitle(game);
        return true;
    }
    // The replay asked for comes first; the title (and a first run's window) after it.
    std::string error;
    race::Keeper(game).source = game.commandLine.replayFile;
    race::Keeper(game).offerAtEnd = true;
    if (!race::PlayReplayFile(game, *replay, error)) {
        std::fprintf(stderr, "zarvo: cannot play the replay %s: %s\n", game.commandLine.replayFile.c_str(),
                     error.c_str());
        Shutdown(game);
        exitCode = 2;
        return false;
    }
    return true;
}

void Shutdown(Game& game) {
    game.unloaded = true;
    present::PlayEffect(game.music, present::kChimeEffect);
    present::StopMusic(game.music);
    SaveProgress(game);
    ReleaseSurfaces(game.state);
}

}  // namespace zarvo
