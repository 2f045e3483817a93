/*
 * Walks from a target folder held open down to the folders a sync writes into, opening or making
 * one level at a time. A target starts in pin, which ties the root's path to an open folder and
 * its id. Each later descent goes through step, which checks that the root is still there, lists
 * the parent, matches the name through FolderNames and then works relative to the open parent.
 * Whole paths are first reduced to the names below the root, then passed to step one by one.
 */
#include "sync/sync_target.h"

#include <algorithm>
#include <vector>

#include "platform/drives.h"
#include "sync/compare_table.h"
#include "sync/folder_sync_engine.h"

namespace zsync {

namespace {

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

// The separator added to the path closes its last name, so nothing is left over after the loop.
// Empty parts and "." are dropped: "E:\a\\.\b/" gives "E:", "a", "b". A ".." is kept as a name,
// and step refuses it.
std::vector<std::string> path_names(const std::string& path) {
    std::vector<std::string> names;
    std::string name;
    for (char c : path + "\\") {
        if (!is_separator(c)) {
            name += c;
        } else if (!name.empty()) {
            if (name != ".") names.push_back(name);
            name.clear();
        }
    }
    return names;
}

}  // namespace

FolderNames::FolderNames(const platform::files::FolderListing& listing) {
    files_.reserve(listing.files.size());
    // When two names share a key, emplace keeps the one listed first.
    for (const platform::files::FileInfo& file : listing.files)
        files_.emplace(name_key(file.name), file.name);
    folders_.reserve(listing.folders.size());
    for (const std::string& folder : listing.folders) folders_.emplace(name_key(folder), folder);
    for (const std::string& other : listing.others) others_.emplace(name_key(other), other);
}

namespace {

std::optional<std::string> find_name(const std::unordered_map<std::string, std::string>& names,
                                     const std::string& name) {
    const auto found = names.find(name_key(name));
    if (found == names.end()) return std::nullopt;
    return found->second;
}

}  // namespace

std::optional<std::string> FolderNames::file(const std::string& name) const {
    return find_name(files_, name);
}

std::optional<std::string> FolderNames::folder(const std::string& name) const {
    return find_name(folders_, name);
}

std::optional<std::string> FolderNames::other(const std::string& name) const {
    return find_name(others_, name);
}

std::optional<SyncTarget> SyncTarget::pin(SyncFiles& files, const std::string& root) {
    const auto id = files.folder_id(root);
    if (!id) return std::nullopt;
    auto folder = files.open_folder(root);
    if (!folder) return std::nullopt;
    // The folder opened is the one looked at (not one put there in between).
    const auto opened = files.open_id(*folder);
    if (!opened || opened->device != id->device || opened->inode != id->inode) return std::nullopt;
    return SyncTarget(files, root, *id, std::move(*folder));
}

std::optional<SyncTarget> SyncTarget::pin_on_removable_disk(SyncFiles& files,
                                                            const std::string& root) {
    auto target = pin(files, root);
    if (!target) return std::nullopt;
    // The mount table is asked only once the folder is held, so the answer is about the folder the
    // run will use. The device must match too, because a listed mount may belong to another file
    // system than the held folder.
    const auto mount = platform::drives::removable_mount_holding(target->id_.host);
    if (!mount || mount->device != target->id_.device) return std::nullopt;
    return target;
}

// Looks the path up afresh on each call. No folder there and a different folder there both count
// as gone.
bool SyncTarget::present() const {
    const auto now = files_->folder_id(root_);
    return now && *now == id_;
}

SyncTarget::Entered SyncTarget::enter(const OpenFolder& parent, const std::string& name) const {
    return step(parent, name, true);
}

// The result starts as kFailed, so a return that sets only ec reports a failure.
SyncTarget::Entered SyncTarget::step(const OpenFolder& parent, const std::string& name,
                                     bool make) const {
    Entered entered;
    if (!present()) {
        entered.result = Entry::kGone;
        return entered;
    }
    // One level down, never up or across.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        entered.ec = std::make_error_code(std::errc::invalid_argument);
        return entered;
    }
    // The parent's listing says which folder the name stands for: a disk that folds names by
    // a rule of its own would open another's folder for it.
    const auto listing = files_->list_in(parent);
    if (!listing) {
        entered.ec = std::make_error_code(std::errc::io_error);
        return entered;
    }
    const FolderNames names(*listing);
    // Folders are tried first, so a folder wins over a file with the same key. The parent's own
    // spelling is what gets opened.
    if (const auto held = names.folder(name)) {
        entered.name = *held;
    } else if (names.file(name) || names.other(name)) {
        entered.result = Entry::kClash;
        return entered;
    } else if (!make) {
        entered.ec = std::make_error_code(std::errc::no_such_file_or_directory);
        return entered;
    } else {
        entered.name = name;
        entered.ec = files_->make_in(parent, name);
        // The error code stays set beside kTwin, so a caller has to look at the result before ec.
        if (entered.ec == std::errc::file_exists) {
            entered.result = Entry::kTwin;
            return entered;
        }
        if (entered.ec) return entered;
    }
    entered.folder = files_->open_in(parent, entered.name, entered.ec);
    if (entered.folder) entered.result = Entry::kEntered;
    return entered;
}

// Compares whole names by key: below "E:\a", the path "E:\a\b\c" gives "b", "c", the root itself
// gives an empty list, and "E:\ab" gives nullopt. The size test must come first, since std::equal
// reads as many names from the path as the root has.
std::optional<std::vector<std::string>> SyncTarget::names_below_root(
    const std::string& path) const {
    const std::vector<std::string> root = path_names(root_);
    std::vector<std::string> names = path_names(path);
    const bool below =
        names.size() >= root.size() && std::equal(root.begin(), root.end(), names.begin(),
                                                  [](const std::string& a, const std::string& b) {
                                                      return name_key(a) == name_key(b);
                                                  });
    if (!below) return std::nullopt;
    names.erase(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(root.size()));
    return names;
}

SyncTarget::Entered SyncTarget::enter_path(const std::string& path) const {
    Entered entered;
    const auto names = names_below_root(path);
    if (!names) {
        entered.ec = std::make_error_code(std::errc::invalid_argument);
        return entered;
    }
    // Checked here as well as in step, because a path equal to the root never reaches the loop.
    entered.result = present() ? Entry::kEntered : Entry::kGone;
    entered.folder = folder_;
    // Stops at the first level not entered and returns that level's result; folders made above it
    // stay.
    for (std::size_t i = 0; i < names->size() && entered.result == Entry::kEntered; ++i)
        entered = enter(*entered.folder, (*names)[i]);
    return entered;
}

std::optional<OpenFolder> SyncTarget::find_path(const std::string& path) const {
    const auto names = names_below_root(path);
    if (!names || !present()) return std::nullopt;
    OpenFolder at = folder_;
    for (const std::string& name : *names) {
        Entered found = step(at, name, false);
        // Without make, a missing level comes back as kFailed. The caller cannot tell it from a
        // clash or a target that went.
        if (found.result != Entry::kEntered) return std::nullopt;
        at = std::move(*found.folder);
    }
    return at;
}

}  // namespace zsync
