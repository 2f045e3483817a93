#include "sync/sync_files.h"

namespace zsync {

namespace files = platform::files;

std::optional<files::FolderListing> PlatformSyncFiles::list(const std::string& folder) {
    return files::list_folder(folder);
}

bool PlatformSyncFiles::folder_exists(const std::string& folder) {
    return files::folder_exists(folder);
}

std::optional<std::uintmax_t> PlatformSyncFiles::folder_size(const std::string& folder) {
    return files::folder_size(folder);
}

std::optional<files::FolderId> PlatformSyncFiles::folder_id(const std::string& folder) {
    return files::folder_id(folder);
}

std::optional<OpenFolder> PlatformSyncFiles::open_folder(const std::string& folder) {
    return files::open_folder(folder);
}

std::optional<files::FolderId> PlatformSyncFiles::open_id(const OpenFolder& folder) {
    return files::folder_id(folder);
}

std::optional<OpenFolder> PlatformSyncFiles::open_in(const OpenFolder& parent,
                                                     const std::string& name, std::error_code& ec) {
    return files::open_folder_in(parent, name, ec);
}

std::error_code PlatformSyncFiles::make_in(const OpenFolder& parent, const std::string& name) {
    return files::make_folder_in(parent, name);
}

std::optional<files::FolderListing> PlatformSyncFiles::list_in(const OpenFolder& folder) {
    return files::list_folder(folder);
}

std::error_code PlatformSyncFiles::write_copy(const std::string& from, const OpenFolder& folder,
                                              std::string& temporary) {
    return files::write_copy_in(from, folder, temporary);
}

std::error_code PlatformSyncFiles::name_copy(const OpenFolder& folder, const std::string& temporary,
                                             const std::string& name, bool replace) {
    return files::name_copy_in(folder, temporary, name, replace);
}

std::error_code PlatformSyncFiles::remove_in(const OpenFolder& folder, const std::string& name) {
    return files::remove_file_in(folder, name);
}

std::error_code PlatformSyncFiles::flush_names(const OpenFolder& folder) {
    return files::flush_names_in(folder);
}

std::error_code PlatformSyncFiles::sync_disk(const OpenFolder& folder) {
    return files::sync_file_system(folder);
}

int PlatformSyncFiles::time_step_seconds(const OpenFolder& folder) {
    return files::time_step_seconds(folder);
}

std::optional<bool> PlatformSyncFiles::keeps_case_apart(const OpenFolder& folder) {
    return files::keeps_case_apart(folder);
}

SyncFiles& platform_sync_files() {
    static PlatformSyncFiles files;
    return files;
}

}  // namespace zsync
