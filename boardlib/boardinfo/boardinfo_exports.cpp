// The board-information exports: texts and values by id, and the two vendor text queries.

#include <cstring>
#include <string>

#include "boardlib/api/kelvra.h"
#include "boardlib/boardinfo/board_strings.h"
#include "boardlib/boardinfo/board_values.h"
#include "boardlib/boardinfo/platform_text.h"
#include "boardlib/core/export_frame.h"

using namespace boardlib::core;
using namespace boardlib::boardinfo;

extern "C" uint32_t EApiBoardGetStringA(uint32_t id, char* buffer, uint32_t* length) {
    return run_export([&]() -> uint32_t {
        if (buffer == nullptr || length == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        std::string text;
        if (const std::uint32_t status = board_string(id, text); status != EAPI_STATUS_SUCCESS) {
            return status;
        }
        // *length is the buffer's size, the zero byte included; a text that does not fit is
        // cut to it and the size it needs comes back.
        const std::uint32_t size = *length;
        const auto needed = static_cast<std::uint32_t>(text.size() + 1);
        *length = needed;
        if (size >= needed) {
            std::memcpy(buffer, text.c_str(), needed);
            return EAPI_STATUS_SUCCESS;
        }
        if (size > 0) {
            std::memcpy(buffer, text.data(), size - 1);
            buffer[size - 1] = '\0';
        }
        return EAPI_STATUS_MORE_DATA;
    });
}

extern "C" uint32_t EApiBoardGetValue(uint32_t id, uint32_t* value) {
    return run_export([&]() -> uint32_t {
        if (value == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        std::uint32_t read = 0;
        const std::uint32_t status = board_value(id, read);
        if (status == EAPI_STATUS_SUCCESS) *value = read;
        return status;
    });
}

namespace {

// The vendor text queries answer 1 or 0 and need no initialisation. They still hold the export
// mutex, so that an uninitialisation cannot close the device under their driver request.
uint32_t vendor_query(bool (*query)(char*, std::uint32_t*), char* buffer, uint32_t* length) {
    try {
        ExportLock lock;
        return query(buffer, length) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

}  // namespace

extern "C" uint32_t TaviGetPlatformNameA(char* buffer, uint32_t* length) {
    return vendor_query(GetPlatformNameA, buffer, length);
}

extern "C" uint32_t TaviGetBIOSVersionA(char* buffer, uint32_t* length) {
    return vendor_query(GetBIOSVersionA, buffer, length);
}
