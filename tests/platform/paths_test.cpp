#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

platform::DriveMap make_map() {
    platform::Config config;
    config.drive_folders['E'] = "/media/usb0";
    config.drive_folders['F'] = "relative/f";
    config.drive_folders['G'] = "/media/usb0/inner";
    return platform::DriveMap("/opt/zem", config);
}

TEST(DriveMap, MapsWindowsPathsToHostPaths) {
    const platform::DriveMap map = make_map();
    const struct {
        const char* windows;
        const char* host;
    } cases[] = {
        {"D:\\CT报告\\a.zem", "/opt/zem/drives/D/CT报告/a.zem"},
        {"d:\\CT报告\\Zem_Files\\2024-05-06\\", "/opt/zem/drives/D/CT报告/Zem_Files/2024-05-06"},
        {"D:", "/opt/zem/drives/D"},
        {"D:\\", "/opt/zem/drives/D"},
        {"D:CT报告", "/opt/zem/drives/D/CT报告"},
        {"D:/CT报告//a.zem", "/opt/zem/drives/D/CT报告/a.zem"},
        {"E:\\", "/media/usb0"},
        {"e:\\CT报告", "/media/usb0/CT报告"},
        {"F:\\x", "/opt/zem/relative/f/x"},
        {"C:\\软键盘\\OSK.EXE", "/opt/zem/drives/C/软键盘/OSK.EXE"},
        {"Autoflag.ini", "/opt/zem/Autoflag.ini"},
        {"\\Autoflag.ini", "/opt/zem/Autoflag.ini"},
        {".\\tmp.xls", "/opt/zem/tmp.xls"},
        {"", "/opt/zem"},
        {"\\\\server\\share\\x", "/opt/zem/server/share/x"},
    };
    for (const auto& c : cases) EXPECT_EQ(map.host_path(c.windows), c.host) << c.windows;
}

TEST(DriveMap, NeverLeavesTheMappedFolder) {
    const platform::DriveMap map = make_map();
    EXPECT_EQ(map.host_path("D:\\..\\..\\etc\\passwd"), "/opt/zem/drives/D/etc/passwd");
    EXPECT_EQ(map.host_path("D:\\a\\..\\..\\b"), "/opt/zem/drives/D/b");
    EXPECT_EQ(map.host_path("..\\..\\x"), "/opt/zem/x");
    EXPECT_EQ(map.host_path("D:\\a\\.\\b\\.."), "/opt/zem/drives/D/a");
    EXPECT_EQ(map.host_path(std::string("D:\\a\0\\..\\..\\b", 13)), "/opt/zem/drives/D/a");
    EXPECT_EQ(map.host_path("1:\\x"), "/opt/zem/1:/x");
}

TEST(DriveMap, ShowsHostPathsAsWindowsPaths) {
    const platform::DriveMap map = make_map();
    const struct {
        const char* host;
        std::optional<std::string> windows;
    } cases[] = {
        {"/opt/zem/drives/D/CT报告/a.zem", "D:\\CT报告\\a.zem"},
        {"/opt/zem/drives/D", "D:\\"},
        {"/opt/zem/drives/D/", "D:\\"},
        {"/media/usb0/CT报告", "E:\\CT报告"},
        {"/media/usb0/inner/x", "G:\\x"},  // the deeper mapping wins
        {"/opt/zem/Autoflag.ini", "Autoflag.ini"},
        {"/opt/zem", "."},
        {"/opt/zem/drives/D/../../tmp.xls", "tmp.xls"},
        {"/etc/passwd", std::nullopt},
        {"/opt/zemtest", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(map.windows_path(c.host), c.windows) << c.host;
}

TEST(DriveMap, RoundTripsThroughBothDirections) {
    const platform::DriveMap map = make_map();
    for (const char* path :
         {"D:\\CT报告\\Zem_Files\\2024-05-06\\CT_a_1.zem", "E:\\PT报告", "G:\\a\\b"}) {
        EXPECT_EQ(map.windows_path(map.host_path(path)), path);
    }
}

TEST(ProgramFolder, ComesFromZemtestHomeOrTheExecutable) {
    const char* saved = std::getenv("ZEMTEST_HOME");
    const std::optional<std::string> old = saved ? std::optional<std::string>(saved) : std::nullopt;

    ::setenv("ZEMTEST_HOME", "/srv/zem/", 1);
    EXPECT_EQ(platform::program_folder(), "/srv/zem");
    ::setenv("ZEMTEST_HOME", "", 1);
    const auto exe_folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    EXPECT_EQ(platform::program_folder(), exe_folder);
    ::unsetenv("ZEMTEST_HOME");
    EXPECT_EQ(platform::program_folder(), exe_folder);

    if (old) ::setenv("ZEMTEST_HOME", old->c_str(), 1);
}

TEST(DriveMapGlobal, UsesTheInstalledMap) {
    platform::set_drive_map(platform::DriveMap("/srv/zem", platform::Config{}));
    EXPECT_EQ(platform::host_path("D:\\x"), "/srv/zem/drives/D/x");
    EXPECT_EQ(platform::drive_map().program_folder(), "/srv/zem");
}

}  // namespace
