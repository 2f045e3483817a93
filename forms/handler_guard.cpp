#include "forms/handler_guard.h"

#include <utility>

namespace forms {

namespace {

HandlerPredicate& installed_predicate() {
    static HandlerPredicate predicate;
    return predicate;
}

}  // namespace

void set_handler_predicate(HandlerPredicate predicate) {
    installed_predicate() = std::move(predicate);
}

bool handlers_may_run(const Form& owner) {
    const HandlerPredicate& predicate = installed_predicate();
    return !predicate || predicate(owner);
}

}  // namespace forms
