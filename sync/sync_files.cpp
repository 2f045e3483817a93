#include "sync/sync_files.h"

namespace zsync {

SyncFiles& platform_sync_files() {
    static PlatformSyncFiles files;
    return files;
}

}  // namespace zsync
