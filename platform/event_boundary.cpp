#include "platform/event_boundary.h"

#include <exception>
#include <utility>

#include "platform/diagnostics.h"
#include "platform/handler_cut.h"
#include "vb/error.h"

namespace platform {

namespace {

// One thread runs every event of the program.
int events_on_stack = 0;

UncaughtErrorAction& installed_action() {
    static UncaughtErrorAction action;
    return action;
}

// The exception in flight as an error; false for one that is no error at all.
bool describe_current(UncaughtError& error) {
    try {
        throw;
    } catch (const HandlerCut&) {
        return false;
    } catch (const ProgramEnding&) {
        return false;
    } catch (const vb::RuntimeError& e) {
        error = {e.number(), e.what()};
    } catch (const std::exception& e) {
        error = {0, e.what()};
    } catch (...) {
        error = {0, "unknown exception"};
    }
    return true;
}

}  // namespace

void set_uncaught_error_action(UncaughtErrorAction action) {
    installed_action() = std::move(action);
}

bool has_uncaught_error_action() {
    return static_cast<bool>(installed_action());
}

EventDepth::EventDepth() : outermost_(events_on_stack == 0) {
    ++events_on_stack;
}

EventDepth::~EventDepth() {
    --events_on_stack;
}

OwnEventLevel::OwnEventLevel() : saved_(events_on_stack) {
    events_on_stack = 0;
}

OwnEventLevel::~OwnEventLevel() {
    events_on_stack = saved_;
}

bool end_at_boundary() {
    UncaughtError error;
    if (!describe_current(error)) return true;  // a cut or ended handler: the event just ends
    if (!installed_action()) return false;
    tell_maintainer("an event ended by an error no handler caught: " + error.what);
    // The action stops the output and tells the operator; should it fail itself, that is
    // named too, and the event still ends here.
    const UncaughtErrorAction action = installed_action();
    try {
        action(error);
    } catch (const HandlerCut&) {
    } catch (const ProgramEnding&) {
    } catch (...) {
        UncaughtError second;
        if (describe_current(second)) {
            tell_maintainer("the error's stop failed as well: " + second.what);
        }
    }
    return true;
}

}  // namespace platform
