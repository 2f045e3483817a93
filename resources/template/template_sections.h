#pragma once
// The template's parts, one file each; report_template.cpp puts them together. Blocks of the
// summary sheet and of the PT report are further sections of the block library.

#include "resources/template/template_author.h"
#include "sheets/picture.h"

namespace report_template {

void data_sheet(sheets::Worksheet& sheet);
void ct_report_blocks(sheets::Worksheet& library);
void summary_blocks(sheets::Worksheet& library);
void pt_blocks(sheets::Worksheet& library);

// The two diagrams of the excitation block ("Group 34" and "Group 16").
sheets::Picture knee_curve_picture();
sheets::Picture knee_rule_picture();

}  // namespace report_template
