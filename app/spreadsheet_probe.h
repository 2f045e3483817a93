#pragma once
// Whether a spreadsheet application can be driven: the installation says so in zemtest.conf
// ("spreadsheet = no" for a set without one).

namespace app {

// The run-time error of an object that cannot be created.
inline constexpr int kErrCannotCreateObject = 429;

// Creates (and at once releases) the spreadsheet application's automation object; raises
// error 429 when there is none.
void probe_spreadsheet_application();

}  // namespace app
