#pragma once
// The pictures and charts of a sheet's drawing part.

#include <string>

namespace sheets {

class Worksheet;
class XlsxPackage;

void read_drawing(const XlsxPackage& package, const std::string& drawing_part, Worksheet& sheet);

}  // namespace sheets
