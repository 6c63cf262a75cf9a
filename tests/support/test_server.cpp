/*
 * Runs a Python server script as a child process with pipes on its standard input and output. The
 * constructor blocks until the script's first line arrives or time runs out, and takes the URL
 * from it. The input pipe stays open for the object's life, as closing it is the signal to exit.
 */
#include "test_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "test_env.h"

extern char **environ;

namespace ZMedia::test {

namespace {

constexpr int kReadyTimeoutMs = 15000;
constexpr int kExitTimeoutMs = 3000;

// Reads up to the first line feed, for at most timeout_ms in all.
std::string read_line(int fd, int timeout_ms) {
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        // Worked out anew for each byte, so a slow writer cannot stretch the total. It is clamped
        // at 0 because a negative timeout makes poll wait forever.
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        if (poll(&p, 1, left > 0 ? left : 0) <= 0) break;
        char c;
        // End of file also ends the loop, so a child that dies early gives an empty result at
        // once, and an unfinished line is dropped.
        if (read(fd, &c, 1) != 1) break;
        if (c == '\n') return line;
        line += c;
    }
    return "";
}

}  // namespace

TestServer::TestServer(const std::string &script, const std::vector<std::string> &args) {
    int in[2], out[2];
    // Close-on-exec, so that no other child keeps this server's stdin open.
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    std::vector<std::string> argv_s{"python3", test_source_dir() + "/servers/" + script};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    std::vector<char *> argv;
    // These pointers lead into argv_s, which must not change until the spawn is done.
    for (auto &a : argv_s) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicates on 0 and 1 do not inherit close-on-exec, so they survive into the script
    // while the original pipe ends close.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop the child's ends: with out[1] still open here, read_line would never
    // see end of file.
    close(in[0]);
    close(out[1]);
    stdin_fd_ = in[1];

    std::string line = pid_ > 0 ? read_line(out[0], kReadyTimeoutMs) : "";
    // From here on nobody reads the script's output, so a later print meets a broken pipe.
    close(out[0]);
    const std::string ready = "READY ";
    if (line.compare(0, ready.size(), ready) == 0) url_ = line.substr(ready.size());
}

TestServer::~TestServer() {
    if (stdin_fd_ >= 0) close(stdin_fd_);
    // Needed before kill, which takes -1 to mean every process it may signal.
    if (pid_ <= 0) return;
    // Up to 300 checks, 10 ms apart. After that the child is killed, and the blocking waitpid
    // keeps it from staying a zombie.
    for (int waited = 0; waited < kExitTimeoutMs; waited += 10) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

}  // namespace ZMedia::test
