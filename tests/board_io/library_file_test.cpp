// Where the program finds its board library, and what a damaged copy of it does at start-up:
// a library cut short must take the way of a library that cannot be loaded (the program ends
// without a message and touches no port), never crash inside the loader.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/form1.h"
#include "platform/kelvra_library.h"
#include "tests/support/loaded_library.h"
#include "tests/support/program/program_harness.h"
#include "tests/support/temp_folder.h"

namespace board_io_test {
namespace {

namespace stdfs = std::filesystem;

class LibraryFile : public test_support::ProgramHarness {
  protected:
    void SetUp() override { ::unsetenv("KELVRA_EC_SIM"); }

    // The built library's first `size` bytes as the program folder's copy.
    stdfs::path put_copy(std::size_t size = std::string::npos) {
        std::string bytes = test_support::read_bytes(ZEM_KELVRA_FILE);
        if (size < bytes.size()) bytes.resize(size);
        return folder.write_file("libKelvra.so", bytes);
    }
};

TEST_F(LibraryFile, TheProgramFolderCopyComesBeforeTheOneBesideTheExecutable) {
    const stdfs::path copy = put_copy();
    platform::KelvraLibrary binding;
    ASSERT_FALSE(test_support::library_file_loaded(copy.string()));
    (void)binding.lib_initialize();  // no board: an error status, but loaded
    EXPECT_TRUE(test_support::library_file_loaded(copy.string()));

    stdfs::remove(copy);
    platform::KelvraLibrary beside;
    (void)beside.lib_initialize();
    EXPECT_TRUE(test_support::library_file_loaded(ZEM_KELVRA_FILE));
}

TEST_F(LibraryFile, ACopyCutShortCannotBeLoadedAndSaysWhy) {
    for (std::size_t size : {20u * 1024, 4096u, 64u, 0u}) {
        const stdfs::path copy = put_copy(size);
        platform::KelvraLibrary binding;
        testing::internal::CaptureStderr();
        try {
            (void)binding.lib_initialize();
            ADD_FAILURE() << size << " bytes: loaded";
        } catch (const vb::RuntimeError& error) {
            EXPECT_EQ(error.number(), platform::kErrFileNotFound) << size;
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(binding.loaded()) << size;
        // One line naming the file; the copy beside the executable is not taken instead.
        EXPECT_EQ(said.find("zemtest: "), 0u) << said;
        EXPECT_NE(said.find(copy.string()), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    }
}

TEST_F(LibraryFile, StartUpWithADamagedLibraryEndsSilentlyWithoutTouchingAPort) {
    put_copy(20 * 1024);
    platform::KelvraLibrary binding;
    form = std::make_unique<app::Form1>();
    form->output_providers = {&binding, &port};

    testing::internal::CaptureStderr();
    form->LoadForm();
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(form->program_ended());
    EXPECT_TRUE(rt.exited());
    EXPECT_TRUE(rt.message_boxes().empty());
    EXPECT_EQ(form->io_mode, 0);
    EXPECT_EQ(form->ports_open, 0);
    EXPECT_TRUE(output_log.empty());  // the parallel port was not tried either
    for (int com : {2, 3, 4}) EXPECT_EQ(rt.port(com).open_count(), 0) << com;
    EXPECT_NE(said.find("libKelvra.so"), std::string::npos) << said;
}

}  // namespace
}  // namespace board_io_test
