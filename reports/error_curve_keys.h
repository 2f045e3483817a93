#pragma once
// The error curves of a CT report: both curves first, then the user points of each, which
// therefore stand at the end of their own section.

#include "reports/ct_report.h"

namespace reports {

void write_error_curves(ReportIni& ini, const ErrorCurves& curves, const UserPoints& user);

}  // namespace reports
