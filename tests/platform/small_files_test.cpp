// The program's own small files: zemtest.conf read only when it is a regular file of a sane
// size, temporaries that a cut-off write left behind, and a file made read-only.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/config.h"
#include "platform/file_io.h"
#include "platform/profile.h"
#include "tests/support/temp_folder.h"

namespace {

namespace stdfs = std::filesystem;

// Runs `body` in a child process that must end by itself within `limit_ms`; its exit code, or
// -1 when it had to be killed (it hung, or ate memory without end).
int exit_code_within(const std::function<int()>& body, int limit_ms = 3000) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    // A descriptor of the child becomes readable when it ends.
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    pollfd wait_for_end{ended, POLLIN, 0};
    const bool in_time = ended >= 0 && ::poll(&wait_for_end, 1, limit_ms) == 1;
    if (ended >= 0) ::close(ended);
    if (!in_time) ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return in_time && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct NotAConfig {
    const char* what;
    std::function<void(const stdfs::path& conf)> make;
};

TEST(ConfigFile, WhatIsNotASmallRegularFileGivesTheDefaultsAtOnce) {
    const NotAConfig cases[] = {
        {"a FIFO", [](const stdfs::path& conf) { ASSERT_EQ(::mkfifo(conf.c_str(), 0600), 0); }},
        {"a link to /dev/zero",
         [](const stdfs::path& conf) { stdfs::create_symlink("/dev/zero", conf); }},
        {"a folder", [](const stdfs::path& conf) { stdfs::create_directory(conf); }},
        {"a huge file",
         [](const stdfs::path& conf) {
             test_support::write_bytes(
                 conf, "COM4 = /dev/x\n" + std::string(platform::kMaxConfigSize, '#'));
         }},
    };
    for (const NotAConfig& c : cases) {
        test_support::TempFolder folder;
        const stdfs::path conf = folder / "zemtest.conf";
        c.make(conf);
        const int code = exit_code_within([&] {
            const platform::Config config = platform::load_config(conf);
            const bool defaults = config.com_devices.empty() && config.keyboard == "onboard";
            return defaults && !config.problem.empty() ? 0 : 1;
        });
        EXPECT_EQ(code, 0) << c.what << (code < 0 ? ": did not come back" : "");
    }
}

TEST(ConfigFile, AMissingFileSaysSoAndAReadOneSaysNothing) {
    test_support::TempFolder folder;
    const platform::Config missing = platform::load_config(folder / "zemtest.conf");
    EXPECT_NE(missing.problem.find("zemtest.conf"), std::string::npos) << missing.problem;
    folder.write_file("zemtest.conf", "COM4 = /dev/ttyUSB0\n");
    const platform::Config read = platform::load_config(folder / "zemtest.conf");
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.com_device(4), "/dev/ttyUSB0");
}

TEST(ConfigFile, TheKeyboardIsOnboardUnlessTheFileNamesAnotherOrNone) {
    EXPECT_EQ(platform::parse_config("").keyboard, "onboard");
    EXPECT_EQ(platform::parse_config("keyboard = florence\n").keyboard, "florence");
    EXPECT_EQ(platform::parse_config("keyboard =\n").keyboard, "");
}

TEST(StaleTemporaries, ThoseOfTheProgramsOwnFilesGoAndNothingElse) {
    test_support::TempFolder folder;
    const char* stale[] = {".Autoflag.ini.a1B2c3", ".timer.ini.ZZZZZZ"};
    const char* kept[] = {"Autoflag.ini",       ".Autoflag.ini.abc",   ".Autoflag.ini.a1B2c3d",
                          ".report.zem.a1B2c3", "Autoflag.ini.a1B2c3", ".Autoflag.ini.a1-2c3",
                          ".timer.ini.a1B2c3x"};
    for (const char* name : stale) folder.write_file(name, "[a]\r\nb=c\r\n");
    for (const char* name : kept) folder.write_file(name, "x");
    stdfs::create_directory(folder / ".timer.ini.FOLDER");

    platform::remove_stale_temporaries(folder.path(), {"Autoflag.ini", "timer.ini"});

    for (const char* name : stale) EXPECT_FALSE(stdfs::exists(folder / name)) << name;
    for (const char* name : kept) EXPECT_TRUE(stdfs::exists(folder / name)) << name;
    EXPECT_TRUE(stdfs::exists(folder / ".timer.ini.FOLDER"));
}

TEST(ReadOnlyFile, ASettingsFileMadeReadOnlyIsLeftAsItIs) {
    test_support::TempFolder folder;
    const stdfs::path file = folder.write_file("Autoflag.ini", "[CTipn]\r\nCTipn=600\r\n");
    ::chmod(file.c_str(), 0444);

    EXPECT_FALSE(platform::WritePrivateProfileString("CTipn", "CTipn", "800", file));
    EXPECT_FALSE(platform::WritePrivateProfileString("New", "key", "value", file));

    EXPECT_EQ(test_support::read_bytes(file), "[CTipn]\r\nCTipn=600\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
    EXPECT_EQ(platform::GetPrivateProfileString("CTipn", "CTipn", "", 100, file), "600");
    for (const auto& entry : stdfs::directory_iterator(folder.path())) {
        EXPECT_EQ(entry.path().filename(), "Autoflag.ini");  // no temporary left either
    }
    ::chmod(file.c_str(), 0644);
    EXPECT_TRUE(platform::WritePrivateProfileString("CTipn", "CTipn", "800", file));
}

}  // namespace
