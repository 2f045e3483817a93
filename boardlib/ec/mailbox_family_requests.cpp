#include "boardlib/ec/mailbox_family_requests.h"

#include <algorithm>

#include "boardlib/ec/mailbox_engine.h"

namespace boardlib::ec {

namespace {

// Watchdog sub-functions (the parameter of command 0x28).
constexpr std::uint8_t WDT_START = 1;
constexpr std::uint8_t WDT_STOP = 2;
constexpr std::uint8_t WDT_TRIGGER = 3;
constexpr std::uint8_t WDT_GET_CONFIG = 4;
constexpr std::uint8_t WDT_SET_CONFIG = 5;
constexpr std::uint8_t WDT_CONFIG_BYTES = 2 * WDT_CONFIG_VALUES;

bool watchdog_control(std::uint8_t selector, std::uint8_t sub_function, std::uint8_t read_count) {
    if (selector != WDT_SELECTOR_CONTROLLER) return true;
    auto rq = make_request(MBOX_CMD_WATCHDOG, sub_function);
    rq.rq_read_count = read_count;
    return ECLib_mbox_write(rq) == 1;
}

std::uint16_t big_endian_at(const mbox_request& rq, std::size_t index) {
    return static_cast<std::uint16_t>(rq.rq_data[index] << 8 | rq.rq_data[index + 1]);
}

void put_big_endian(mbox_request& rq, std::size_t index, std::uint16_t value) {
    rq.rq_data[index] = static_cast<std::uint8_t>(value >> 8);
    rq.rq_data[index + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

// The bytes that follow `first` in the request's data, as many as the length register said.
std::vector<std::uint8_t> run_of(const mbox_request& rq, std::size_t first) {
    const std::size_t count = std::min<std::size_t>(rq.rq_length, rq.rq_data.size() - first);
    return {rq.rq_data.begin() + first, rq.rq_data.begin() + first + count};
}

bool read_curve(std::uint8_t command, std::uint8_t unit, CurveRecord& record) {
    auto rq = make_request(command, unit);
    rq.rq_read_count = 2;
    rq.rq_read_length = 1;
    if (ECLib_mbox_read(rq) != 1) return false;
    record.head = {rq.rq_data[0], rq.rq_data[1]};
    record.bytes = run_of(rq, 2);
    return true;
}

bool write_curve(std::uint8_t command, std::uint8_t unit, const CurveRecord& record,
                 unsigned& count) {
    if (record.bytes.size() > CURVE_MAX_BYTES) return false;
    auto rq = make_request(command, unit);
    rq.rq_write_count = 2;
    rq.rq_data[0] = record.head[0];
    rq.rq_data[1] = record.head[1];
    rq.rq_length = static_cast<std::uint8_t>(record.bytes.size());
    std::copy(record.bytes.begin(), record.bytes.end(), rq.rq_data.begin() + 2);
    rq.rq_read_length = 1;
    if (ECLib_mbox_write(rq) != 1) return false;
    count = rq.rq_length;
    return true;
}

}  // namespace

bool ECLib_mbox_wdt_start(std::uint8_t selector) {
    return watchdog_control(selector, WDT_START, 0);
}

bool ECLib_mbox_wdt_stop(std::uint8_t selector) {
    return watchdog_control(selector, WDT_STOP, 0);
}

bool ECLib_mbox_wdt_trigger(std::uint8_t selector) {
    return watchdog_control(selector, WDT_TRIGGER, 1);
}

bool ECLib_mbox_wdt_get_config(std::uint8_t& state, WatchdogValues& values) {
    auto rq = make_request(MBOX_CMD_WATCHDOG, WDT_GET_CONFIG);
    rq.rq_read_count = 1;
    rq.rq_length = WDT_CONFIG_BYTES;
    if (ECLib_mbox_read(rq) != 1) return false;
    state = rq.rq_data[0];
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = big_endian_at(rq, 1 + 2 * i);
    return true;
}

bool ECLib_mbox_wdt_set_config(const WatchdogValues& values, std::uint8_t& state) {
    auto rq = make_request(MBOX_CMD_WATCHDOG, WDT_SET_CONFIG);
    rq.rq_read_count = 1;
    rq.rq_length = WDT_CONFIG_BYTES;
    for (std::size_t i = 0; i < values.size(); ++i) put_big_endian(rq, 1 + 2 * i, values[i]);
    if (ECLib_mbox_write(rq) != 1) return false;
    state = rq.rq_data[0];
    return true;
}

bool ECLib_set_pwm_frequency(std::uint8_t index, std::uint16_t frequency) {
    auto rq = make_request(MBOX_CMD_PWM_FREQUENCY_WRITE, index);
    rq.rq_write_count = 2;
    put_big_endian(rq, 0, frequency);
    return ECLib_mbox_write(rq) == 1;
}

bool ECLib_set_pwm_polarity(std::uint8_t index, std::uint8_t polarity) {
    return write_byte_request(MBOX_CMD_PWM_POLARITY_WRITE, index, polarity);
}

bool ECLib_get_pwm_frequency(std::uint8_t index, std::uint16_t& frequency) {
    auto rq = make_request(MBOX_CMD_PWM_FREQUENCY_READ, index);
    if (ECLib_mbox_read(rq) != 1) return false;
    frequency = big_endian_at(rq, 0);
    return true;
}

bool ECLib_get_pwm_polarity(std::uint8_t index, std::uint8_t& polarity) {
    auto rq = make_request(MBOX_CMD_PWM_POLARITY_READ, index);
    if (ECLib_mbox_read(rq) != 1) return false;
    polarity = rq.rq_data[0];
    return true;
}

bool ECLib_read_smartfan(std::uint8_t unit, CurveRecord& record) {
    return read_curve(MBOX_CMD_SMARTFAN_READ, unit, record);
}

bool ECLib_write_smartfan(std::uint8_t unit, const CurveRecord& record, unsigned& count) {
    return write_curve(MBOX_CMD_SMARTFAN_WRITE, unit, record, count);
}

bool ECLib_read_thermalzone(std::uint8_t zone, CurveRecord& record) {
    return read_curve(MBOX_CMD_THERMALZONE_READ, zone, record);
}

bool ECLib_write_thermalzone(std::uint8_t zone, const CurveRecord& record, unsigned& count) {
    return write_curve(MBOX_CMD_THERMALZONE_WRITE, zone, record, count);
}

bool ECLib_read_thermalpro(std::uint8_t zone, unsigned count, std::vector<std::uint8_t>& bytes) {
    if (count > MBOX_DATA_REGISTERS) return false;
    auto rq = make_request(MBOX_CMD_THERMALPRO_READ, zone);
    rq.rq_length = static_cast<std::uint8_t>(count);
    rq.rq_read_length = 1;
    if (ECLib_mbox_read(rq) != 1) return false;
    bytes = run_of(rq, 0);
    return true;
}

bool ECLib_write_thermalpro(std::uint8_t zone, std::span<const std::uint8_t> bytes,
                            unsigned& count) {
    if (bytes.size() > MBOX_DATA_REGISTERS) return false;
    auto rq = make_request(MBOX_CMD_THERMALPRO_WRITE, zone);
    rq.rq_length = static_cast<std::uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), rq.rq_data.begin());
    rq.rq_read_length = 1;
    if (ECLib_mbox_write(rq) != 1) return false;
    count = rq.rq_length;
    return true;
}

}  // namespace boardlib::ec
