// Every process of this test program (and the children it forks) takes the library's named
// mutexes in a folder of its own, not in the machine's lock folder: the suite runs many test
// programs at once, and one that holds or hammers the export mutex must not make another's
// bounded waits (the output path's exports) give up.

#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class LockFolderOfThisRun {
  public:
    LockFolderOfThisRun() {
        if (const char* given = std::getenv("KELVRA_LOCK_FOLDER");
            given != nullptr && *given != '\0') {
            return;  // a folder chosen from outside is kept
        }
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kelvra-locks-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        folder_ = pattern;
        maker_ = ::getpid();
        ::setenv("KELVRA_LOCK_FOLDER", folder_.c_str(), 1);
    }
    ~LockFolderOfThisRun() {
        // Only the process that made it removes it: a forked child that ends normally leaves it.
        if (folder_.empty() || ::getpid() != maker_) return;
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    LockFolderOfThisRun(const LockFolderOfThisRun&) = delete;
    LockFolderOfThisRun& operator=(const LockFolderOfThisRun&) = delete;

  private:
    std::string folder_;
    pid_t maker_ = 0;
};

const LockFolderOfThisRun lock_folder_of_this_run;

}  // namespace
