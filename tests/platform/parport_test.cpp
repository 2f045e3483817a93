#include "platform/parport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ParallelPort, OpeningFailsCleanlyWhenThereIsNoSuchPort) {
    const char* paths[] = {"/nonexistent/parport0",
                           "/dev/null"};  // absent, and not a parallel port
    for (const char* path : paths) {
        std::string error;
        EXPECT_EQ(platform::ParallelPort::open(path, &error), nullptr) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

}  // namespace
