#include "sync/sync_target.h"

#include "sync/compare_table.h"
#include "sync/folder_sync_engine.h"

namespace zsync {

FolderNames::FolderNames(const platform::files::FolderListing& listing) {
    files_.reserve(listing.files.size());
    for (const platform::files::FileInfo& file : listing.files)
        files_.emplace(name_key(file.name), file.name);
    folders_.reserve(listing.folders.size());
    for (const std::string& folder : listing.folders) folders_.emplace(name_key(folder), folder);
}

std::optional<std::string> FolderNames::file(const std::string& name) const {
    const auto found = files_.find(name_key(name));
    if (found == files_.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> FolderNames::folder(const std::string& name) const {
    const auto found = folders_.find(name_key(name));
    if (found == folders_.end()) return std::nullopt;
    return found->second;
}

std::optional<SyncTarget> SyncTarget::pin(SyncFiles& files, const std::string& root) {
    auto id = files.folder_id(root);
    if (!id) return std::nullopt;
    return SyncTarget(files, root, std::move(*id));
}

bool SyncTarget::present() const {
    const auto now = files_->folder_id(root_);
    return now && *now == id_;
}

bool SyncTarget::holds(const std::string& folder) const {
    if (!present()) return false;
    const auto id = files_->folder_id(folder);
    if (!id || id->device != id_.device) return false;
    const std::filesystem::path relative = id->host.lexically_relative(id_.host);
    return !relative.empty() && *relative.begin() != "..";
}

SyncTarget::Entered SyncTarget::enter(const std::string& parent, const std::string& name) const {
    Entered entered;
    if (!present()) {
        entered.result = Entry::kGone;
        return entered;
    }
    if (!holds(parent)) {
        entered.ec = std::make_error_code(std::errc::no_such_file_or_directory);
        return entered;
    }
    const auto listing = files_->list(parent);
    if (!listing) {
        entered.ec = std::make_error_code(std::errc::io_error);
        return entered;
    }
    const FolderNames names(*listing);
    if (auto existing = names.folder(name)) {
        entered.result = Entry::kEntered;
        entered.name = std::move(*existing);
        return entered;
    }
    if (names.file(name)) {
        entered.result = Entry::kClash;
        return entered;
    }
    entered.ec = files_->create_folder(with_backslash(parent) + name);
    if (!entered.ec) {
        entered.result = Entry::kEntered;
        entered.name = name;
    }
    return entered;
}

}  // namespace zsync
