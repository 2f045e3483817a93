/*
 * Checks how the test runtime plays the operator and the system: boxes, file dialogs, processes
 * and program exit are answered from a script and recorded. A test queues answers first, shows the
 * box or dialog directly or from a posted handler, then reads the records back. An answer may
 * carry a callback that runs while the box is open, which is how time and bytes come in before the
 * box returns. Posted work waits for an advance, even one of 0 ms. The last two tests cover the
 * guards that install a runtime for a scope and own a temporary folder.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tests/support/test_runtime.h"

namespace {

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;
using test_support::ScopedRuntime;
using test_support::TestRuntime;

TEST(ScriptedBoxes, UnscriptedBoxesAnswerWithTheirFirstButton) {
    const std::pair<MsgButtons, MsgAnswer> cases[] = {
        {MsgButtons::OK, MsgAnswer::OK},
        {MsgButtons::OKCancel, MsgAnswer::OK},
        {MsgButtons::AbortRetryIgnore, MsgAnswer::Abort},
        {MsgButtons::YesNoCancel, MsgAnswer::Yes},
        {MsgButtons::YesNo, MsgAnswer::Yes},
        {MsgButtons::RetryCancel, MsgAnswer::Retry},
    };
    TestRuntime rt;
    // Nothing is queued, so each box falls back on its default: code under test that shows an
    // unscripted YesNo box goes down its Yes branch.
    for (const auto& [buttons, expected] : cases) {
        EXPECT_EQ(rt.message_box("?", buttons, MsgIcon::None, ""), expected)
            << static_cast<int>(buttons);
    }
}

TEST(ScriptedBoxes, BoxesAreRecordedInOrderAndAnsweredFromTheScript) {
    TestRuntime rt;
    // Answers are taken first in, first out: No goes to the YesNo box, Cancel to the OKCancel box,
    // and the third box finds the script empty and falls back on OK.
    rt.answer_next(MsgAnswer::No);
    rt.answer_next(MsgAnswer::Cancel);
    rt.advance(250);
    EXPECT_EQ(rt.message_box("保存吗？", MsgButtons::YesNo, MsgIcon::Question, "提示"),
              MsgAnswer::No);
    rt.advance(50);
    EXPECT_EQ(rt.message_box("继续？", MsgButtons::OKCancel, MsgIcon::Exclamation, "警告"),
              MsgAnswer::Cancel);
    EXPECT_EQ(rt.message_box("完成", MsgButtons::OK, MsgIcon::None, ""), MsgAnswer::OK);
    // A leftover answer would mean that fewer boxes came up than the script expected.
    EXPECT_EQ(rt.unused_answers(), 0u);

    const auto& boxes = rt.message_boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "保存吗？");
    EXPECT_EQ(boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes[0].icon, MsgIcon::Question);
    EXPECT_EQ(boxes[0].title, "提示");
    // The time is the virtual clock when the box was shown: 250 here, then 250 + 50 = 300 for the
    // second.
    EXPECT_EQ(boxes[0].time, 250);
    EXPECT_EQ(boxes[0].answer, MsgAnswer::No);
    EXPECT_EQ(boxes[1].time, 300);
    EXPECT_EQ(boxes[1].title, "警告");
    EXPECT_EQ(boxes[2].answer, MsgAnswer::OK);
}

TEST(ScriptedBoxes, AnAnswerThatIsNotAButtonOfTheBoxFailsTheTest) {
    // The macro passes only on exactly one non-fatal failure that contains the given text. The
    // runtime is built inside the statement, so a further failure raised by its destructor would
    // count as well.
    EXPECT_NONFATAL_FAILURE(
        {
            TestRuntime rt;
            rt.answer_next(MsgAnswer::Yes);
            rt.message_box("程序已经打开！", MsgButtons::OK, MsgIcon::Critical, "警告");
        },
        "is not a button");
}

TEST(ScriptedBoxes, EventsDueWhileABoxIsOpenRunAfterTheHandlerThatShowedIt) {
    TestRuntime rt;
    std::vector<std::string> order;
    // Ticks fall due at 100 and 200 while the box is open, but only one is kept waiting. It runs
    // once the handler has ended, and reads the clock then, 250.
    rt.start_timer(100, [&] { order.push_back("tick@" + std::to_string(rt.now_ms())); });
    rt.answer_next(MsgAnswer::OK, [&] {
        order.push_back("box open");
        rt.advance(250);  // the operator takes his time; the gate stays closed
        EXPECT_EQ(rt.gate().pending(), 1u) << "one tick waits, however long the box stays";
    });
    rt.post([&] {
        rt.message_box("变比测试结束！", MsgButtons::OK, MsgIcon::None, "停止输出");
        order.push_back("handler ends");
    });
    // Asked for 0 ms, this still ends at 250, because the nested advance inside the box moved the
    // clock.
    rt.advance(0);
    EXPECT_EQ(order, (std::vector<std::string>{"box open", "handler ends", "tick@250"}));
    // The late tick does not shift the timer: the next one is due at 300, not at 350.
    rt.advance(50);
    EXPECT_EQ(order.back(), "tick@300");
}

TEST(ScriptedBoxes, BytesArrivingWhileABoxIsOpenAreHandledAfterItCloses) {
    TestRuntime rt;
    std::vector<std::string> order;
    auto device = rt.open_serial(4, platform::SerialSettings{});
    std::vector<std::uint8_t> buffer;
    device->set_receiver([&](std::span<const std::uint8_t> bytes, platform::Millis) {
        buffer.insert(buffer.end(), bytes.begin(), bytes.end());
        // Two words are 8 bytes, so the loop posts two events; a rest shorter than 4 bytes would
        // stay for the next arrival.
        while (buffer.size() >= 4) {
            buffer.erase(buffer.begin(), buffer.begin() + 4);
            rt.post([&] { order.push_back("word"); });
        }
    });
    rt.answer_next(MsgAnswer::OK, [&] {
        rt.port(4).arrive(test_support::words_to_bytes({1.0f, 2.0f}));
        EXPECT_TRUE(order.empty());
    });
    rt.message_box("请检查接线!", MsgButtons::OK, MsgIcon::Critical, "Abnormal tips");
    order.push_back("box closed");
    // The two events were posted while the box was open and run only here, behind "box closed".
    rt.advance(0);
    EXPECT_EQ(order, (std::vector<std::string>{"box closed", "word", "word"}));
}

TEST(ScriptedDialogs, FileAndFolderDialogsAreRecordedAndCancelledUnlessScripted) {
    TestRuntime rt;
    rt.answer_next_file("D:\\CT报告\\a.zem");
    platform::FileDialogRequest request{"打开", "D:\\CT报告", {{"报告文件", "*.zem"}}};
    EXPECT_EQ(rt.open_file_dialog(request), std::optional<std::string>("D:\\CT报告\\a.zem"));
    // The one scripted answer is used up, so this request comes back empty, as after Cancel, but
    // is recorded all the same.
    EXPECT_EQ(rt.open_file_dialog(request), std::nullopt);
    rt.answer_next_folder("E:\\");
    EXPECT_EQ(rt.browse_folder("选择文件夹"), std::optional<std::string>("E:\\"));
    EXPECT_EQ(rt.browse_folder("选择文件夹"), std::nullopt);
    ASSERT_EQ(rt.file_dialogs().size(), 2u);
    EXPECT_EQ(rt.file_dialogs()[0].request.initial_dir, "D:\\CT报告");
    EXPECT_EQ(rt.file_dialogs()[0].request.filters.at(0).second, "*.zem");
    EXPECT_EQ(rt.file_dialogs()[1].answer, std::nullopt);
    ASSERT_EQ(rt.folder_dialogs().size(), 2u);
    EXPECT_EQ(rt.folder_dialogs()[0].title, "选择文件夹");
}

TEST(ProgramEnd, ProcessesDocumentsPowerOffAndExitAreRecorded) {
    TestRuntime rt;
    const platform::ProcessId keyboard = rt.start_process("onboard");
    EXPECT_NE(keyboard, 0);
    // Makes the next start fail: it returns 0, the id that stands for no process, yet the attempt
    // is still listed, hence two started processes below.
    rt.fail_process_start();
    EXPECT_EQ(rt.start_process("missing"), 0);
    rt.end_process(keyboard);
    rt.open_document("D:\\CT报告\\1.xlsx");
    rt.power_off();
    ASSERT_EQ(rt.started_processes().size(), 2u);
    EXPECT_EQ(rt.started_processes()[0].command, "onboard");
    EXPECT_EQ(rt.ended_processes(), (std::vector<platform::ProcessId>{keyboard}));
    EXPECT_EQ(rt.opened_documents(), (std::vector<std::string>{"D:\\CT报告\\1.xlsx"}));
    EXPECT_EQ(rt.power_off_count(), 1);
    // Power-off is only counted; it does not mark the program as ended.
    EXPECT_FALSE(rt.exited());
}

TEST(ProgramEnd, AfterExitNoFurtherEventIsHandled) {
    TestRuntime rt;
    int ticks = 0;
    rt.start_timer(100, [&] {
        ++ticks;
        rt.exit_program(0);
    });
    rt.post([&] { rt.exit_program(3); });  // queued before the first tick: it ends the program
    // The posted exit runs before the tick due at 100, which is then dropped. Had the tick been
    // handled, ticks would be 1.
    rt.advance(100);
    rt.advance(1000);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(rt.exited());
    EXPECT_EQ(rt.exit_code(), 3);
}

TEST(ScopedRuntimeTest, InstallsForTheScopeAndPutsBackWhatWasThere) {
    // Needs a process with no runtime installed, so a guard left over from an earlier test would
    // show here.
    EXPECT_FALSE(platform::has_runtime());
    {
        ScopedRuntime outer;
        EXPECT_EQ(&platform::runtime(), &outer.rt());
        {
            TestRuntime own;
            // A guard can borrow a runtime instead of supplying its own. The borrowed one is
            // declared first so that it outlives the guard, which puts the outer runtime back when
            // it ends.
            ScopedRuntime inner(own);
            EXPECT_EQ(&platform::runtime(), &own);
        }
        EXPECT_EQ(&platform::runtime(), &outer.rt());
    }
    EXPECT_FALSE(platform::has_runtime());
}

TEST(TempFolderTest, EachFolderIsFreshAndGoesWithItsContents) {
    std::filesystem::path kept;
    {
        test_support::TempFolder a;
        test_support::TempFolder b("other/label with spaces");
        EXPECT_NE(a.path(), b.path());
        EXPECT_TRUE(std::filesystem::is_empty(a.path()));
        // The missing folder "sub" is created on the way.
        a.write_file("sub/Autoflag.ini", "[CTipn]\r\n");
        EXPECT_EQ(a.read_file("sub/Autoflag.ini"), "[CTipn]\r\n");
        // A missing file reads as an empty string, so this call alone cannot tell it from an empty
        // file.
        EXPECT_EQ(a.read_file("missing"), "");
        // The slash in the label makes no nested folder: the path is still a direct child of the
        // temporary directory.
        EXPECT_EQ(b.path().parent_path(), std::filesystem::temp_directory_path());
        // Copied out because the folder object, and its contents with it, goes at the closing
        // brace.
        kept = a.path();
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

}  // namespace
