#include "platform/serial_tty.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/pty_master.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each test opens the device on the slave side of a pty and plays the other end on its master.

// Pumps the device until `count` bytes reached the receiver (or nothing more comes).
Bytes pump_until(platform::TtySerialDevice& device, Bytes& received, std::size_t count) {
    while (received.size() < count) {
        pollfd p{device.fd(), POLLIN, 0};
        if (::poll(&p, 1, 2000) != 1) break;
        if (device.pump() == 0) break;
    }
    return received;
}

TEST(TtySerialDevice, BytesWrittenReachTheOtherEndExactly) {
    test_support::PtyMaster pty;
    ASSERT_TRUE(pty.ok());
    std::string error;
    auto device =
        platform::TtySerialDevice::open(pty.slave_path(), platform::SerialSettings{}, &error);
    ASSERT_TRUE(device) << error;
    // Bytes a cooked line would change: CR, LF, XON/XOFF, ^C, ^D, 0xFF, 0x00.
    const Bytes word{0x80, 0xA2, 0x96, 0x49, 0x0D, 0x0A, 0x11, 0x13, 0x03, 0x04, 0xFF, 0x00};
    device->write(word);
    EXPECT_EQ(pty.read_until(word.size()), word);
}

TEST(TtySerialDevice, PiecesArrivingAtTheirOwnPaceAreHandedOverInOrder) {
    test_support::PtyMaster pty;
    ASSERT_TRUE(pty.ok());
    auto device = platform::TtySerialDevice::open(pty.slave_path(), platform::SerialSettings{});
    ASSERT_TRUE(device);
    Bytes received;
    device->set_receiver([&](std::span<const std::uint8_t> bytes, platform::Millis) {
        received.insert(received.end(), bytes.begin(), bytes.end());
    });
    const std::vector<Bytes> pieces = {
        {0x00, 0xA8}, {0x96}, {0x49, 0x0D, 0x0A, 0x11}, {0x13, 0x00, 0xFF}};
    Bytes expected;
    for (const Bytes& piece : pieces) {
        ASSERT_TRUE(pty.write_all(piece));
        expected.insert(expected.end(), piece.begin(), piece.end());
        pump_until(*device, received, expected.size());
        EXPECT_EQ(received, expected);
    }
    EXPECT_EQ(device->pump(), 0u) << "nothing more is waiting";
}

// What came on the line and waits in the driver (the program was busy) is handed over when the
// owner collects the line's input, all of it at once; what comes afterwards waits for the next
// read-in. Nothing is ever flushed away unread.
TEST(TtySerialDevice, CollectingInputHandsOverAllThatCameAndLeavesWhatComesLater) {
    test_support::PtyMaster pty;
    ASSERT_TRUE(pty.ok());
    auto device = platform::TtySerialDevice::open(pty.slave_path(), platform::SerialSettings{});
    ASSERT_TRUE(device);
    Bytes received;
    device->set_receiver([&](std::span<const std::uint8_t> bytes, platform::Millis) {
        received.insert(received.end(), bytes.begin(), bytes.end());
    });
    ASSERT_TRUE(pty.write_all({1, 1, 1, 1, 2, 2}));
    ASSERT_TRUE(pty.wait_until_held(6));
    device->collect_input();
    EXPECT_EQ(received, (Bytes{1, 1, 1, 1, 2, 2}));
    ASSERT_TRUE(pty.write_all({3, 3, 3, 3}));
    ASSERT_TRUE(pty.wait_until_held(4));
    EXPECT_EQ(received.size(), 6u) << "nothing is read before the next read-in";
    device->collect_input();
    EXPECT_EQ(received, (Bytes{1, 1, 1, 1, 2, 2, 3, 3, 3, 3}));
}

TEST(TtySerialDevice, ALargeWriteIsQueuedAndNothingIsLost) {
    test_support::PtyMaster pty;
    ASSERT_TRUE(pty.ok());
    auto device = platform::TtySerialDevice::open(pty.slave_path(), platform::SerialSettings{});
    ASSERT_TRUE(device);
    Bytes big(256 * 1024);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    device->write(big);
    EXPECT_GT(device->queued_output(), 0u) << "the pty cannot take it all at once";
    EXPECT_GT(device->pending_output(), 0u);
    EXPECT_FALSE(device->drain(0)) << "nobody reads yet: the wait ends at once, the bytes stay";
    const std::size_t waiting = device->queued_output();
    device->write(Bytes{0x5A});  // later bytes go behind the queued ones
    big.push_back(0x5A);
    EXPECT_EQ(device->queued_output(), waiting + 1);
    Bytes seen;
    for (int rounds = 0; seen.size() < big.size() && rounds < 100000; ++rounds) {
        device->pump();  // hands more of the queue to the driver
        const Bytes got = pty.read_until(1);
        if (got.empty()) break;
        seen.insert(seen.end(), got.begin(), got.end());
    }
    ASSERT_EQ(seen.size(), big.size());
    EXPECT_EQ(seen, big);
    EXPECT_EQ(device->queued_output(), 0u);
    EXPECT_TRUE(device->drain(1000));
}

TEST(TtySerialDevice, OpeningFailsCleanlyForMissingOrUnsuitableDevices) {
    std::string error;
    EXPECT_EQ(
        platform::TtySerialDevice::open("/nonexistent/ttyS9", platform::SerialSettings{}, &error),
        nullptr);
    EXPECT_NE(error.find("/nonexistent/ttyS9"), std::string::npos) << error;

    error.clear();
    EXPECT_EQ(platform::TtySerialDevice::open("/dev/null", platform::SerialSettings{}, &error),
              nullptr);
    EXPECT_FALSE(error.empty()) << "a file that is no serial line";

    test_support::PtyMaster pty;
    ASSERT_TRUE(pty.ok());
    platform::SerialSettings odd;
    odd.baud = 12345;
    error.clear();
    EXPECT_EQ(platform::TtySerialDevice::open(pty.slave_path(), odd, &error), nullptr);
    EXPECT_NE(error.find("12345"), std::string::npos) << error;
}

TEST(TtySerialDevice, TheLineSettingsAreThoseAsked) {
    struct Case {
        const char* settings;
        speed_t speed;
        tcflag_t size;
        bool parity, odd, two_stop;
    };
    const Case cases[] = {
        {"19200,n,8,1", B19200, CS8, false, false, false},
        {"9600,e,7,1", B9600, CS7, true, false, false},
        {"115200,o,5,2", B115200, CS5, true, true, true},
    };
    for (const Case& c : cases) {
        platform::SerialSettings settings;
        ASSERT_TRUE(platform::SerialSettings::parse(c.settings, settings));
        termios tio{};
        tio.c_lflag = ICANON | ECHO | ISIG;
        tio.c_iflag = IXON | ICRNL;
        tio.c_cflag = CRTSCTS | CS8 | PARENB;
        ASSERT_TRUE(platform::make_raw_line(tio, settings)) << c.settings;
        EXPECT_EQ(::cfgetospeed(&tio), c.speed) << c.settings;
        EXPECT_EQ(::cfgetispeed(&tio), c.speed) << c.settings;
        EXPECT_EQ(tio.c_cflag & CSIZE, c.size) << c.settings;
        EXPECT_EQ((tio.c_cflag & PARENB) != 0, c.parity) << c.settings;
        EXPECT_EQ((tio.c_cflag & PARODD) != 0, c.odd) << c.settings;
        EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, c.two_stop) << c.settings;
        EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD | CRTSCTS), tcflag_t{CLOCAL | CREAD}) << c.settings;
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u) << "raw mode";
        EXPECT_EQ(tio.c_iflag & (IXON | ICRNL), 0u) << "no flow control, no translation";
        EXPECT_EQ(tio.c_cc[VMIN], 0);
    }
    platform::SerialSettings bad;
    bad.data_bits = 9;
    termios tio{};
    std::string error;
    EXPECT_FALSE(platform::make_raw_line(tio, bad, &error));
    EXPECT_FALSE(error.empty());
}

TEST(TtySerialDevice, AnOpenedPtyIsARawNonBlockingLineAtTheAskedSpeed) {
    test_support::PtyMaster pty;
    ASSERT_TRUE(pty.ok());
    platform::SerialSettings settings;
    ASSERT_TRUE(platform::SerialSettings::parse("115200,n,8,2", settings));
    auto device = platform::TtySerialDevice::open(pty.slave_path(), settings);
    ASSERT_TRUE(device);
    termios tio{};
    ASSERT_EQ(::tcgetattr(device->fd(), &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), speed_t{B115200});
    EXPECT_NE(tio.c_cflag & CSTOPB, 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_NE(::fcntl(device->fd(), F_GETFL) & O_NONBLOCK, 0);
}

TEST(TtySerialDevice, ClosedDeviceIgnoresUseAndAReceiverMayCloseIt) {
    test_support::PtyMaster pty;
    ASSERT_TRUE(pty.ok());
    auto device = platform::TtySerialDevice::open(pty.slave_path(), platform::SerialSettings{});
    ASSERT_TRUE(device);
    int calls = 0;
    device->set_receiver([&](std::span<const std::uint8_t>, platform::Millis) {
        ++calls;
        device->close();
    });
    ASSERT_TRUE(pty.write_all({1, 2, 3, 4}));
    pollfd p{device->fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 2000), 1);
    device->pump();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(device->is_open());
    EXPECT_EQ(device->pump(), 0u);
    device->write(Bytes{1});
    EXPECT_EQ(device->pending_output(), 0u);
    device->close();
}

}  // namespace
