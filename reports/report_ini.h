#pragma once
// The INI text of a report file, built key by key in memory with the layout rules of the
// settings files: sections in the order of their first write, a key added after the last key
// of its section, a key written again replaced in place, lines ending in CR LF, texts in GBK.
// Every value goes through the report's length cap (reports/ini_value.h).

#include <string>
#include <string_view>

#include "platform/profile_document.h"

namespace reports {

class ReportIni {
  public:
    // [section] key = value, the value cut to 128 characters and ending at a NUL; a line
    // break inside it becomes a blank, so that one key stays one line.
    void write(std::string_view section, std::string_view key, std::string_view value);

    // The whole text, GBK bytes.
    std::string bytes() const { return document_.bytes(); }

  private:
    platform::ProfileDocument document_;
};

}  // namespace reports
