#pragma once
// Whether a form's handlers may run. The program installs the rule once (the test set's
// program: no handler runs after the program has ended); without a rule every handler runs.
// Forms bind their handlers with Form::on, which asks before each call.

#include <functional>

namespace forms {

class Form;

// True when a handler of `owner` may run now.
using HandlerPredicate = std::function<bool(const Form& owner)>;

// Replaces the rule; an empty predicate lets every handler run.
void set_handler_predicate(HandlerPredicate predicate);

bool handlers_may_run(const Form& owner);

}  // namespace forms
