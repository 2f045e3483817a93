// A second start where the program folder's lock file cannot be used: a lock in the user's
// runtime folder decides, and the second instance touches no port and no output word.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/single_instance.h"
#include "tests/support/program/program_harness.h"

namespace app_test {

using StartupTest = test_support::ProgramHarness;

namespace {

namespace stdfs = std::filesystem;

// XDG_RUNTIME_DIR set to a private folder of the test for its lifetime.
class RuntimeFolder {
  public:
    RuntimeFolder() {
        ::chmod(folder_.path().c_str(), 0700);
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) saved_ = old;
        ::setenv("XDG_RUNTIME_DIR", folder_.path().c_str(), 1);
    }
    ~RuntimeFolder() {
        if (saved_)
            ::setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }
    const stdfs::path& path() const { return folder_.path(); }

  private:
    test_support::TempFolder folder_{"runtime"};
    std::optional<std::string> saved_;
};

struct UnusableLock {
    const char* what;
    std::function<void(const stdfs::path& program_folder)> make;
};

const UnusableLock kUnusable[] = {
    {"a folder named like the lock file",
     [](const stdfs::path& f) { stdfs::create_directory(f / app::kInstanceLockName); }},
    {"a link to nowhere",
     [](const stdfs::path& f) {
         stdfs::create_symlink("/nonexistent/zemtest.lock", f / app::kInstanceLockName);
     }},
    // Root may still write there; the start is refused either way.
    {"a read-only program folder", [](const stdfs::path& f) { ::chmod(f.c_str(), 0555); }},
};

class SingleInstanceFallback : public StartupTest {
  protected:
    ~SingleInstanceFallback() override { ::chmod(folder.path().c_str(), 0755); }
    RuntimeFolder runtime_folder;
};

TEST_F(SingleInstanceFallback, ASecondStartIsRefusedWhenTheProgramFolderLockCannotBeUsed) {
    for (const UnusableLock& unusable : kUnusable) {
        SCOPED_TRACE(unusable.what);
        ::chmod(folder.path().c_str(), 0755);
        stdfs::remove(folder / app::kInstanceLockName);
        unusable.make(folder.path());

        app::SingleInstanceLock first;  // the instance that runs already
        ASSERT_FALSE(first.other_instance_running(folder.path()));
        ASSERT_TRUE(first.held());

        test_support::TestRuntime second_rt;
        test_support::ScopedRuntime installed(second_rt);
        output_log.clear();
        auto second = make_form();
        second->LoadForm();

        ASSERT_EQ(second_rt.message_boxes().size(), 1u);
        EXPECT_EQ(second_rt.message_boxes()[0].text, "程序已经打开！");
        EXPECT_EQ(second_rt.message_boxes()[0].title, "警告");
        EXPECT_TRUE(second->program_ended());
        for (int com : {2, 3, 4}) {
            EXPECT_EQ(second_rt.port(com).open_count(), 0) << com;
            EXPECT_TRUE(second_rt.port(com).written().empty()) << com;
        }
        EXPECT_TRUE(output_log.empty());  // not even the board library was asked
    }
}

TEST_F(SingleInstanceFallback, ALoneStartTakesTheRuntimeFolderLockAndGoesOn) {
    kUnusable[0].make(folder.path());
    app::Form1& f = start();
    EXPECT_FALSE(f.program_ended());
    EXPECT_TRUE(rt.message_boxes().empty());
    ASSERT_TRUE(f.instance_lock.held());
    // The lock it holds is the runtime folder's: another start meets it there.
    EXPECT_TRUE(stdfs::is_regular_file(app::SingleInstanceLock::runtime_lock_file(folder.path())));
    app::SingleInstanceLock another;
    EXPECT_TRUE(another.other_instance_running(folder.path()));
    for (int com : {2, 3, 4}) EXPECT_TRUE(rt.port(com).is_open()) << com;
}

TEST_F(SingleInstanceFallback, TwoInstallationsDoNotShareTheRuntimeFolderLock) {
    test_support::TempFolder other("other-installation");
    const stdfs::path mine = app::SingleInstanceLock::runtime_lock_file(folder.path());
    EXPECT_EQ(mine.parent_path(), runtime_folder.path());
    EXPECT_NE(mine, app::SingleInstanceLock::runtime_lock_file(other.path()));
    EXPECT_EQ(mine, app::SingleInstanceLock::runtime_lock_file(folder.path() / "."));
}

}  // namespace
}  // namespace app_test
