#pragma once
// The types that the main window's report members use (reports/form1_reports_members.inc).

#include <string_view>

#include "reports/ct_report.h"
#include "reports/pt_report.h"
#include "reports/report_state.h"
#include "reports/report_store.h"
