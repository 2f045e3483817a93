#pragma once
// The usage log "timer.ini" in the program folder: run counters per test, the ring of the last
// five test starts, the minutes the program has run and the time of the first counted minute.
// Write-only for the program: a value is read only to compute the next one. Every access goes
// key by key through the profile functions; a failed write is lost without a message.

#include <string>
#include <string_view>

#include "platform/runtime.h"

namespace testctl {

inline constexpr std::string_view kUsageLogName = "timer.ini";

inline constexpr std::string_view USAGE_SECTION_MANUAL = "******ctunzdflag******";
inline constexpr std::string_view USAGE_SECTION_AUTO = "******ctzdrunflag******";
inline constexpr std::string_view USAGE_SECTION_PT = "******ptrunflag******";
inline constexpr std::string_view USAGE_SECTION_LAST = "******lastflag******";
inline constexpr std::string_view USAGE_SECTION_MINUTES = "******timerflag******";
inline constexpr std::string_view USAGE_SECTION_FIRST = "******firsttimerflag******";

// Every read asks for at most 35 characters (a buffer of 36).
inline constexpr std::size_t kUsageReadBuffer = 36;
inline constexpr int kLastRunSlots = 5;

// The log of the program folder `app_path` (Windows-style, with its trailing backslash).
class UsageLog {
  public:
    explicit UsageLog(std::string app_path) : app_path_(std::move(app_path)) {}

    // One test start: its counter, then its entry in the ring of last runs.
    void log_start(std::string_view section, std::string_view key, std::string_view tag,
                   const platform::LocalDateTime& now) const;

    // Counter update: key := its leading number + 1.
    void count_run(std::string_view section, std::string_view key) const;

    // The entry "<date and time>  <tag>-1" goes into the first empty of last-run1..5 (a value
    // whose leading number is 0 counts as empty); with all five filled, 2..5 move up one and
    // the entry goes into last-run5.
    void push_last_run(std::string_view tag, const platform::LocalDateTime& now) const;

    // One counted minute: totaltimer := n + 1 " mins"; when n was 0 firsttime := now first.
    void count_minute(const platform::LocalDateTime& now) const;

    std::string read(std::string_view section, std::string_view key) const;

  private:
    void write(std::string_view section, std::string_view key, std::string_view value) const;

    std::string app_path_;
};

// "<date and time>  <tag>-1"
std::string last_run_entry(std::string_view tag, const platform::LocalDateTime& now);

}  // namespace testctl
