// The window helpers that nothing in the program calls: shell open and key states.

#include <gtest/gtest.h>

#include "platform/key_state.h"
#include "tests/support/program/program_harness.h"
#include "vb/vb.h"

namespace app_test {

using StartupTest = test_support::ProgramHarness;
namespace {

TEST_F(StartupTest, ShellExOpensAPathThatNamesItsFolderAndRefusesOneThatDoesNot) {
    auto f = make_form();
    f->ShellEx("D:\\CT报告\\a.zem");
    EXPECT_EQ(rt.opened_documents(), std::vector<std::string>{"D:\\CT报告\\a.zem"});
    try {
        f->ShellEx("a.zem");
        // FAIL() records the failure and returns from the test instead of throwing, so the handler
        // below sees only what ShellEx throws.
        FAIL() << "a path without a folder must be an invalid call";
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.number(), 5);
    }
    // Still the one document from the first call: the refused path was not recorded as opened.
    EXPECT_EQ(rt.opened_documents().size(), 1u);
}

TEST_F(StartupTest, KeyStatesAskTheirVirtualKeysAndReadOffWithoutAReader) {
    auto f = make_form();
    EXPECT_FALSE(f->CapsLock());
    std::vector<int> asked;
    // The reader captures the local list by reference, so it is taken out again before the test
    // ends.
    platform::set_key_state_reader([&](int key) {
        asked.push_back(key);
        return key == 0x71;
    });
    EXPECT_FALSE(f->CapsLock());
    EXPECT_FALSE(f->NumLock());
    EXPECT_TRUE(f->F2());
    EXPECT_FALSE(f->F3());
    platform::set_key_state_reader({});
    // Four keys in call order; the first CapsLock() is absent because no reader was set then.
    EXPECT_EQ(asked, (std::vector<int>{0x14, 0x90, 0x71, 0x72}));
}

}  // namespace
}  // namespace app_test
