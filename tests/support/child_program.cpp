#include "tests/support/child_program.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "tests/support/child_end.h"

extern char** environ;

namespace test_support {

namespace {

std::vector<char*> pointers_to(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProgram::ChildProgram(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment,
                           const std::filesystem::path& output_file) {
    std::vector<std::string> argv_texts{program.string()};
    argv_texts.insert(argv_texts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env_texts = environment;
    std::vector<char*> argv = pointers_to(argv_texts);
    std::vector<char*> envp = pointers_to(env_texts);

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_file.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // The child starts with every signal at its default action and none blocked, whatever the
    // test program has set.
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int failed =
        ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    if (failed != 0) return;
    pid_ = pid;
    end_fd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
}

ChildProgram::~ChildProgram() {
    if (pid_ > 0 && !collected_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (end_fd_ >= 0) ::close(end_fd_);
}

bool ChildProgram::signal(int signal_number) const {
    return pid_ > 0 && !collected_ && ::kill(pid_, signal_number) == 0;
}

bool ChildProgram::ended() const {
    if (collected_) return true;
    if (end_fd_ < 0) return false;
    pollfd look{end_fd_, POLLIN, 0};
    return ::poll(&look, 1, 0) == 1;
}

std::optional<int> ChildProgram::wait_end(std::chrono::milliseconds limit) {
    if (pid_ <= 0 || collected_ || end_fd_ < 0) return std::nullopt;
    if (!readable_within(end_fd_, limit)) return std::nullopt;
    int status = 0;
    if (::waitpid(pid_, &status, 0) != pid_) return std::nullopt;
    collected_ = true;
    return status;
}

std::vector<std::string> environment_without(const std::vector<std::string>& leave_out) {
    std::vector<std::string> kept;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool left_out = false;
        for (const std::string& other : leave_out) left_out = left_out || other == name;
        if (!left_out) kept.push_back(text);
    }
    return kept;
}

std::string describe_wait_status(int status) {
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
        return "signal " + std::to_string(WTERMSIG(status)) + " (" + ::strsignal(WTERMSIG(status)) +
               ")";
    }
    return "status " + std::to_string(status);
}

}  // namespace test_support
