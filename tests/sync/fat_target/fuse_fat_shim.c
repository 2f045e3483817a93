/* A removable disk as a FAT file system in user space shows it to a program, put in front of the C
 * library with LD_PRELOAD: below the folder named by the environment variable FUSE_FAT_SHIM_ROOT,
 * changing permissions answers ENOSYS and a rename gives the renamed file the time of the rename.
 * Everywhere else the calls go through unchanged. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static void* next_symbol(const char* name) {
    return dlsym(RTLD_NEXT, name);
}

/* Whether the file at `path` (which exists) lies below the shim's root. */
static int below_root(const char* path) {
    const char* root = getenv("FUSE_FAT_SHIM_ROOT");
    char real_root[PATH_MAX];
    char real_path[PATH_MAX];
    size_t length;
    if (root == NULL || *root == '\0' || path == NULL) return 0;
    if (realpath(root, real_root) == NULL || realpath(path, real_path) == NULL) return 0;
    length = strlen(real_root);
    return strncmp(real_path, real_root, length) == 0 &&
           (real_path[length] == '/' || real_path[length] == '\0');
}

static int fd_below_root(int fd) {
    char link[64];
    char path[PATH_MAX];
    ssize_t n;
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    n = readlink(link, path, sizeof path - 1);
    if (n < 0) return 0;
    path[n] = '\0';
    return below_root(path);
}

static int refuse(void) {
    errno = ENOSYS;
    return -1;
}

/* The file system stamps a renamed file with the time of the rename. */
static void stamp_now(const char* path) {
    if (below_root(path)) utimensat(AT_FDCWD, path, NULL, 0);
}

int fchmod(int fd, mode_t mode) {
    int (*real)(int, mode_t);
    void* symbol = next_symbol("fchmod");
    if (fd_below_root(fd)) return refuse();
    memcpy(&real, &symbol, sizeof real);
    return real(fd, mode);
}

int chmod(const char* path, mode_t mode) {
    int (*real)(const char*, mode_t);
    void* symbol = next_symbol("chmod");
    if (below_root(path)) return refuse();
    memcpy(&real, &symbol, sizeof real);
    return real(path, mode);
}

int fchmodat(int dirfd, const char* path, mode_t mode, int flags) {
    int (*real)(int, const char*, mode_t, int);
    void* symbol = next_symbol("fchmodat");
    if ((dirfd == AT_FDCWD || path[0] == '/') && below_root(path)) return refuse();
    memcpy(&real, &symbol, sizeof real);
    return real(dirfd, path, mode, flags);
}

int rename(const char* from, const char* to) {
    int (*real)(const char*, const char*);
    void* symbol = next_symbol("rename");
    int result;
    memcpy(&real, &symbol, sizeof real);
    result = real(from, to);
    if (result == 0) stamp_now(to);
    return result;
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) {
    int (*real)(int, const char*, int, const char*);
    void* symbol = next_symbol("renameat");
    int result;
    memcpy(&real, &symbol, sizeof real);
    result = real(from_dir, from, to_dir, to);
    if (result == 0 && (to_dir == AT_FDCWD || to[0] == '/')) stamp_now(to);
    /* Relative to an open folder of the disk. */
    if (result == 0 && to_dir != AT_FDCWD && to[0] != '/' && fd_below_root(to_dir))
        utimensat(to_dir, to, NULL, 0);
    return result;
}
