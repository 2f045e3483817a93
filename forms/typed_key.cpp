#include "forms/typed_key.h"

#include <algorithm>

namespace forms {

std::optional<TypedResult> type_key(const std::u32string& text, int sel_start, int sel_length,
                                    int key_ascii, int max_length) {
    std::u32string all = text;
    const auto start = std::min(static_cast<std::size_t>(std::max(sel_start, 0)), all.size());
    const auto count =
        std::min(static_cast<std::size_t>(std::max(sel_length, 0)), all.size() - start);
    if (key_ascii == 8) {  // Backspace
        if (count > 0) {
            all.erase(start, count);
            return TypedResult{std::move(all), static_cast<int>(start)};
        }
        if (start == 0) return std::nullopt;
        all.erase(start - 1, 1);
        return TypedResult{std::move(all), static_cast<int>(start - 1)};
    }
    if (key_ascii < 32 || key_ascii > 0x10FFFF) return std::nullopt;  // Enter, Escape: no text
    if (max_length > 0 && all.size() - count + 1 > static_cast<std::size_t>(max_length)) {
        return std::nullopt;
    }
    all.replace(start, count, 1, static_cast<char32_t>(key_ascii));
    return TypedResult{std::move(all), static_cast<int>(start + 1)};
}

}  // namespace forms
