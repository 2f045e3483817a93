/* A board library whose orderly end never returns, for the tests of the program's forced end:
 * it exports the four functions the program binds (with the board library's own signatures),
 * initialises fine, and records what it is asked, one line a call, in the file named by
 * ZEM_HANGING_END_RECORD ("initialize", "direction", "level XX" with the level in hex,
 * "uninitialize"). Each line is one plain write(2) on a descriptor opened for appending, so
 * that a line is on disk as soon as the call has made it, even when the process is killed
 * right after.
 *
 * EApiLibUnInitialize records its call and then blocks for ever. With ZEM_HANGING_END_LEVELS
 * set to "hang", every level written after that (the forced end's last word) is recorded and
 * then blocks for ever as well. */

#include <fcntl.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "boardlib/api/kelvra.h"

static atomic_int uninitialize_entered = 0;

static void record(const char* line, size_t length) {
    const char* file = getenv("ZEM_HANGING_END_RECORD");
    if (file == NULL) return;
    const int fd = open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    ssize_t written = write(fd, line, length);
    (void)written;
    close(fd);
}

static void block_for_ever(void) {
    for (;;) pause();
}

uint32_t EApiLibInitialize(void) {
    record("initialize\n", 11);
    return 0;
}

uint32_t EApiGPIOSetDirection(uint32_t id, uint32_t bit_mask, uint32_t direction) {
    (void)id;
    (void)bit_mask;
    (void)direction;
    record("direction\n", 10);
    return 0;
}

uint32_t EApiGPIOSetLevel(uint32_t id, uint32_t bit_mask, uint32_t level) {
    static const char digits[] = "0123456789ABCDEF";
    char line[] = "level XX\n";
    (void)id;
    (void)bit_mask;
    line[6] = digits[(level >> 4) & 0xF];
    line[7] = digits[level & 0xF];
    record(line, sizeof line - 1);
    if (uninitialize_entered) {
        const char* levels = getenv("ZEM_HANGING_END_LEVELS");
        if (levels != NULL && strcmp(levels, "hang") == 0) block_for_ever();
    }
    return 0;
}

uint32_t EApiLibUnInitialize(void) {
    record("uninitialize\n", 13);
    uninitialize_entered = 1;
    block_for_ever();
    return 0;
}
