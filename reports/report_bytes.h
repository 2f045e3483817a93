#pragma once
// The stored form of a report file: the two bytes FF FE, the text rewritten line by line, and
// one 00 byte.
//
// The rewrite walks the INI text x(0) .. x(L-1) into L + 1 output bytes that start as 00: a
// CR LF pair passes unchanged and starts the next line; every other byte visited is copied,
// for the CT report raised by (line number mod 9), wrapping past FF. The last byte is visited
// only as the LF of a closing CR LF, so a text that ends in CR LF keeps its length and the
// stored file is three bytes longer than the text.

#include <string>
#include <string_view>

namespace reports {

enum class LineShift { None, ByLine };

// The rewritten bytes y(0) .. y(L) (L + 1 bytes; "" for an empty text).
std::string rewrite_lines(std::string_view ini_text, LineShift shift);

// FF FE followed by rewrite_lines(ini_text, shift).
std::string stored_report_bytes(std::string_view ini_text, LineShift shift);

}  // namespace reports
