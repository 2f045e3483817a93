/*
 * Judges from /proc whether another thread of this process is blocked on a futex. Each look reads
 * the thread's status and syscall entries into a stack buffer and reduces them to three values.
 * Two looks with yields between them must agree, since one alone cannot tell a lasting wait from a
 * passing one. An entry that cannot be read leaves its defaults, which count as not asleep and in
 * no call.
 */
#include "tests/support/thread_look.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

namespace test_support {

namespace {

// What /proc shows of a thread of this process: asleep in a call, which call, and how often it
// has given up the processor.
struct ThreadLook {
    bool asleep = false;
    long call = -1;
    long switches = -1;
    bool operator==(const ThreadLook&) const = default;
};

std::optional<std::size_t> read_proc(pid_t thread, const char* file, char* text, std::size_t size) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/%s", static_cast<int>(thread), file);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // One byte is kept back for the terminator, which the string searches in the callers rely on.
    const ssize_t got = ::read(fd, text, size - 1);
    ::close(fd);
    if (got <= 0) return std::nullopt;
    text[got] = '\0';
    return static_cast<std::size_t>(got);
}

long field_after(const char* text, const char* name) {
    const char* at = std::strstr(text, name);
    return at ? std::strtol(at + std::strlen(name), nullptr, 10) : -1;
}

ThreadLook look_at(pid_t thread) {
    ThreadLook look;
    char text[2048];
    if (read_proc(thread, "status", text, sizeof text)) {
        if (const char* state = std::strstr(text, "State:")) {
            state += std::strlen("State:");
            while (*state == ' ' || *state == '\t') ++state;
            look.asleep = *state == 'S';
        }
        // The leading newline keeps this search from matching inside nonvoluntary_ctxt_switches,
        // which ends in the same letters.
        const long voluntary = field_after(text, "\nvoluntary_ctxt_switches:");
        const long forced = field_after(text, "\nnonvoluntary_ctxt_switches:");
        if (voluntary >= 0 && forced >= 0) look.switches = voluntary + forced;
    }
    if (read_proc(thread, "syscall", text, sizeof text)) look.call = std::strtol(text, nullptr, 10);
    return look;
}

}  // namespace

bool waits_on_a_lock(pid_t thread) {
    const ThreadLook first = look_at(thread);
    if (!first.asleep || first.call != SYS_futex) return false;
    // A thread that wakes and sleeps again meanwhile has given up the processor once more, so its
    // count moves, say from 41 to 42, and the looks differ.
    for (int i = 0; i < 100; ++i) std::this_thread::yield();
    return look_at(thread) == first;
}

}  // namespace test_support
