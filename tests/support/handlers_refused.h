#pragma once
// For its lifetime no handler bound with forms::Form::on runs, as once the program has ended;
// afterwards every handler runs again (no rule installed).

#include "forms/handler_guard.h"

namespace test_support {

class HandlersRefused {
  public:
    HandlersRefused() {
        forms::set_handler_predicate([](const forms::Form&) { return false; });
    }
    ~HandlersRefused() { forms::set_handler_predicate(nullptr); }
    HandlersRefused(const HandlersRefused&) = delete;
    HandlersRefused& operator=(const HandlersRefused&) = delete;
};

}  // namespace test_support
