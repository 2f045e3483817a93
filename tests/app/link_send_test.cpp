// Sending link words and the receive head.

#include <gtest/gtest.h>

#include "link/link_codes.h"
#include "tests/app/startup_fixture.h"

namespace app_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST_F(StartupTest, ComsendPutsTheFourBytesOnTheSelectedPort) {
    app::Form1& f = start();
    for (int com : {2, 3, 4}) rt.port(com).clear_written();

    f.comsend(zlink::PORT_WAVE, 1234000.0f);
    EXPECT_EQ(rt.port(3).written_bytes(), (Bytes{0x80, 0xA2, 0x96, 0x49}));
    EXPECT_EQ(f.MSComm1.OutBufferCount(), 0);

    f.comsend(zlink::PORT_VOLT, 1234667.0f);
    f.comsend(zlink::PORT_CUR, zlink::CUR_QUERY_MODEL);
    EXPECT_EQ(rt.port(2).written_values(), std::vector<float>{1234667.0f});
    EXPECT_EQ(rt.port(4).written_values(), std::vector<float>{zlink::CUR_QUERY_MODEL});

    // Any other selector sends nothing and raises nothing.
    for (std::uint8_t selector : {0, 3, 5, 255}) EXPECT_NO_THROW(f.comsend(selector, 1.0f));
    EXPECT_EQ(rt.port(3).written_bytes().size(), 4u);
    EXPECT_EQ(rt.port(2).written_bytes().size(), 4u);
    EXPECT_EQ(rt.port(4).written_bytes().size(), 4u);
}

TEST_F(StartupTest, ComsendToAPortThatDidNotOpenRaisesToTheCaller) {
    rt.fail_open(3);
    app::Form1& f = start();
    try {
        f.comsend(zlink::PORT_WAVE, 1.0f);
        FAIL() << "no error";
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.number(), 8018);
    }
}

TEST_F(StartupTest, ReceiveHeadTakesOneWordPerEvent) {
    app::Form1& f = start();
    std::vector<float> seen;
    f.MSComm1.OnComm = [&] {
        if (f.receive_head(f.MSComm1, f.rx_bytes_1, f.rx_value_1)) seen.push_back(f.rx_value_1);
    };
    rt.port(3).arrive({0x00, 0xA8, 0x96, 0x49, 0x00, 0xA8});  // 1234176.0, then half a word
    rt.advance(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], 1234176.0f);
    EXPECT_EQ(f.rx_bytes_1, (Bytes{0x00, 0xA8, 0x96, 0x49}));
    rt.port(3).arrive({0x96, 0x49});
    rt.advance(1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], 1234176.0f);
}

}  // namespace
}  // namespace app_test
