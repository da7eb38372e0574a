// For the benchmarks that start the game, or a plain SDL program, as a whole process of its
// own: where those programs are, the environment they get, and the game's music put in its
// cache beforehand.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace zarvo::bench {

// The folder this benchmark program is in: the game and the plain program are built beside it.
inline std::string OwnFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("./") : self.parent_path().string() + "/";
}

// Our environment with `extra` ("NAME=value") laid over it.
inline std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        const auto named = [&entry](const std::string& x) {
            return entry.substr(0, entry.find('=') + 1) == x.substr(0, x.find('=') + 1);
        };
        if (std::none_of(extra.begin(), extra.end(), named)) env.emplace_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// posix_spawn's argv (`program`, then `args`) and envp, pointing into strings kept here.
class SpawnLists {
  public:
    SpawnLists(const std::string& program, std::vector<std::string> args, std::vector<std::string> env)
        : args_(std::move(args)), env_(std::move(env)) {
        args_.insert(args_.begin(), program);
        for (std::string& a : args_) argv_.push_back(a.data());
        for (std::string& e : env_) envp_.push_back(e.data());
        argv_.push_back(nullptr);
        envp_.push_back(nullptr);
    }
    SpawnLists(const SpawnLists&) = delete;
    SpawnLists& operator=(const SpawnLists&) = delete;

    char* const* Argv() const { return argv_.data(); }
    char* const* Envp() const { return envp_.data(); }

  private:
    std::vector<std::string> args_;
    std::vector<std::string> env_;
    std::vector<char*> argv_;
    std::vector<char*> envp_;
};

// True once a finished piece (a .pcm file, put there whole by a rename) is in `folder`.
inline bool HoldsRenderedPiece(const std::string& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".pcm" && entry.is_regular_file(error)) return true;
    }
    return false;
}

// The title's music rendered into the game folder's own cache by one start left running until
// it is there (about ten seconds of CPU), so that what is measured next reads it as every
// start but the very first does. False when it did not come within two minutes.
inline bool WarmMusicCache(const std::string& program, std::vector<std::string> args,
                           std::vector<std::string> env, const std::string& cacheFolder) {
    const SpawnLists lists(program, std::move(args), std::move(env));
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, lists.Argv(), lists.Envp()) != 0) return false;
    bool warm = false;
    for (int i = 0; i < 1200 && !warm; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        warm = HoldsRenderedPiece(cacheFolder);
        int status = 0;
        if (!warm && waitpid(pid, &status, WNOHANG) == pid) return false;  // it ended without it
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return warm;
}

}  // namespace zarvo::bench
