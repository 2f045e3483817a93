#pragma once
// The caption of the add button: "添加(" with the count of points written as a number's text
// (one blank before a count of 0 or more), then ")"; three points read 添加( 3).

#include <string>

namespace curves {

inline std::string add_caption(int count) {
    return "添加(" + std::string(count < 0 ? "" : " ") + std::to_string(count) + ")";
}

}  // namespace curves
