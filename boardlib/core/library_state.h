#pragma once
// The library's process-wide state: one instance, zeroed at load except where a value is given.
// Every field is read and written with TAVI_MUTEX_EC held, bar `lib_initialised` and the
// export-mutex handle, which the export frame reads before it can hold anything.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "boardlib/core/named_mutex.h"
#include "boardlib/driver/driver_contract.h"

namespace boardlib::core {

inline constexpr std::size_t EC_ITEM_COUNT = 32;
inline constexpr std::size_t EC_DEVICE_MAP_SIZE = 255;
inline constexpr std::uint8_t EC_NO_ITEM = 0xFF;
inline constexpr std::uint8_t EC_TABLE_END = 0xFF;

// The controller's description of its functions, built at initialisation.
struct EcControlRecord {
    std::array<std::uint8_t, EC_DEVICE_MAP_SIZE> device_id_2_item_number{};
    std::array<std::uint8_t, EC_ITEM_COUNT> item_pin{};
    std::array<std::uint8_t, EC_ITEM_COUNT> item_device_id{};
    std::array<std::uint8_t, EC_ITEM_COUNT> item_valid{};
    std::array<std::uint8_t, EC_ITEM_COUNT> item_polarity{};

    // The item that carries a device id, or EC_NO_ITEM (ids outside the map included).
    std::uint8_t item_of(std::uint32_t device_id) const {
        return device_id < device_id_2_item_number.size() ? device_id_2_item_number[device_id]
                                                          : EC_NO_ITEM;
    }
};

// Controller kinds (ACPI-RAM byte 0xFB).
inline constexpr std::uint32_t CHIP_TYPE_INDEX_PORT = 0;  // byte 0x16
inline constexpr std::uint32_t CHIP_TYPE_MAILBOX = 1;     // byte 0x18, and the value at load
inline constexpr std::uint32_t CHIP_TYPE_COMMAND = 2;     // byte 0x28

inline constexpr std::size_t BOARD_INFO_BLOCK_SIZE = 0x6C;

struct PciMatch {
    std::uint16_t pci_vendor = 0;
    std::uint16_t pci_device = 0;
    std::uint8_t pci_bus = 0;
    std::uint8_t pci_slot = 0;
    std::uint8_t pci_function = 0;
};

struct LibraryState {
    std::atomic<std::uint8_t> lib_initialised{0};
    std::unique_ptr<driver::DriverDevice> ex_g_hTaviEC;  // the open driver device
    std::uint32_t chip_type = CHIP_TYPE_MAILBOX;
    std::uint32_t dynamic_table = 0;
    std::uint32_t ite_mailbox = 0;
    std::unique_ptr<EcControlRecord> pec_ctrl;

    std::atomic<NamedMutex*> tavi_mutex_ec{nullptr};
    NamedMutex* ec_mutex_core = nullptr;
    NamedMutex* ec_mutex_interface = nullptr;
    NamedMutex* ec_mutex_sb_smbus = nullptr;
    NamedMutex* ec_mutex_watchdog = nullptr;

    driver::DriverExchange driver_exchange{};
    std::array<std::uint8_t, BOARD_INFO_BLOCK_SIZE> board_info_block{};
    // Which bytes of the block the EEPROM gave; the others hold a stand-in.
    std::array<bool, BOARD_INFO_BLOCK_SIZE> board_info_read{};
    PciMatch pci_match;
    std::uint32_t trace_mask = 0;
};

LibraryState& state();

// Presence of a controller device on the open board: its item in the control record, or
// EC_NO_ITEM when the board has none (or no record was built).
std::uint8_t item_of_device(std::uint32_t device_id);
bool device_present(std::uint32_t device_id);
// The hardware pin of a present device; nullopt for an absent one, which never indexes the
// pin table.
std::optional<std::uint8_t> pin_of_device(std::uint32_t device_id);

// Mutex names.
inline constexpr const char* TAVI_MUTEX_EC = "TAVI_MUTEX_EC";
inline constexpr const char* EC_MUTEX_CORE = "EC_MUTEX_CORE";
inline constexpr const char* EC_MUTEX_INTERFACE = "EC_MUTEX_INTERFACE";
inline constexpr const char* EC_MUTEX_SB_SMBUS = "EC_MUTEX_SB_SMBUS";
inline constexpr const char* EC_MUTEX_WATCHDOG = "EC_MUTEX_WATCHDOG";

// Holds a mutex for one scope when a handle is set; a null handle (not yet created) holds
// nothing, as a wait on a missing handle does.
class MutexHold {
  public:
    explicit MutexHold(NamedMutex* mutex) : mutex_(mutex) {
        if (mutex_ != nullptr) mutex_->lock();
    }
    ~MutexHold() {
        if (mutex_ != nullptr) mutex_->unlock();
    }
    MutexHold(const MutexHold&) = delete;
    MutexHold& operator=(const MutexHold&) = delete;

  private:
    NamedMutex* mutex_;
};

}  // namespace boardlib::core
