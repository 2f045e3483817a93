#include <gtest/gtest.h>

#include "link/link_codes.h"
#include "link/link_word.h"
#include "sim/zemsim/options.h"
#include "sim/zemsim/timed_outbox.h"
#include "sim/zemsim/word_reader.h"

namespace {

using namespace zlink;

TEST(WordReader, ReassemblesWordsFromAnyPieces) {
    std::vector<std::uint8_t> line;
    for (float w : {CUR_QUERY_MODEL, 50.0f, -1.5f}) {
        const WordBytes b = encode_word(w);
        line.insert(line.end(), b.begin(), b.end());
    }
    const std::vector<std::vector<std::size_t>> splits = {{12}, {1, 1, 1, 1, 8}, {3, 5, 4}, {7, 5}};
    for (const auto& split : splits) {
        sim::WordReader reader;
        std::vector<float> words;
        std::size_t at = 0;
        for (std::size_t n : split) {
            reader.feed(std::span(line).subspan(at, n), [&](float w) { words.push_back(w); });
            at += n;
        }
        EXPECT_EQ(words, (std::vector<float>{CUR_QUERY_MODEL, 50.0f, -1.5f}));
        EXPECT_EQ(reader.pending(), 0u);
    }
    sim::WordReader reader;
    int count = 0;
    reader.feed(std::span(line).first(3), [&](float) { ++count; });
    EXPECT_EQ(count, 0);
    EXPECT_EQ(reader.pending(), 3u);
}

TEST(TimedOutbox, ReleasesBytesInTimeOrderAndDropsOnCancel) {
    sim::TimedOutbox box;
    box.set_now(1000);
    box.send(2.0f, 50);
    box.send(1.0f, 20);
    box.send(3.0f, 50);  // same time as 2.0: after it
    const std::uint8_t stray[] = {0xAB};
    box.send_bytes(stray, 60);
    EXPECT_EQ(box.next_due(), 1020);

    std::vector<std::uint8_t> out;
    box.take_due(1019, out);
    EXPECT_TRUE(out.empty());
    box.take_due(1050, out);
    ASSERT_EQ(out.size(), 12u);
    EXPECT_EQ(decode_word(std::span(out).subspan<0, 4>()), 1.0f);
    EXPECT_EQ(decode_word(std::span(out).subspan<4, 4>()), 2.0f);
    EXPECT_EQ(decode_word(std::span(out).subspan<8, 4>()), 3.0f);
    EXPECT_EQ(box.next_due(), 1060);
    box.cancel_pending();
    EXPECT_EQ(box.next_due(), std::nullopt);
    box.take_due(5000, out);
    EXPECT_EQ(out.size(), 12u);
}

TEST(ZemsimOptions, ReadsModelDeviceFaultsAndConf) {
    sim::ZemsimOptions o;
    ASSERT_EQ(sim::parse_options({"--model", "5", "--dut", "pt", "--fault", "polarity", "--fault",
                                  "alarm:CUR_ALARM_CURRENT_ZERO@CUR_START_EXCITATION_RUN+300",
                                  "--conf", "/tmp/x.conf"},
                                 o),
              "");
    EXPECT_EQ(o.config.current.model_word, 5.0f);
    EXPECT_EQ(o.config.dut.type, sim::DeviceUnderTest::Type::Pt);
    EXPECT_EQ(o.config.dut.pt.wiring, sim::Wiring::Reversed);
    EXPECT_EQ(o.config.dut.ct.wiring, sim::Wiring::Correct);
    ASSERT_EQ(o.config.cur_faults.alarms.size(), 1u);
    EXPECT_EQ(o.conf_path, "/tmp/x.conf");

    sim::ZemsimOptions defaults;
    ASSERT_EQ(sim::parse_options({}, defaults), "");
    EXPECT_EQ(defaults.config.current.model_word, float(MODEL_FULL));
    EXPECT_EQ(defaults.config.dut.type, sim::DeviceUnderTest::Type::Ct);
}

TEST(ZemsimOptions, ModelWordIsAnyNumberOrNoAnswer) {
    // The program rounds the word and overflows on words beyond 16 bits: the simulator sends
    // whatever it is told.
    for (const auto& [text, word] : std::vector<std::pair<std::string, float>>{
             {"6", 6.0f}, {"5.5", 5.5f}, {"40000", 40000.0f}, {"-1", -1.0f}}) {
        sim::ZemsimOptions o;
        ASSERT_EQ(sim::parse_options({"--model", text}, o), "") << text;
        EXPECT_EQ(o.config.current.model_word, word) << text;
    }
    sim::ZemsimOptions silent;
    ASSERT_EQ(sim::parse_options({"--model", "none"}, silent), "");
    EXPECT_FALSE(silent.config.current.model_word.has_value());
}

TEST(ZemsimOptions, RejectsWhatItCannotRead) {
    const std::vector<std::vector<std::string>> bad = {
        {"--model"}, {"--model", "x"},     {"--model", "nan"}, {"--model", "5,5"}, {"--dut", "ac"},
        {"--fault"}, {"--fault", "smoke"}, {"--conf"},         {"--frob"},
    };
    for (const auto& args : bad) {
        sim::ZemsimOptions o;
        EXPECT_NE(sim::parse_options(args, o), "") << args[0];
    }
}

}  // namespace
