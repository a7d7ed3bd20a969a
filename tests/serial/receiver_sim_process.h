#pragma once

// Starts sendolin-receiver-sim as a child process for one test and stops it
// again; every wait is bounded so that a broken exchange cannot hang CI.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace sendolin::testing {

inline std::string binary_path(const std::string& relative) {
    return std::string(SENDOLIN_BINARY_DIR) + "/" + relative;
}

inline std::string scratch_folder(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("sendolin-serial-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

/// Runs a program to its end (at most `timeout_s`), with stderr and stdout in
/// `output`; returns its exit status, or -1 when it had to be killed.
inline int run_program(const std::vector<std::string>& args, const std::string& folder,
                       std::string& output, int timeout_s = 60) {
    const std::string out_path = folder + "/program-output.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string here = std::filesystem::current_path().string();
    std::filesystem::current_path(folder);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    std::filesystem::current_path(here);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            output = read_file(out_path);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    output = read_file(out_path);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ReceiverSimProcess {
  public:
    /// Starts the simulator for one session with `options`; `device()` is
    /// empty when it did not come up.
    ReceiverSimProcess(const std::string& folder, std::vector<std::string> options) {
        stderr_path_ = folder + "/sim-stderr.txt";
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, 2, stderr_path_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> args = {binary_path("tools/receiver_sim/sendolin-receiver-sim"),
                                         "--sessions", "1"};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawned != 0) {
            pid_ = -1;
            close(out[0]);
            return;
        }
        // The first line is the device path.
        std::string line;
        pollfd p{out[0], POLLIN, 0};
        while (line.find('\n') == std::string::npos && poll(&p, 1, 5000) > 0) {
            char buffer[256];
            const ssize_t got = read(out[0], buffer, sizeof buffer);
            if (got <= 0) break;
            line.append(buffer, static_cast<std::size_t>(got));
        }
        close(out[0]);
        if (const auto end = line.find('\n'); end != std::string::npos)
            device_ = line.substr(0, end);
    }
    ~ReceiverSimProcess() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGTERM);
            wait_for_exit(5);
        }
    }
    ReceiverSimProcess(const ReceiverSimProcess&) = delete;
    ReceiverSimProcess& operator=(const ReceiverSimProcess&) = delete;

    const std::string& device() const { return device_; }

    /// The simulator's exit status after its session (-1: did not end in time).
    int wait_for_exit(int timeout_s = 20) {
        if (exited_) return status_;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                exited_ = true;
                return status_ = -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        exited_ = true;
        return status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string messages() const { return read_file(stderr_path_); }

  private:
    pid_t pid_ = -1;
    std::string device_;
    std::string stderr_path_;
    bool exited_ = false;
    int status_ = -1;
};

} // namespace sendolin::testing
