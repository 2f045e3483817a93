#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "forms/command_button.h"
#include "forms/error_regime.h"
#include "forms/form.h"
#include "forms/handler_guard.h"
#include "forms/text_box.h"
#include "vb/vb.h"

namespace {

// A form whose handlers, bound with on(), record that they ran.
class GuardedForm : public forms::Form {
  public:
    explicit GuardedForm(std::string name) : Form(std::move(name)) {
        Command1.Click = on(&GuardedForm::Command1_Click);
        Text1.KeyPress = on(&GuardedForm::Text1_KeyPress);
    }
    forms::CommandButton Command1{*this, "Command1"};
    forms::TextBox Text1{*this, "Text1"};
    std::vector<std::string> ran;

    void Command1_Click() { ran.push_back("Command1_Click"); }
    void Text1_KeyPress(int& key_ascii) {
        ran.push_back("Text1_KeyPress");
        key_ascii = 0;  // the handler's change reaches the caller
    }
};

class HandlerGuard : public ::testing::Test {
  protected:
    ~HandlerGuard() override { forms::set_handler_predicate(nullptr); }
};

TEST_F(HandlerGuard, WithoutARuleEveryHandlerRunsAndGetsItsArgumentsByReference) {
    GuardedForm form("Main");
    form.Command1.set_Value(true);
    int key = 'a';
    form.Text1.KeyPress(key);
    EXPECT_EQ(form.ran, (std::vector<std::string>{"Command1_Click", "Text1_KeyPress"}));
    EXPECT_EQ(key, 0);
}

TEST_F(HandlerGuard, TheInstalledRuleDecidesPerOwningFormAtEachCall) {
    GuardedForm main("Main");
    GuardedForm other("Other");
    bool main_ended = false;
    std::vector<std::string> asked;
    forms::set_handler_predicate([&](const forms::Form& owner) {
        asked.push_back(owner.Name());
        return !(main_ended && &owner == &main);
    });

    main.Command1.set_Value(true);
    main_ended = true;
    main.Command1.set_Value(true);
    int key = 'a';
    main.Text1.KeyPress(key);
    other.Command1.set_Value(true);

    EXPECT_EQ(main.ran, std::vector<std::string>{"Command1_Click"});
    EXPECT_EQ(key, 'a');  // the handler did not run
    EXPECT_EQ(other.ran, std::vector<std::string>{"Command1_Click"});
    EXPECT_EQ(asked, (std::vector<std::string>{"Main", "Main", "Main", "Other"}));

    forms::set_handler_predicate(nullptr);
    main.Command1.set_Value(true);
    EXPECT_EQ(main.ran.size(), 2u);
}

TEST(SkipOnError, SkipsARunTimeErrorOnlyAndTellsWhetherTheOperationCompleted) {
    int done = 0;
    EXPECT_TRUE(forms::skip_on_error([&] { ++done; }));
    EXPECT_FALSE(forms::skip_on_error([] { throw vb::RuntimeError(380); }));
    EXPECT_EQ(done, 1);
    // Anything else is a fault of the program, not a failing operation: it goes on up.
    EXPECT_THROW(forms::skip_on_error([] { throw std::logic_error("fault"); }), std::logic_error);
}

}  // namespace
