/*
 * Turns the configuration text into a SimConfig, the record of the simulator's settings. The
 * parser cuts the text into key=value pairs and passes each to a dispatcher, which stores a simple
 * value itself or hands it to the setter for that key's format. Pairs are applied in turn on top
 * of the defaults, so a later pair can replace or add to what an earlier one set. The first pair
 * that is not valid ends the parse with no result, so a caller never sees a half-filled record.
 */
#include "sim/ec/sim_config.h"

#include "sim/ec/config_text.h"

namespace sim::ec {

namespace {

using text::each_entry;
using text::hex_byte;
using text::number;
using text::split;
using text::trim;

// The three names stand for the generations dynamic_tables() and the header know; other text is
// read as a hex byte, so "kind=28" and "kind=command" give the same 0x28.
std::optional<std::uint8_t> kind_of(std::string_view value) {
    if (value == "index") return 0x16;
    if (value == "mailbox") return 0x18;
    if (value == "command") return 0x28;
    return hex_byte(value);
}

// Parts are hex bytes, filled from the high end of the version. Missing ones become zero instead
// of keeping the default's: "11.06" gives 11 06 00 00.
bool set_firmware(SimConfig& config, std::string_view value) {
    const auto parts = split(value, '.');
    if (parts.empty() || parts.size() > 4) return false;
    std::array<std::uint8_t, 4> bytes{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto byte = hex_byte(parts[i]);
        if (!byte) return false;
        bytes[i] = *byte;
    }
    // Stored only after every part has parsed, so a bad part leaves the earlier firmware in place.
    config.firmware = bytes;
    return true;
}

// Two kinds of fault share this key. The controller's answering faults exclude each other, since
// they sit in one field and the last one given wins. The others are separate flags that add up
// when the key is repeated: "fault=busy" followed by "fault=platform" leaves both in force, and a
// later "fault=none" resets only the field.
bool set_fault(SimConfig& config, std::string_view value) {
    if (value == "none") {
        config.fault = Fault::None;
    } else if (value == "no_answer") {
        config.fault = Fault::NoAnswer;
    } else if (value == "busy") {
        config.fault = Fault::Busy;
    } else if (value == "refuse_commit") {
        config.refuse_commit = true;
    } else if (value == "platform") {
        config.platform_fails = true;
    } else if (value == "memory") {
        config.memory_fails = true;
    } else if (value == "event") {
        config.event_refused = true;
    } else {
        return false;
    }
    return true;
}

bool set_driver_version(SimConfig& config, std::string_view value) {
    if (value == "none") {
        // Without a version SimDriver::version() fails, which is different from a version of
        // 0.0.0.0.
        config.driver_version.reset();
        return true;
    }
    // Unlike the firmware's, these parts are decimal 32-bit numbers, and all four must be there.
    const auto parts = split(value, '.');
    if (parts.size() != 4) return false;
    std::array<std::uint32_t, 4> version{};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto part = number(parts[i], 10, 0xFFFFFFFFul);
        if (!part) return false;
        version[i] = static_cast<std::uint32_t>(*part);
    }
    config.driver_version = version;
    return true;
}

// The limit applies to the unescaped text, because those are the bytes SimDriver::control() copies
// into the driver's 50-byte answer.
bool set_platform(SimConfig& config, std::string_view value) {
    auto platform = text::unescape(value);
    if (!platform || platform->size() > 50) return false;
    config.platform_text = std::move(*platform);
    return true;
}

// "id[:pin]" entries; without a pin the items take pins 1, 2, 3 ... in order.
bool set_devices(SimConfig& config, std::string_view value) {
    // Collected apart and stored as a whole, so a repeated key replaces the earlier list. A list
    // that is given also replaces the default battery converter and fan.
    std::vector<Item> items;
    const bool valid = each_entry(value, [&](std::string_view entry) {
        const auto parts = split(entry, ':');
        if (parts.size() > 2) return false;
        const auto id = hex_byte(parts[0]);
        // The default pin counts all entries before this one, also those that name a pin: entries
        // 50, 20:05 and 21 get pins 1, 5 and 3.
        const auto pin =
            parts.size() == 2 ? hex_byte(parts[1]) : std::optional<std::uint8_t>(items.size() + 1);
        if (!id || !pin || *pin == 0xFF || items.size() >= 32) return false;
        items.push_back({*id, *pin, 0x00});
        return true;
    });
    if (!valid) return false;
    config.devices = std::move(items);
    return true;
}

// "id:value[;value...]" entries of 16-bit hex values.
bool set_readings(std::map<std::uint8_t, std::vector<std::uint16_t>>& readings,
                  std::string_view value) {
    // Ids already in the map keep their readings unless an entry names them again; then the new
    // list replaces the old one. The entry 75:0BB8;0C00 makes tachometer 0x75 answer 3000 first
    // and 3072 from then on, as next_tach() repeats the last reading.
    return each_entry(value, [&](std::string_view entry) {
        const auto parts = split(entry, ':');
        if (parts.size() != 2) return false;
        const auto id = hex_byte(parts[0]);
        if (!id) return false;
        std::vector<std::uint16_t> values;
        for (const auto reading : split(parts[1], ';')) {
            const auto parsed = number(trim(reading), 16, 0xFFFF);
            if (!parsed) return false;
            values.push_back(static_cast<std::uint16_t>(*parsed));
        }
        readings[*id] = std::move(values);
        return true;
    });
}

// Borrows the tachometer format through a temporary map, then insists on a single value per id,
// because a converter input has one fixed raw value and no sequence.
bool set_adc(SimConfig& config, std::string_view value) {
    std::map<std::uint8_t, std::vector<std::uint16_t>> readings;
    if (!set_readings(readings, value)) return false;
    for (const auto& [id, values] : readings) {
        if (values.size() != 1) return false;
        config.adc[id] = values.front();
    }
    return true;
}

// The two words are stored high byte first, in the order answer_reading() copies them to the
// mailbox: "0102:0304:05" becomes 01 02 03 04 05.
bool set_current(SimConfig& config, std::string_view value) {
    const auto parts = split(value, ':');
    if (parts.size() != 3) return false;
    const auto a = number(parts[0], 16, 0xFFFF);
    const auto b = number(parts[1], 16, 0xFFFF);
    const auto e = hex_byte(parts[2]);
    if (!a || !b || !e) return false;
    config.current = {static_cast<std::uint8_t>(*a >> 8), static_cast<std::uint8_t>(*a & 0xFF),
                      static_cast<std::uint8_t>(*b >> 8), static_cast<std::uint8_t>(*b & 0xFF), *e};
    return true;
}

// Runs are appended in the order given, so repeating the key adds contents and does not replace
// the earlier ones.
bool set_byte_runs(std::vector<ByteRun>& runs, std::string_view value) {
    return each_entry(value, [&](std::string_view entry) {
        auto run = text::byte_run(entry);
        if (!run) return false;
        runs.push_back(std::move(*run));
        return true;
    });
}

// Adds to the set it is given: a repeated key extends it, and a byte named twice counts once.
bool set_byte_set(std::set<std::uint8_t>& bytes, std::string_view value) {
    return each_entry(value, [&](std::string_view entry) {
        const auto byte = hex_byte(entry);
        if (!byte) return false;
        bytes.insert(*byte);
        return true;
    });
}

// Commands in hex: "cc" faulted on every use, "cc@n" on its nth use only.
bool set_command_faults(std::set<std::uint8_t>& always, std::map<std::uint8_t, unsigned>& on_use,
                        std::string_view value) {
    return each_entry(value, [&](std::string_view entry) {
        const auto parts = split(entry, '@');
        if (parts.size() > 2) return false;
        const auto command = hex_byte(parts[0]);
        if (!command) return false;
        if (parts.size() == 1) {
            always.insert(*command);
            return true;
        }
        // Uses are counted from 1, so 0 is refused. The map holds one number per command: 8A@2
        // followed by 8A@5 leaves only the fifth use faulted, while a plain 8A goes into the other
        // set and does not remove it.
        const auto nth = number(parts[1], 10, 1000000);
        if (!nth || *nth == 0) return false;
        on_use[*command] = static_cast<unsigned>(*nth);
        return true;
    });
}

// "[channel:]slave[:address:bytes]" entries; four address digits make a device with two-byte
// offsets.
bool set_devices_on_bus(std::vector<SmbusDevice>& devices, std::string_view value,
                        bool with_channel) {
    return each_entry(value, [&](std::string_view entry) {
        auto parts = split(entry, ':');
        SmbusDevice device;
        // Taking the channel off the front leaves the same one or three parts for both buses. An
        // entry that has only a channel ends up with no parts and is refused by the size check,
        // before parts[0] is read again.
        if (with_channel) {
            const auto channel = hex_byte(parts[0]);
            if (!channel) return false;
            device.channel = *channel;
            parts.erase(parts.begin());
        }
        if (parts.size() != 1 && parts.size() != 3) return false;
        const auto slave = hex_byte(parts[0]);
        if (!slave) return false;
        device.slave = *slave;
        if (parts.size() == 3) {
            // The number of digits decides, not the value: 10 and 0010 are the same address, but
            // only the second makes a device with two-byte offsets. It also sets the highest
            // address accepted.
            device.wide = parts[1].size() == 4;
            const auto address = number(parts[1], 16, device.wide ? 0xFFFF : 0xFF);
            auto bytes = text::hex_bytes(parts[2]);
            if (!address || !bytes) return false;
            device.contents = ByteRun{static_cast<std::uint16_t>(*address), std::move(*bytes)};
        }
        devices.push_back(std::move(device));
        return true;
    });
}

// Channel device ids, or "none".
bool set_channels(std::optional<std::set<std::uint8_t>>& channels, std::string_view value) {
    // "none" stores an empty set, meaning no channel at all. That differs from leaving the key
    // out, which keeps the optional empty and stands for every channel.
    std::set<std::uint8_t> chosen;
    if (value != "none" && !set_byte_set(chosen, value)) return false;
    channels = std::move(chosen);
    return true;
}

// "channel:code[:kHz]" entries; a code of 0 needs the kHz value.
bool set_clock(SimConfig& config, std::string_view value) {
    return each_entry(value, [&](std::string_view entry) {
        const auto parts = split(entry, ':');
        if (parts.size() != 2 && parts.size() != 3) return false;
        const auto channel = hex_byte(parts[0]);
        const auto code = number(parts[1], 10, 3);
        const auto khz = parts.size() == 3 ? number(parts[2], 10, 0xFF) : std::optional(0ul);
        // The last test compares two conditions that must agree: code 0 and a third part come
        // together or not at all. So 70:2 and 70:0:100 pass, while 70:0 and 70:2:100 are refused.
        if (!channel || !code || !khz || (*code == 0) != (parts.size() == 3)) return false;
        config.clock[*channel] = {static_cast<std::uint8_t>(*code),
                                  static_cast<std::uint8_t>(*khz)};
        return true;
    });
}

// Driver functions of the chipset SMBus requests by name.
struct ChipsetRequest {
    std::string_view name;
    std::uint32_t function;
};
constexpr ChipsetRequest kChipsetRequests[] = {
    {"any", 0},
    {"write_quick", 0xB9E},
    {"scan", 0xB9F},
    {"read_quick", 0xBA0},
    {"send_byte", 0xBA1},
    {"receive_byte", 0xBA2},
    {"write_byte", 0xBA3},
    {"read_byte", 0xBA4},
    {"write_word", 0xBA5},
    {"read_word", 0xBA6},
    {"write_block", 0xBA7},
    {"read_block", 0xBA8},
    {"reset", 0xBB8},
};

// "request:once|always|count" entries.
bool set_chipset_fail(SimConfig& config, std::string_view value) {
    return each_entry(value, [&](std::string_view entry) {
        const auto parts = split(entry, ':');
        if (parts.size() != 2) return false;
        const ChipsetRequest* request = nullptr;
        for (const auto& known : kChipsetRequests) {
            // An unknown name leaves the pointer null, which the check below turns into a refusal.
            // The name "any" is found like the others and stores function 0.
            if (known.name == parts[0]) request = &known;
        }
        std::optional<unsigned long> times;
        if (parts[1] == "once") {
            times = 1;
        } else if (parts[1] == "always") {
            times = FAIL_ALWAYS;
        } else {
            // The limit keeps a written count well away from FAIL_ALWAYS, the largest unsigned
            // value.
            times = number(parts[1], 10, 1000);
        }
        if (request == nullptr || !times) return false;
        config.chipset_fail[request->function] = static_cast<unsigned>(*times);
        return true;
    });
}

// "none", or "control:duty" as two 32-bit hex values.
bool set_graphics(SimConfig& config, std::string_view value) {
    // Only the flag is cleared; the register values stay as they were. Giving two values sets the
    // flag again, so the last graphics pair decides.
    if (value == "none") {
        config.graphics = false;
        return true;
    }
    const auto parts = split(value, ':');
    if (parts.size() != 2) return false;
    const auto control = number(parts[0], 16, 0xFFFFFFFFul);
    const auto duty = number(parts[1], 16, 0xFFFFFFFFul);
    if (!control || !duty) return false;
    config.graphics = true;
    config.graphics_control = static_cast<std::uint32_t>(*control);
    config.graphics_duty = static_cast<std::uint32_t>(*duty);
    return true;
}

bool set_config_block(SimConfig& config, std::string_view value) {
    auto bytes = text::hex_bytes(value);
    if (!bytes || bytes->size() > 16) return false;
    config.config_block = std::move(*bytes);
    return true;
}

// The settings that are a decimal count up to a limit.
struct CountKey {
    std::string_view key;
    unsigned limit;
    unsigned SimConfig::*field;
};

constexpr CountKey kCountKeys[] = {
    {"gpio", 8, &SimConfig::gpio_pins},
    {"items", 32, &SimConfig::items},
    {"latency", 10000, &SimConfig::latency_ms},
    {"writeback", 1000, &SimConfig::writeback_polls},
};

// Returns false both for a key it does not know and for a value that does not fit, and
// parse_config() treats the two alike. A misspelt key is therefore an error and is not ignored.
bool apply(SimConfig& config, std::string_view key, std::string_view value) {
    for (const CountKey& count_key : kCountKeys) {
        if (key != count_key.key) continue;
        const auto count = number(value, 10, count_key.limit);
        if (!count) return false;
        config.*count_key.field = static_cast<unsigned>(*count);
        return true;
    }
    if (key == "kind") {
        const auto kind = kind_of(value);
        if (!kind) return false;
        config.kind = *kind;
        return true;
    }
    if (key == "fw") return set_firmware(config, value);
    if (key == "handshake") {
        const auto byte = hex_byte(value);
        if (!byte) return false;
        config.handshake = *byte;
        return true;
    }
    if (key == "fault") return set_fault(config, value);
    if (key == "trace") {
        // An empty path is what the record holds when no trace was asked for, so the key must
        // bring a real one.
        if (value.empty()) return false;
        config.trace_path = std::string(value);
        return true;
    }
    if (key == "platform") return set_platform(config, value);
    if (key == "driver_version") return set_driver_version(config, value);
    if (key == "devices") return set_devices(config, value);
    if (key == "adc") return set_adc(config, value);
    if (key == "tach") return set_readings(config.tach, value);
    if (key == "current") return set_current(config, value);
    if (key == "eeprom") return set_byte_runs(config.eeprom, value);
    if (key == "acpi") return set_byte_runs(config.acpi, value);
    if (key == "hw") return set_byte_runs(config.hw, value);
    if (key == "config") return set_config_block(config, value);
    if (key == "smbus") return set_devices_on_bus(config.smbus, value, true);
    if (key == "echo") return set_channels(config.echo, value);
    if (key == "enable_echo") return set_channels(config.enable_echo, value);
    if (key == "smbus_done") {
        // "never" is stored as 0, the value the header reserves for a transfer that does not end;
        // a written 0 means the same.
        const auto read = value == "never" ? std::optional(0ul) : number(value, 10, 1000);
        if (!read) return false;
        config.smbus_done = static_cast<unsigned>(*read);
        return true;
    }
    if (key == "clock") return set_clock(config, value);
    if (key == "chipset") return set_devices_on_bus(config.chipset, value, false);
    if (key == "chipset_fail") return set_chipset_fail(config, value);
    if (key == "eeprom_fail") return set_byte_set(config.eeprom_fail, value);
    if (key == "eeprom_readback") return set_byte_set(config.eeprom_readback, value);
    if (key == "eeprom_stuck") return set_byte_set(config.eeprom_stuck, value);
    // Each of these three keys fills a pair of fields, the set for every use and the map for a
    // single one.
    if (key == "refuse") return set_command_faults(config.refuse, config.refuse_on_use, value);
    if (key == "silent") return set_command_faults(config.silent, config.silent_on_use, value);
    if (key == "reject") return set_command_faults(config.reject, config.reject_on_use, value);
    if (key == "graphics") return set_graphics(config, value);
    if (key == "irq") {
        const auto irq = number(value, 10, 0xFFFF);
        if (!irq) return false;
        config.irq = static_cast<std::uint32_t>(*irq);
        return true;
    }
    return false;
}

}  // namespace

std::uint32_t SimConfig::firmware_version() const {
    return std::uint32_t{firmware[0]} << 24 | std::uint32_t{firmware[1]} << 16 |
           std::uint32_t{firmware[2]} << 8 | firmware[3];
}

bool SimConfig::dynamic_tables() const {
    // The second byte matters only when the first is exactly 0x11: 11.05 is too old, 11.06 is
    // enough, and 12.00 passes on its first byte alone.
    return kind == 0x28 || firmware[0] > 0x11 || (firmware[0] == 0x11 && firmware[1] >= 0x06);
}

std::optional<SimConfig> parse_config(std::string_view configuration) {
    SimConfig config;
    configuration = trim(configuration);
    // Blank text is valid and means the defaults.
    if (configuration.empty()) return config;
    for (const auto part : split(configuration, ',')) {
        const auto entry = trim(part);
        // Empty pieces are skipped, so a doubled or trailing comma does no harm.
        if (entry.empty()) continue;
        // The pair is cut at its first equals sign, so a value may contain more of them.
        const auto equals = entry.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        if (!apply(config, trim(entry.substr(0, equals)), trim(entry.substr(equals + 1)))) {
            return std::nullopt;
        }
    }
    return config;
}

}  // namespace sim::ec
