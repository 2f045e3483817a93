/*
 * Turns readings of the removable mounts into change reports: a timer tick calls check(), which
 * compares a fresh sorted list with the last one that could be read and tells the callback at most
 * once.
 */
#include "platform/drives_poller.h"

#include <algorithm>

namespace platform::drives {
namespace {

std::optional<std::vector<RemovableMount>> mounts_now() {
    auto mounts = drive_source().removable_mounts();
    if (mounts) {
        // check() compares lists element by element, so the same mounts in another order would
        // otherwise count as a change.
        std::sort(mounts->begin(), mounts->end(),
                  [](const RemovableMount& a, const RemovableMount& b) {
                      return a.mount_point < b.mount_point;
                  });
    }
    return mounts;
}

}  // namespace

DrivePoller::DrivePoller(std::function<void(DriveChange)> on_change, Millis interval)
    : on_change_(std::move(on_change)), known_(mounts_now()) {
    if (!has_runtime() || interval <= 0) return;
    std::weak_ptr<bool> alive = alive_;
    timer_ = runtime().start_timer(interval, [this, alive] {
        // A tick that still runs after the destructor finds the flag expired and leaves the
        // destroyed object alone.
        if (!alive.expired()) check();
    });
}

DrivePoller::~DrivePoller() {
    alive_.reset();
    if (timer_ && has_runtime()) runtime().stop_timer(*timer_);
}

void DrivePoller::check() {
    auto now = mounts_now();
    if (!now) {
        if (unreadable_reported_) return;
        unreadable_reported_ = true;
        if (on_change_) on_change_(DriveChange::kUnreadable);
        return;
    }
    unreadable_reported_ = false;
    const std::vector<RemovableMount> before = known_.value_or(std::vector<RemovableMount>{});
    known_ = now;
    if (*now == before) return;
    // Removal wins over arrival: from {A, B} to {B, C}, A is not found, so only kRemoval is told.
    const bool one_went = std::any_of(before.begin(), before.end(), [&](const RemovableMount& m) {
        return std::find(now->begin(), now->end(), m) == now->end();
    });
    if (on_change_) on_change_(one_went ? DriveChange::kRemoval : DriveChange::kArrival);
}

}  // namespace platform::drives
