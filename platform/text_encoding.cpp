#include "platform/text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace platform {
namespace {

bool is_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Length of the valid UTF-8 sequence at `pos`, or 0 when the bytes there are not one.
std::size_t utf8_sequence_length(std::string_view s, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    std::size_t length = 0;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 0;
    if (pos + length > s.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return 0;
    }
    const unsigned char second = byte(pos + 1);
    if (lead == 0xE0 && second < 0xA0) return 0;  // overlong
    if (lead == 0xED && second > 0x9F) return 0;  // surrogate
    if (lead == 0xF0 && second < 0x90) return 0;  // overlong
    if (lead == 0xF4 && second > 0x8F) return 0;  // beyond U+10FFFF
    return length;
}

class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts `input`; at a sequence that cannot be converted, appends "?" and skips the
    // number of bytes that `skip` gives for that position.
    template <typename Skip>
    std::string convert(std::string_view input, Skip skip) {
        std::string out;
        if (!valid()) {
            out.assign(input.size(), '?');
            return out;
        }
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::size_t pos = 0;
        char buffer[1024];
        while (pos < input.size()) {
            char* in_ptr = const_cast<char*>(input.data() + pos);
            std::size_t in_left = input.size() - pos;
            char* out_ptr = buffer;
            std::size_t out_left = sizeof buffer;
            const std::size_t rc = iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left);
            const int error = errno;
            out.append(buffer, static_cast<std::size_t>(out_ptr - buffer));
            pos = input.size() - in_left;
            if (rc != static_cast<std::size_t>(-1)) break;
            if (error == E2BIG) continue;
            // EILSEQ or EINVAL: a sequence that cannot be converted (or is cut off at the end).
            out += '?';
            pos += std::max<std::size_t>(1, skip(input, pos));
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        // Flush any shift state (none for these encodings, but harmless).
        char* out_ptr = buffer;
        std::size_t out_left = sizeof buffer;
        iconv(cd_, nullptr, nullptr, &out_ptr, &out_left);
        out.append(buffer, static_cast<std::size_t>(out_ptr - buffer));
        return out;
    }

  private:
    iconv_t cd_;
};

}  // namespace

std::string utf8_to_gbk(std::string_view utf8) {
    if (is_ascii(utf8)) return std::string(utf8);
    thread_local Converter converter("GBK", "UTF-8");
    return converter.convert(utf8, [](std::string_view s, std::size_t pos) {
        return std::max<std::size_t>(1, utf8_sequence_length(s, pos));
    });
}

std::string gbk_to_utf8(std::string_view gbk) {
    if (is_ascii(gbk)) return std::string(gbk);
    thread_local Converter converter("UTF-8", "GBK");
    return converter.convert(
        gbk, [](std::string_view s, std::size_t pos) { return gbk_char_length(s, pos); });
}

std::size_t gbk_char_length(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x81 || lead > 0xFE || pos + 1 >= text.size()) return 1;
    const auto trail = static_cast<unsigned char>(text[pos + 1]);
    return (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) ? 2 : 1;
}

std::string_view gbk_prefix(std::string_view text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) return text;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t next = pos + gbk_char_length(text, pos);
        if (next > max_bytes) break;
        pos = next;
    }
    return text.substr(0, pos);
}

}  // namespace platform
