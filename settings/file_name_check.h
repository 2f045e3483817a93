#pragma once
// The characters a report name may not hold (it becomes part of a file name).

#include <array>
#include <string_view>

namespace settings {

// The order in which a name is tested for them (one message per kind found).
inline constexpr std::array<std::string_view, 9> kForbiddenTestOrder = {"/", "\\", "?", ":", "\"",
                                                                        "|", "<",  ">", "*"};
// The order in which they are removed, one kind at a time.
inline constexpr std::array<std::string_view, 9> kForbiddenRemovalOrder = {
    "/", "\\", ":", "*", "?", "\"", "<", ">", "|"};

inline constexpr std::string_view kForbiddenMessage =
    "文件名不能包含下列任何字符之一：/ \\ : * ? \" < > |";
inline constexpr std::string_view kForbiddenTitle = "提示";

}  // namespace settings
