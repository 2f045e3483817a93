/* A removable disk as a FAT file system in user space shows it to a program, put in front of the C
 * library with LD_PRELOAD. Below the folder named by the environment variable FUSE_FAT_SHIM_ROOT:
 * - the file system answers as one in user space (statfs's magic is FUSE's);
 * - changing permissions answers ENOSYS, and a rename gives the renamed file the time of the
 *   rename;
 * - names are found without regard to letter case, and the disk holds one name of each: a name
 *   looked up in another case than the disk holds answers for the file the disk holds, with an
 *   inode number of its own for that name (as fusefat numbers a file anew for every name it is
 *   looked up by); an exclusive create or a folder made under another case of a name the disk
 *   holds fails with EEXIST; a rename onto such a name replaces that file, whose name the
 *   renamed one takes. Names are folded only where a program works relative to an open folder
 *   (the *at calls), as the copy to a removable disk does.
 * Everywhere else the calls go through unchanged. */

#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#define FUSE_MAGIC 0x65735546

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

/* Whether `name` in the open folder `dirfd` is a name of the disk whose case is folded. */
static int folded_here(int dirfd, const char* name) {
    return dirfd != AT_FDCWD && name != NULL && *name != '\0' && strchr(name, '/') == NULL &&
           strcmp(name, ".") != 0 && strcmp(name, "..") != 0 && fd_below_root(dirfd);
}

/* The name the disk holds for `name` in the open folder `dirfd`, found without regard to letter
 * case (the very name first): 1 with `held` filled, 0 when the disk holds none. */
static int held_name(int dirfd, const char* name, char* held, size_t size) {
    int (*real_openat)(int, const char*, int, ...);
    void* symbol = next_symbol("openat");
    int fd;
    DIR* dir;
    struct dirent* entry;
    int found = 0;
    memcpy(&real_openat, &symbol, sizeof real_openat);
    fd = real_openat(dirfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    dir = fdopendir(fd);
    if (dir == NULL) {
        close(fd);
        return 0;
    }
    while ((entry = readdir(dir)) != NULL) {
        if (strcasecmp(entry->d_name, name) != 0) continue;
        snprintf(held, size, "%s", entry->d_name);
        found = 1;
        if (strcmp(entry->d_name, name) == 0) break;
    }
    closedir(dir);
    return found;
}

/* Whether `name` is another case of a name the disk holds (`held`). */
static int other_case_held(int dirfd, const char* name, char* held, size_t size) {
    return folded_here(dirfd, name) && held_name(dirfd, name, held, size) &&
           strcmp(held, name) != 0;
}

/* An inode number of its own for a name looked up in another case than the disk holds. */
static ino_t number_for(const char* name) {
    unsigned long hash = 5381;
    for (; *name != '\0'; ++name) hash = hash * 33 + (unsigned char)*name;
    return (ino_t)(1000000 + hash % 1000000);
}

static int open_folded(const char* symbol_name, int dirfd, const char* name, int flags,
                       mode_t mode) {
    int (*real)(int, const char*, int, ...);
    void* symbol = next_symbol(symbol_name);
    char held[NAME_MAX + 1];
    memcpy(&real, &symbol, sizeof real);
    if (other_case_held(dirfd, name, held, sizeof held)) {
        if ((flags & O_CREAT) && (flags & O_EXCL)) {
            errno = EEXIST;
            return -1;
        }
        return real(dirfd, held, flags, mode);
    }
    return real(dirfd, name, flags, mode);
}

static mode_t mode_argument(int flags, va_list arguments) {
    return (flags & (O_CREAT | O_TMPFILE)) ? (mode_t)va_arg(arguments, int) : 0;
}

/* openat and openat64. */
#define FOLDED_OPENAT(function)                                  \
    int function(int dirfd, const char* name, int flags, ...) {  \
        va_list arguments;                                       \
        mode_t mode;                                             \
        va_start(arguments, flags);                              \
        mode = mode_argument(flags, arguments);                  \
        va_end(arguments);                                       \
        return open_folded(#function, dirfd, name, flags, mode); \
    }
FOLDED_OPENAT(openat)
FOLDED_OPENAT(openat64)

/* fstatat and fstatat64: the same but for the type of their record. */
#define FOLDED_FSTATAT(function, record)                                                           \
    int function(int dirfd, const char* name, struct record* st, int flags) {                      \
        int (*real)(int, const char*, struct record*, int);                                        \
        void* symbol = next_symbol(#function);                                                     \
        char held[NAME_MAX + 1];                                                                   \
        int result;                                                                                \
        memcpy(&real, &symbol, sizeof real);                                                       \
        if (!other_case_held(dirfd, name, held, sizeof held)) return real(dirfd, name, st, flags); \
        result = real(dirfd, held, st, flags);                                                     \
        if (result == 0) st->st_ino = number_for(name);                                            \
        return result;                                                                             \
    }
FOLDED_FSTATAT(fstatat, stat)
FOLDED_FSTATAT(fstatat64, stat64)

int mkdirat(int dirfd, const char* name, mode_t mode) {
    int (*real)(int, const char*, mode_t);
    void* symbol = next_symbol("mkdirat");
    char held[NAME_MAX + 1];
    memcpy(&real, &symbol, sizeof real);
    if (other_case_held(dirfd, name, held, sizeof held)) {
        errno = EEXIST;
        return -1;
    }
    return real(dirfd, name, mode);
}

int unlinkat(int dirfd, const char* name, int flags) {
    int (*real)(int, const char*, int);
    void* symbol = next_symbol("unlinkat");
    char held[NAME_MAX + 1];
    memcpy(&real, &symbol, sizeof real);
    if (other_case_held(dirfd, name, held, sizeof held)) return real(dirfd, held, flags);
    return real(dirfd, name, flags);
}

int utimensat(int dirfd, const char* name, const struct timespec times[2], int flags) {
    int (*real)(int, const char*, const struct timespec*, int);
    void* symbol = next_symbol("utimensat");
    char held[NAME_MAX + 1];
    memcpy(&real, &symbol, sizeof real);
    if (other_case_held(dirfd, name, held, sizeof held)) return real(dirfd, held, times, flags);
    return real(dirfd, name, times, flags);
}

/* fstatfs and fstatfs64, statfs: a file system in user space below the root. */
#define IN_USER_SPACE(function, argument, record, below)            \
    int function(argument, struct record* info) {                   \
        int (*real)(argument, struct record*);                      \
        void* symbol = next_symbol(#function);                      \
        int result;                                                 \
        memcpy(&real, &symbol, sizeof real);                        \
        result = real(where, info);                                 \
        if (result == 0 && below(where)) info->f_type = FUSE_MAGIC; \
        return result;                                              \
    }
IN_USER_SPACE(fstatfs, int where, statfs, fd_below_root)
IN_USER_SPACE(fstatfs64, int where, statfs64, fd_below_root)
IN_USER_SPACE(statfs, const char* where, statfs, below_root)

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
    int (*real_unlinkat)(int, const char*, int);
    void* symbol = next_symbol("renameat");
    void* unlink_symbol = next_symbol("unlinkat");
    char from_held[NAME_MAX + 1];
    char to_held[NAME_MAX + 1];
    const char* source = from;
    int result;
    memcpy(&real, &symbol, sizeof real);
    memcpy(&real_unlinkat, &unlink_symbol, sizeof real_unlinkat);
    if (other_case_held(from_dir, from, from_held, sizeof from_held)) source = from_held;
    /* The disk holds one name: the file under the other case goes, the renamed one takes the
     * new name (unless it is that very file, renamed to another case). */
    if (other_case_held(to_dir, to, to_held, sizeof to_held) &&
        !(from_dir == to_dir && strcmp(to_held, source) == 0))
        real_unlinkat(to_dir, to_held, 0);
    result = real(from_dir, source, to_dir, to);
    if (result == 0 && (to_dir == AT_FDCWD || to[0] == '/')) stamp_now(to);
    /* Relative to an open folder of the disk. */
    if (result == 0 && to_dir != AT_FDCWD && to[0] != '/' && fd_below_root(to_dir))
        utimensat(to_dir, to, NULL, 0);
    return result;
}
