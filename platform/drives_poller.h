#pragma once
// Notices removable disks coming and going by reading the mount table at a fixed interval (a
// runtime timer, so the checks are events like any other and run while the folder sync yields).

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/drives.h"
#include "platform/runtime.h"

namespace platform::drives {

enum class DriveChange {
    kArrival,     // a removable disk appeared (and none went)
    kRemoval,     // at least one removable disk went
    kUnreadable,  // the mount table could not be read (once, until it can be read again)
};

class DrivePoller {
  public:
    static constexpr Millis kDefaultInterval = 1000;

    // Takes the disks present now as the starting point and checks every `interval` ms.
    explicit DrivePoller(std::function<void(DriveChange)> on_change,
                         Millis interval = kDefaultInterval);
    ~DrivePoller();
    DrivePoller(const DrivePoller&) = delete;
    DrivePoller& operator=(const DrivePoller&) = delete;

    // One check now (what every tick does).
    void check();

  private:
    std::function<void(DriveChange)> on_change_;
    std::optional<std::vector<RemovableMount>> known_;
    bool unreadable_reported_ = false;
    std::optional<TimerId> timer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::drives
