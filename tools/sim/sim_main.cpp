// zarvo-sim: careers or single races of one scenario and difficulty, played headless by the
// scripted rider, with the player's places per race and the careers' outcomes.
//
//   zarvo-sim [--scenario S] [--difficulty D] [--careers N] [--horse H] [--seed X] [-j J]
//   zarvo-sim --races N --race R [--scenario S] [--difficulty D] ...
//   zarvo-sim --all [--careers N] [--details]   every scenario at every difficulty
//   ... --save-replays DIR                      keeps every race's replay in DIR
//
// Career k of a run is played from its own seed (--seed and k), so the figures do not depend
// on -j. Careers run on the race model alone; a run that keeps replays is handed to
// zarvo-sim-screens beside it, the same program playing through the game's screens.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/calendar.hpp"
#ifdef ZARVO_SIM_SCREENS
#include "sim/career_sim.hpp"
#else
#include "sim/model_career.hpp"
#endif
#include "text/utf8.hpp"

namespace zarvo::sim {
namespace {

// RunAll writes a Tally's raw bytes into a pipe and reads them into another Tally in the parent. A
// member holding a pointer, such as a std::vector, would arrive as an address that means something
// only in the worker.
static_assert(std::is_trivially_copyable_v<Tally>, "tallies travel from the workers as bytes");

// Indexed by Settings::difficulty, 0 to 2. PrintDetails passes data() to a %s, so every entry has
// to stay a string literal with its closing zero byte.
constexpr std::string_view kDifficultyNames[] = {"low", "middle", "high"};

struct Options {
    Settings settings;
    long careers = 100;
    long races = 0;  // > 0: single races instead of careers
    int race = 0;
    bool all = false;
    bool details = false;
    // 0 means that -j was not given; Parse then replaces it, so RunAll sees at least 1.
    int jobs = 0;
    std::string data;
    // Empty: no replays kept. In the build without the screens, a folder here makes main hand the
    // whole run to the other program.
    std::string replays;
};

// Ends the process with status 2, while failures during a run give 1. Since it never returns, its
// callers need no error path of their own.
[[noreturn]] void Usage(const char* why) {
    std::fprintf(
        stderr,
        "zarvo-sim: %s\n"
        "usage: zarvo-sim [--scenario 0..5] [--difficulty 0..2] [--careers N] [--horse 0..4] [--seed X] [-j "
        "J]\n"
        "       zarvo-sim --races N --race R [--scenario S] [--difficulty D] [--horse H] [--seed X] [-j J]\n"
        "       zarvo-sim --all [--careers N] [--details] [--seed X] [-j J]\n"
        "       (--data DIR: the generated data files; by default the Data folder beside zarvo-sim)\n"
        "       (--save-replays DIR: the replay of every race played, for zarvo --replay FILE)\n",
        why);
    std::exit(2);
}

// Reads the value after option `i` and moves `i` onto it, so that Parse's loop next steps to the
// following option: for "-j 8", `i` goes from "-j" to "8". Both bounds are inclusive, and trailing
// characters as in "12x" are refused.
long Number(int& i, int argc, char** argv, long lo, long hi) {
    if (i + 1 >= argc) Usage("a value is missing");
    char* end = nullptr;
    const long v = std::strtol(argv[++i], &end, 10);
    if (*end != '\0' || v < lo || v > hi) Usage("a value is out of range");
    return v;
}

// An option given twice keeps its last value. The ranges checked here are what later code relies
// on when it indexes by scenario, difficulty and race without further checks.
Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--scenario")
            o.settings.scenario = static_cast<int>(Number(i, argc, argv, 0, data::kScenarioCount - 1));
        else if (a == "--difficulty")
            o.settings.difficulty = static_cast<int>(Number(i, argc, argv, 0, 2));
        else if (a == "--horse")
            o.settings.horse = static_cast<int>(Number(i, argc, argv, 0, 4));
        else if (a == "--careers")
            o.careers = Number(i, argc, argv, 1, 100000000);
        else if (a == "--races")
            o.races = Number(i, argc, argv, 1, 100000000);
        else if (a == "--race")
            o.race = static_cast<int>(Number(i, argc, argv, 0, kMaxRaces - 1));
        else if (a == "--seed")
            o.settings.seed = static_cast<std::uint64_t>(Number(i, argc, argv, 0, 0x7FFFFFFFFFFFFFFF));
        else if (a == "-j")
            o.jobs = static_cast<int>(Number(i, argc, argv, 1, 1024));
        else if (a == "--all")
            o.all = true;
        else if (a == "--details")
            o.details = true;
        else if (a == "--data") {
            if (i + 1 >= argc) Usage("--data needs a folder");
            o.data = argv[++i];
        } else if (a == "--save-replays") {
            if (i + 1 >= argc) Usage("--save-replays needs a folder");
            o.replays = argv[++i];
        } else
            Usage(("unknown argument " + std::string(a)).c_str());
    }
    // sysconf returns -1 when it cannot tell the number of processors; the maximum turns that into
    // one worker.
    if (o.jobs == 0) o.jobs = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
    return o;
}

// Resolves the running executable through /proc, so the files beside it are found whatever the
// working directory is. If the link cannot be read, the current directory stands in.
std::string OwnFolder() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : exe.parent_path().string();
}

// ---- work shared out over worker processes ----

struct Job {
    int config;  // index into the settings list
    long first;  // careers (or races) first..last-1
    long last;
};

#ifdef ZARVO_SIM_SCREENS
// Careers (or races) one after another on one started game: each begins from the game as it
// stood at its title (HeadlessGame puts it back), so the tallies are those of fresh games.
using Player = HeadlessGame;
#else
using Player = ModelCareers;
#endif

// Runs inside a worker. `k` is the career's number in the whole run, not within the job, and it
// picks the seed; that is why cutting the run into other chunks leaves the sums unchanged.
Tally RunJob(const Options& o, Player& game, const Settings& settings, const Job& job) {
    Tally tally;
    for (long k = job.first; k < job.last; ++k) {
        if (o.races > 0) {
            game.PlayRace(settings, o.race, k, tally);
        } else {
            game.PlayCareer(settings, k, tally);
        }
    }
    return tally;
}

std::vector<Tally> RunAll(const Options& o, const std::vector<Settings>& configs, long perConfig) {
    // Chunks small enough to keep every worker busy to the end.
    const long chunk = std::max(1L, std::min(50L, perConfig / std::max(1L, static_cast<long>(o.jobs))));
    std::vector<Job> jobs;
    for (int c = 0; c < static_cast<int>(configs.size()); ++c) {
        for (long k = 0; k < perConfig; k += chunk) jobs.push_back({c, k, std::min(perConfig, k + chunk)});
    }
    std::vector<Tally> tallies(configs.size());
    struct Worker {
        pid_t pid;
        // The read end of the worker's pipe.
        int fd;
        int config;
    };
    std::vector<Worker> running;
    std::size_t next = 0;
#ifdef ZARVO_SIM_SCREENS
    // Started once here: every worker forks with the game already at its title.
    HeadlessGame game(o.data, o.replays);
    if (!game.Started()) {
        std::fprintf(stderr, "zarvo-sim: the game did not start (no Japanese font?)\n");
        return {};
    }
#else
    // Built before the forks, so each worker starts with its own copy already made.
    ModelCareers game;
#endif
    // Output still buffered at a fork would be copied into the child too, so the buffers are
    // emptied first.
    std::fflush(nullptr);
    while (next < jobs.size() || !running.empty()) {
        // Tops the workers up to o.jobs. Once the jobs run out, the outer loop goes on only to
        // collect those still running.
        while (next < jobs.size() && static_cast<int>(running.size()) < o.jobs) {
            const Job job = jobs[next++];
            int fds[2];
            if (pipe(fds) != 0) {
                std::perror("zarvo-sim: pipe");
                std::exit(1);
            }
            const pid_t pid = fork();
            if (pid < 0) {
                std::perror("zarvo-sim: fork");
                std::exit(1);
            }
            // The child must not leave this block, or it would carry on with the parent's loop and
            // fork workers itself. Both ways out use _Exit, which skips the destructors and exit
            // handlers that belong to the parent.
            if (pid == 0) {
                close(fds[0]);
                const Tally t = RunJob(o, game, configs[static_cast<std::size_t>(job.config)], job);
                const char* bytes = reinterpret_cast<const char*>(&t);
                std::size_t done = 0;
                // write may take fewer bytes than asked, so it is repeated until the whole tally
                // is out.
                while (done < sizeof t) {
                    const ssize_t n = write(fds[1], bytes + done, sizeof t - done);
                    if (n <= 0) std::_Exit(1);
                    done += static_cast<std::size_t>(n);
                }
                std::_Exit(0);
            }
            // With the parent's write end closed, the child holds the only one, and read reports
            // the end of the data if the child dies early. Left open, it would keep the parent
            // waiting forever, and later workers would inherit it.
            close(fds[1]);
            running.push_back({pid, fds[0], job.config});
        }
        // Collect the oldest worker (its tally fits in the pipe, so it never waits for us).
        const Worker w = running.front();
        running.erase(running.begin());
        Tally t;
        char* bytes = reinterpret_cast<char*>(&t);
        std::size_t got = 0;
        while (got < sizeof t) {
            const ssize_t n = read(w.fd, bytes + got, sizeof t - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        close(w.fd);
        int status = 0;
        // Reaps the child, and its status is checked along with the byte count: a tally is added
        // only if it came whole and the worker exited with 0.
        waitpid(w.pid, &status, 0);
        if (got != sizeof t || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "zarvo-sim: a worker failed\n");
            std::exit(1);
        }
        tallies[static_cast<std::size_t>(w.config)].Add(t);
    }
    return tallies;
}

// ---- printing ----

// Columns a text takes in a terminal: wide for everything beyond ASCII.
int Columns(std::string_view text) {
    int n = 0;
    text::ForEachCodePoint(text, [&](char32_t c) { n += c < 0x80 ? 1 : 2; });
    return n;
}

// printf's own field width counts bytes, which would misalign names beyond ASCII. Three kanji are
// 9 bytes in UTF-8 but 6 columns, so a width of 24 adds 18 spaces. Longer text is left uncut.
std::string Padded(std::string_view text, int width) {
    std::string out(text);
    for (int n = Columns(text); n < width; ++n) out += ' ';
    return out;
}

// An empty whole gives 0 rather than a division by zero.
double Percent(long part, long whole) {
    return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

void PrintDetails(const Options& o, const Settings& s, const Tally& t, long count,
                  const data::CalendarTable& calendar) {
    // The temporary strings behind the c_str() calls live until the end of this full expression,
    // so they outlast the printf.
    std::printf("%s, difficulty %d (%s): %ld %s from seed %llu, %s\n",
                std::string(data::ScenarioName(s.scenario)).c_str(), s.difficulty,
                kDifficultyNames[s.difficulty].data(), count, o.races > 0 ? "races" : "careers",
                static_cast<unsigned long long>(s.seed),
                s.horse >= 0 ? ("horse " + std::to_string(s.horse)).c_str() : "the five horses in turn");
    std::printf("  %s runners  ridden    1st    2nd    3rd   4th+  mean place  cleared\n",
                Padded("race", 24).c_str());
    for (int r = 0; r < kMaxRaces; ++r) {
        const data::RaceEntry& race = calendar[s.scenario][r];
        // A scenario may fill fewer than kMaxRaces slots; the first empty name ends its calendar.
        if (race.Name.empty()) break;
        const RaceTally& rt = t.races[r];
        // Rows are numbered from 1 while --race counts from 0, so --race 0 fills the row numbered
        // 1.
        std::string name = std::to_string(r + 1) + " " + std::string(race.Name) +
                           (race.ClearCondition == data::kFinalRace ? " *" : "");
        // Nobody reached this slot, or another one was chosen with --race. Leaving here also keeps
        // the divisions by `ridden` below from meeting a zero.
        if (rt.ridden == 0) {
            std::printf("  %s       -       0\n", Padded(name, 24).c_str());
            continue;
        }
        // Six wins, three second places and one fifth give a sum of 6 + 6 + 5 = 17 over 10 rides:
        // a mean place of 1.70, with 10.0% in the 4th+ column.
        long placeSum = 0;
        long fourthOrWorse = 0;
        for (int p = 1; p <= kMaxPlace; ++p) {
            placeSum += p * rt.places[p];
            if (p >= 4) fourthOrWorse += rt.places[p];
        }
        std::printf(
            "  %s %7.1f %7ld %5.1f%% %5.1f%% %5.1f%% %5.1f%% %11.2f %7.1f%%\n", Padded(name, 24).c_str(),
            static_cast<double>(rt.runners) / static_cast<double>(rt.ridden), rt.ridden,
            Percent(rt.places[1], rt.ridden), Percent(rt.places[2], rt.ridden),
            Percent(rt.places[3], rt.ridden), Percent(fourthOrWorse, rt.ridden),
            static_cast<double>(placeSum) / static_cast<double>(rt.ridden), Percent(rt.cleared, rt.ridden));
    }
    // Single races leave the career outcomes at zero, so these lines are for careers only.
    if (o.races == 0) {
        std::printf("  completion %.1f %% (%ld of %ld); game end %.1f %%; game over %.1f %%\n",
                    Percent(t.complete, t.careers), t.complete, t.careers, Percent(t.gameEnd, t.careers),
                    Percent(t.gameOver, t.careers));
        std::printf("  (* the final race: run only after winning every race before it)\n");
    }
    if (t.stuck > 0) std::printf("  %ld runs did not end\n", t.stuck);
    std::printf("\n");
}

}  // namespace
}  // namespace zarvo::sim

int main(int argc, char** argv) {
    using namespace zarvo;
    using namespace zarvo::sim;
    Options o = Parse(argc, argv);
#ifdef ZARVO_SIM_SCREENS
    // A folder given with --data wins; otherwise the one beside the program is taken, but only if
    // it holds the file probed for here.
    if (o.data.empty()) {
        const std::string beside = OwnFolder() + "/Data";
        if (std::filesystem::exists(beside + "/Sys_00.dat")) o.data = beside;
    }
    if (o.data.empty()) std::fprintf(stderr, "zarvo-sim: no Data folder; running without the pictures\n");
#else
    // Replays are the race screens' to write.
    if (!o.replays.empty()) {
        const std::string screens = OwnFolder() + "/zarvo-sim-screens";
        // On success execv replaces this process and does not return, so the lines after it run
        // only on failure. The arguments go over unchanged and are parsed again there.
        execv(screens.c_str(), argv);
        std::fprintf(stderr, "zarvo-sim: cannot start %s to keep replays: %s\n", screens.c_str(),
                     std::strerror(errno));
        return 1;
    }
#endif
    const data::CalendarTable& calendar = data::Calendar();

    std::vector<Settings> configs;
    if (o.all) {
        // Scenario outside, difficulty inside: the table at the end finds its tallies by this
        // order. The horse and seed given apply to every pair.
        for (int sc = 0; sc < data::kScenarioCount; ++sc) {
            for (int d = 0; d < 3; ++d) configs.push_back({sc, d, o.settings.horse, o.settings.seed});
        }
    } else {
        configs.push_back(o.settings);
    }
    // --races takes precedence over --careers.
    const long count = o.races > 0 ? o.races : o.careers;
    const std::vector<Tally> tallies = RunAll(o, configs, count);
    if (tallies.empty()) return 1;

    if (!o.all || o.details) {
        for (std::size_t c = 0; c < configs.size(); ++c)
            PrintDetails(o, configs[c], tallies[c], count, calendar);
    }
    if (o.all) {
        std::printf(
            "Completion rate of the scripted rider over %ld careers per scenario and difficulty (seed "
            "%llu):\n\n",
            count, static_cast<unsigned long long>(o.settings.seed));
        std::printf("| scenario | low | middle | high |\n|---|---|---|---|\n");
        for (int sc = 0; sc < data::kScenarioCount; ++sc) {
            std::printf("| %s |", std::string(data::ScenarioName(sc)).c_str());
            for (int d = 0; d < 3; ++d) {
                // Scenario 2 at difficulty 1 is entry 2 * 3 + 1 = 7, matching the order in which
                // the configurations were pushed.
                const Tally& t = tallies[static_cast<std::size_t>(sc * 3 + d)];
                std::printf(" %.1f %% |", Percent(t.complete, t.careers));
            }
            std::printf("\n");
        }
    }
    return 0;
}
