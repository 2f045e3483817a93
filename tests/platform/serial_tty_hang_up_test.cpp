// A tty line whose other end goes away: the failure is final, the waiting bytes go, and nothing
// keeps the caller busy afterwards.

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/serial_tty.h"
#include "tests/support/pty_master.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(TtyHangUp, AWriteThatFailsForGoodDropsWhatWaitsAndEveryLaterWrite) {
    test_support::PtyMaster pty;
    ASSERT_TRUE(pty.ok());
    auto device = platform::TtySerialDevice::open(pty.slave_path(), platform::SerialSettings{});
    ASSERT_TRUE(device);
    device->write(Bytes(256 * 1024, 0x55));  // more than the line takes: some waits
    ASSERT_GT(device->queued_output(), 0u);

    pty.close();
    device->send_queued();

    EXPECT_TRUE(device->line_lost());
    EXPECT_EQ(device->queued_output(), 0u);
    EXPECT_EQ(device->pending_output(), 0u);
    device->write(Bytes{1, 2, 3, 4});
    EXPECT_EQ(device->queued_output(), 0u);
    const auto start = std::chrono::steady_clock::now();
    device->close();  // no wait for bytes that can never leave
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
}

TEST(TtyHangUp, AReadThatFailsForGoodMarksTheLineLostAfterWhatCameBefore) {
    test_support::PtyMaster pty;
    ASSERT_TRUE(pty.ok());
    auto device = platform::TtySerialDevice::open(pty.slave_path(), platform::SerialSettings{});
    ASSERT_TRUE(device);
    Bytes received;
    device->set_receiver([&](std::span<const std::uint8_t> bytes, platform::Millis) {
        received.insert(received.end(), bytes.begin(), bytes.end());
    });
    ASSERT_TRUE(pty.write(Bytes{0x80, 0xA2, 0x96, 0x49}));
    pollfd p{device->fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 2000), 1);
    device->pump();
    EXPECT_FALSE(device->line_lost());

    pty.close();
    device->pump();
    EXPECT_TRUE(device->line_lost());
    EXPECT_EQ(received, (Bytes{0x80, 0xA2, 0x96, 0x49}));
}

}  // namespace
