#include "testctl/usage_log.h"

#include <cmath>
#include <cstdio>

#include "platform/date_text.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "vb/vb.h"

namespace testctl {

namespace {

// The decimal text of a counter's leading number plus one. Counters are whole numbers; a
// fraction or a huge number written by hand is carried along in up to 15 significant digits.
std::string next_count_text(double n) {
    const double next = n + 1;
    if (std::fabs(next) < 1e15 && next == std::floor(next)) {
        return std::to_string(static_cast<long long>(next));
    }
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15G", next);
    return buffer;
}

std::string slot_key(int k) {
    return "last-run" + std::to_string(k);
}

}  // namespace

std::string last_run_entry(std::string_view tag, const platform::LocalDateTime& now) {
    std::string entry = platform::general_date_text(now);
    entry += "  ";
    entry += tag;
    entry += "-1";
    return entry;
}

std::string UsageLog::read(std::string_view section, std::string_view key) const {
    return platform::GetPrivateProfileString(
        section, key, "", kUsageReadBuffer,
        platform::host_path(app_path_ + std::string(kUsageLogName)));
}

void UsageLog::write(std::string_view section, std::string_view key, std::string_view value) const {
    (void)platform::WritePrivateProfileString(
        section, key, value, platform::host_path(app_path_ + std::string(kUsageLogName)));
}

void UsageLog::log_start(std::string_view section, std::string_view key, std::string_view tag,
                         const platform::LocalDateTime& now) const {
    count_run(section, key);
    push_last_run(tag, now);
}

void UsageLog::count_run(std::string_view section, std::string_view key) const {
    write(section, key, next_count_text(vb::Val(read(section, key))));
}

void UsageLog::push_last_run(std::string_view tag, const platform::LocalDateTime& now) const {
    const std::string entry = last_run_entry(tag, now);
    for (int k = 1; k <= kLastRunSlots; ++k) {
        if (vb::Val(read(USAGE_SECTION_LAST, slot_key(k))) == 0) {
            write(USAGE_SECTION_LAST, slot_key(k), entry);
            return;
        }
    }
    for (int k = 1; k < kLastRunSlots; ++k) {
        write(USAGE_SECTION_LAST, slot_key(k), read(USAGE_SECTION_LAST, slot_key(k + 1)));
    }
    write(USAGE_SECTION_LAST, slot_key(kLastRunSlots), entry);
}

void UsageLog::count_minute(const platform::LocalDateTime& now) const {
    const double minutes = vb::Val(read(USAGE_SECTION_MINUTES, "totaltimer"));
    if (minutes == 0) write(USAGE_SECTION_FIRST, "firsttime", platform::general_date_text(now));
    write(USAGE_SECTION_MINUTES, "totaltimer", next_count_text(minutes) + " mins");
}

}  // namespace testctl
