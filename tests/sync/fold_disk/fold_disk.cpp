// A disk for the tests that folds letter case as exFAT does: two names are one when every letter
// of one, upper-cased by the Unicode data of the C library, equals the other's, so "ＣＴ１.zem"
// and "ｃｔ１.zem", "É1.zem" and "é1.zem", "file.zem" and "fıle.zem" (a dotless i upper-cases to
// I) are one name; each entry keeps the case it was made with. It holds everything in memory and
// is mounted in user space, so the disk's sync does not reach it (only each file's and folder's
// own flush). Options, before the mount point:
//   --fold-sharp-s          "ß" (and "ẞ") is "SS" too, so "STRASSE" and "Straße" are one name,
//                           as a disk that folds case fully takes them
//   --decomposed            names are stored in their canonical decomposition (NFD) and listed
//                           so, and a name is found in either form
//   --no-rename-flags       a rename that asks not to replace is refused (EINVAL), as by a
//                           driver that knows no such rename
//   --fail-folder-flushes=N the first N flushes of a folder fail (EIO)
//   --log=FILE              appends a line for every folder made and every folder flush
// Usage: fold_disk [options] MOUNTPOINT (the driver goes into the background once mounted and
// ends when the disk is detached).

#define FUSE_USE_VERSION 31

#include <fcntl.h>
#include <fuse.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sync/canonical_decomposition.h"

namespace {

struct Node {
    bool folder = false;
    mode_t mode = 0;
    std::string bytes;
    struct timespec accessed {};
    struct timespec modified {};
    // A folder's entries in the order they were made, each under the name it was given.
    std::vector<std::pair<std::string, std::shared_ptr<Node>>> entries;
};

struct Options {
    bool fold_sharp_s = false;
    bool decomposed = false;
    bool no_rename_flags = false;
    long failing_folder_flushes = 0;
    std::string log;
};

Options options;
std::shared_ptr<Node> root;
std::map<std::uint64_t, std::shared_ptr<Node>> open_files;
std::uint64_t next_handle = 1;

void log_line(const std::string& line) {
    if (options.log.empty()) return;
    if (std::FILE* file = std::fopen(options.log.c_str(), "a")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

struct timespec now() {
    struct timespec t {};
    clock_gettime(CLOCK_REALTIME, &t);
    return t;
}

// A name as the disk stores it.
std::string stored(const std::string& name) {
    return options.decomposed ? zsync::canonical_decomposition(name) : name;
}

// A name as the disk compares it: every character upper-cased; bytes that are no UTF-8 as they
// are.
std::wstring key_of(const std::string& given) {
    const std::string name = stored(given);
    std::wstring key;
    std::mbstate_t state{};
    const char* at = name.data();
    const char* end = name.data() + name.size();
    while (at < end) {
        wchar_t c = 0;
        const std::size_t length = std::mbrtowc(&c, at, static_cast<std::size_t>(end - at), &state);
        if (length == 0 || length > static_cast<std::size_t>(end - at)) {
            key += static_cast<wchar_t>(0xDC00 | static_cast<unsigned char>(*at++));
            state = {};
            continue;
        }
        if (options.fold_sharp_s && (c == L'\u00DF' || c == L'\u1E9E'))
            key += L"SS";
        else
            key += static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
        at += length;
    }
    return key;
}

std::vector<std::string> split(const char* path) {
    std::vector<std::string> names;
    std::string name;
    for (const char* c = path;; ++c) {
        if (*c == '/' || *c == '\0') {
            if (!name.empty()) names.push_back(name);
            name.clear();
            if (*c == '\0') break;
        } else {
            name += *c;
        }
    }
    return names;
}

// The entry of `folder` that answers to `name`; -1 when none does.
long find_entry(const Node& folder, const std::string& name) {
    const std::wstring key = key_of(name);
    for (std::size_t i = 0; i < folder.entries.size(); ++i) {
        if (key_of(folder.entries[i].first) == key) return static_cast<long>(i);
    }
    return -1;
}

std::shared_ptr<Node> find(const char* path) {
    std::shared_ptr<Node> node = root;
    for (const std::string& name : split(path)) {
        if (!node->folder) return nullptr;
        const long i = find_entry(*node, name);
        if (i < 0) return nullptr;
        node = node->entries[static_cast<std::size_t>(i)].second;
    }
    return node;
}

// The folder that holds the last name of `path`, and that name.
std::shared_ptr<Node> parent_of(const char* path, std::string& name) {
    std::vector<std::string> names = split(path);
    if (names.empty()) return nullptr;
    name = names.back();
    std::string folder_path;
    for (std::size_t i = 0; i + 1 < names.size(); ++i) folder_path += "/" + names[i];
    std::shared_ptr<Node> folder = find(folder_path.empty() ? "/" : folder_path.c_str());
    return folder && folder->folder ? folder : nullptr;
}

std::shared_ptr<Node> make_node(bool folder, mode_t mode) {
    auto node = std::make_shared<Node>();
    node->folder = folder;
    node->mode = mode & 07777;
    node->accessed = node->modified = now();
    return node;
}

int get_attributes(const char* path, struct stat* st, fuse_file_info*) {
    const std::shared_ptr<Node> node = find(path);
    if (!node) return -ENOENT;
    std::memset(st, 0, sizeof *st);
    st->st_mode = (node->folder ? S_IFDIR : S_IFREG) | node->mode;
    st->st_nlink = node->folder ? 2 : 1;
    st->st_size = static_cast<off_t>(node->bytes.size());
    st->st_blocks = (st->st_size + 511) / 512;
    st->st_atim = node->accessed;
    st->st_mtim = node->modified;
    st->st_ctim = node->modified;
    st->st_uid = getuid();
    st->st_gid = getgid();
    return 0;
}

int read_folder(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
                fuse_readdir_flags) {
    const std::shared_ptr<Node> node = find(path);
    if (!node) return -ENOENT;
    if (!node->folder) return -ENOTDIR;
    fill(buffer, ".", nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    fill(buffer, "..", nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    for (const auto& [name, entry] : node->entries)
        fill(buffer, name.c_str(), nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    return 0;
}

int make_folder(const char* path, mode_t mode) {
    std::string name;
    const std::shared_ptr<Node> parent = parent_of(path, name);
    if (!parent) return -ENOENT;
    if (find_entry(*parent, name) >= 0) return -EEXIST;
    parent->entries.emplace_back(stored(name), make_node(true, mode));
    parent->modified = now();
    log_line(std::string("mkdir ") + path);
    return 0;
}

int remove_entry(const char* path, bool folder) {
    std::string name;
    const std::shared_ptr<Node> parent = parent_of(path, name);
    if (!parent) return -ENOENT;
    const long i = find_entry(*parent, name);
    if (i < 0) return -ENOENT;
    const Node& node = *parent->entries[static_cast<std::size_t>(i)].second;
    if (node.folder != folder) return folder ? -ENOTDIR : -EISDIR;
    if (folder && !node.entries.empty()) return -ENOTEMPTY;
    parent->entries.erase(parent->entries.begin() + i);
    parent->modified = now();
    return 0;
}

int unlink_file(const char* path) {
    return remove_entry(path, false);
}

int remove_folder(const char* path) {
    return remove_entry(path, true);
}

int rename_entry(const char* from, const char* to, unsigned int flags) {
    if (flags != 0 && options.no_rename_flags) return -EINVAL;
    if ((flags & ~static_cast<unsigned int>(RENAME_NOREPLACE)) != 0) return -EINVAL;
    std::string from_name;
    std::string to_name;
    const std::shared_ptr<Node> from_parent = parent_of(from, from_name);
    const std::shared_ptr<Node> to_parent = parent_of(to, to_name);
    if (!from_parent || !to_parent) return -ENOENT;
    const long i = find_entry(*from_parent, from_name);
    if (i < 0) return -ENOENT;
    const std::shared_ptr<Node> moved = from_parent->entries[static_cast<std::size_t>(i)].second;
    const long taken = find_entry(*to_parent, to_name);
    if (taken >= 0) {
        const std::shared_ptr<Node> old =
            to_parent->entries[static_cast<std::size_t>(taken)].second;
        if (old == moved) {  // the same entry under a name of another case
            to_parent->entries[static_cast<std::size_t>(taken)].first = stored(to_name);
            return 0;
        }
        if ((flags & RENAME_NOREPLACE) != 0) return -EEXIST;
        if (old->folder != moved->folder) return old->folder ? -EISDIR : -ENOTDIR;
        if (old->folder && !old->entries.empty()) return -ENOTEMPTY;
        to_parent->entries.erase(to_parent->entries.begin() + taken);
    }
    const long now_at = find_entry(*from_parent, from_name);
    from_parent->entries.erase(from_parent->entries.begin() + now_at);
    to_parent->entries.emplace_back(stored(to_name), moved);
    from_parent->modified = to_parent->modified = now();
    return 0;
}

int hold_open(const std::shared_ptr<Node>& node, fuse_file_info* fi) {
    fi->fh = next_handle++;
    open_files[fi->fh] = node;
    return 0;
}

int create_file(const char* path, mode_t mode, fuse_file_info* fi) {
    std::string name;
    const std::shared_ptr<Node> parent = parent_of(path, name);
    if (!parent) return -ENOENT;
    const long i = find_entry(*parent, name);
    if (i >= 0) {
        if ((fi->flags & O_EXCL) != 0) return -EEXIST;
        const std::shared_ptr<Node> node = parent->entries[static_cast<std::size_t>(i)].second;
        if (node->folder) return -EISDIR;
        if ((fi->flags & O_TRUNC) != 0) node->bytes.clear();
        return hold_open(node, fi);
    }
    const std::shared_ptr<Node> node = make_node(false, mode);
    parent->entries.emplace_back(stored(name), node);
    parent->modified = now();
    return hold_open(node, fi);
}

int open_file(const char* path, fuse_file_info* fi) {
    const std::shared_ptr<Node> node = find(path);
    if (!node) return -ENOENT;
    if (node->folder) return -EISDIR;
    if ((fi->flags & O_TRUNC) != 0) node->bytes.clear();
    return hold_open(node, fi);
}

std::shared_ptr<Node> node_of(const char* path, fuse_file_info* fi) {
    if (fi != nullptr) {
        const auto it = open_files.find(fi->fh);
        if (it != open_files.end()) return it->second;
    }
    return path != nullptr ? find(path) : nullptr;
}

int read_file(const char* path, char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
    const std::shared_ptr<Node> node = node_of(path, fi);
    if (!node) return -ENOENT;
    if (offset < 0 || static_cast<std::size_t>(offset) >= node->bytes.size()) return 0;
    const std::size_t n = std::min(size, node->bytes.size() - static_cast<std::size_t>(offset));
    std::memcpy(buffer, node->bytes.data() + offset, n);
    return static_cast<int>(n);
}

int write_file(const char* path, const char* buffer, size_t size, off_t offset,
               fuse_file_info* fi) {
    const std::shared_ptr<Node> node = node_of(path, fi);
    if (!node) return -ENOENT;
    if (offset < 0) return -EINVAL;
    const std::size_t end = static_cast<std::size_t>(offset) + size;
    if (node->bytes.size() < end) node->bytes.resize(end);
    std::memcpy(node->bytes.data() + offset, buffer, size);
    node->modified = now();
    return static_cast<int>(size);
}

int truncate_file(const char* path, off_t size, fuse_file_info* fi) {
    const std::shared_ptr<Node> node = node_of(path, fi);
    if (!node) return -ENOENT;
    if (node->folder) return -EISDIR;
    node->bytes.resize(static_cast<std::size_t>(size));
    node->modified = now();
    return 0;
}

int set_times(const char* path, const struct timespec times[2], fuse_file_info* fi) {
    const std::shared_ptr<Node> node = node_of(path, fi);
    if (!node) return -ENOENT;
    const struct timespec at = now();
    const auto take = [&](const struct timespec& given, struct timespec& kept) {
        if (given.tv_nsec == UTIME_OMIT) return;
        kept = given.tv_nsec == UTIME_NOW ? at : given;
    };
    take(times[0], node->accessed);
    take(times[1], node->modified);
    return 0;
}

int change_mode(const char* path, mode_t mode, fuse_file_info* fi) {
    const std::shared_ptr<Node> node = node_of(path, fi);
    if (!node) return -ENOENT;
    node->mode = mode & 07777;
    return 0;
}

int change_owner(const char* path, uid_t, gid_t, fuse_file_info* fi) {
    return node_of(path, fi) ? 0 : -ENOENT;
}

int release_file(const char*, fuse_file_info* fi) {
    open_files.erase(fi->fh);
    return 0;
}

int flush_file(const char*, fuse_file_info*) {
    return 0;
}

int flush_folder(const char* path, int, fuse_file_info*) {
    if (options.failing_folder_flushes > 0) {
        --options.failing_folder_flushes;
        log_line(std::string("flush failed ") + path);
        return -EIO;
    }
    log_line(std::string("flush ") + path);
    return 0;
}

int disk_space(const char*, struct statvfs* info) {
    std::memset(info, 0, sizeof *info);
    info->f_bsize = info->f_frsize = 4096;
    info->f_blocks = info->f_bfree = info->f_bavail = 1 << 16;
    info->f_files = info->f_ffree = 1 << 16;
    info->f_namemax = 255;
    return 0;
}

void* start(fuse_conn_info*, fuse_config* config) {
    // Every look-up reaches the disk: nothing the kernel kept of a name of another case stands
    // for what the disk holds now, and a file removed while open leaves nothing behind.
    config->entry_timeout = 0;
    config->negative_timeout = 0;
    config->attr_timeout = 0;
    config->hard_remove = 1;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    std::vector<char*> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--fold-sharp-s") {
            options.fold_sharp_s = true;
        } else if (arg == "--decomposed") {
            options.decomposed = true;
        } else if (arg == "--no-rename-flags") {
            options.no_rename_flags = true;
        } else if (arg.rfind("--fail-folder-flushes=", 0) == 0) {
            options.failing_folder_flushes = std::stol(arg.substr(22));
        } else if (arg.rfind("--log=", 0) == 0) {
            options.log = arg.substr(6);
        } else {
            args.push_back(argv[i]);
        }
    }
    static char single[] = "-s";
    static char o[] = "-o";
    static char names[] = "fsname=folddisk,subtype=folddisk";
    args.push_back(single);
    args.push_back(o);
    args.push_back(names);
    root = make_node(true, 0755);

    fuse_operations operations{};
    operations.getattr = get_attributes;
    operations.readdir = read_folder;
    operations.mkdir = make_folder;
    operations.unlink = unlink_file;
    operations.rmdir = remove_folder;
    operations.rename = rename_entry;
    operations.create = create_file;
    operations.open = open_file;
    operations.read = read_file;
    operations.write = write_file;
    operations.truncate = truncate_file;
    operations.utimens = set_times;
    operations.chmod = change_mode;
    operations.chown = change_owner;
    operations.release = release_file;
    operations.flush = flush_file;
    operations.fsyncdir = flush_folder;
    operations.statfs = disk_space;
    operations.init = start;
    return fuse_main(static_cast<int>(args.size()), args.data(), &operations, nullptr);
}
