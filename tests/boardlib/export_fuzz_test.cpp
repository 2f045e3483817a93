// Every export of the C interface called as a hostile caller would, on every controller
// generation: random and boundary ids, counts and values, null pointers, and every buffer
// exactly as long as the call declares it, so that the sanitizers catch a byte read or written
// beyond it. The library initialises and uninitialises itself among the calls (both are
// exports too). Each call must come back with a status the interface knows.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "boardlib/core/status.h"
#include "tests/boardlib/caller_buffer.h"
#include "tests/boardlib/channel_board.h"

namespace boardlib_test {
namespace {

using namespace boardlib::core;

// The arguments of one call, drawn from a seeded generator; the buffers live until the next
// call.
class Draw {
  public:
    // The whole sequence of draws follows from the seed, so a run repeats only if the same draws
    // are made in the same order. An extra draw in one helper shifts the arguments of the calls
    // that come after it.
    explicit Draw(std::uint32_t seed) : rng_(seed) {}

    // Gives 0 to n - 1. n must be at least 1: with 0 the upper bound n - 1 wraps to the largest
    // size_t.
    std::size_t below(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
    }

    // True once in `in` draws on average: chance(2) half the time, chance(16) about 6 % of the
    // time. `in` must be at least 1.
    bool chance(unsigned in) { return std::uniform_int_distribution<unsigned>(1, in)(rng_) == 1; }

    // The list must not be empty, since size() - 1 would wrap. Every position is equally likely,
    // so a value listed twice comes up twice as often: id() lists 16 and 0x10, which are the same
    // number.
    template <class T>
    T pick(std::initializer_list<T> values) {
        const auto at = std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(rng_);
        return *(values.begin() + at);
    }

    // Half the draws are boundary values, because a uniform 32-bit draw would practically never
    // hit one of them. The other half is the generator's raw output.
    std::uint32_t any() {
        if (chance(2)) {
            return pick<std::uint32_t>({0, 1, 2, 0x7F, 0x80, 0xFF, 0x100, 0xFFFF, 0x10000,
                                        0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF});
        }
        // The generator's result type may be wider than 32 bits on some platforms, but its values
        // are not, so the cast loses nothing.
        return static_cast<std::uint32_t>(rng_());
    }

    // Ids, indexes, units, zones, buses, modes: the valid ones and their neighbours.
    std::uint32_t id() {
        // One id in eight comes from any(), so that values far from the list below are tried too.
        if (chance(8)) return any();
        return pick<std::uint32_t>({0,     1,       2,       3,       4,       5,      6,
                                    7,     8,       15,      16,      0x10,    0x11,   0x1F,
                                    0x20,  0x28,    0x2F,    0x50,    0x74,    0x88,   0xFF,
                                    0x100, 0x10000, 0x10001, 0x10002, 0x20000, 0x20001});
    }

    // Counts and lengths: the transports' edges (32 and 41 bytes, 8-bit wrap), the storage
    // area's 64, and now and then a 32-bit value far beyond any buffer.
    std::uint32_t count() {
        // Decided in steps: 1/16 of the draws come from any(); a third of the rest, 5/16 of all,
        // from a dense range; the remaining 10/16 from the list of edges.
        if (chance(16)) return any();
        // The dense range is 0 to 42 or 0 to 300 with equal chance. The first reaches just past
        // the 41-byte edge, the second past the 8-bit wrap at 256.
        if (chance(3)) return static_cast<std::uint32_t>(below(chance(2) ? 43 : 301));
        return pick<std::uint32_t>({0,   1,   2,   3,   7,   8,    9,    16,    31,    32,   33,
                                    40,  41,  42,  63,  64,  65,   127,  128,   255,   256,  257,
                                    288, 289, 511, 512, 513, 1024, 4096, 65535, 65536, 65537});
    }

    // Offsets and counts of the 64-byte storage area, mostly within it.
    std::uint32_t within_area() {
        // below(65) includes 64 itself, so an offset may sit exactly at the end of the area.
        // Offset and count are drawn separately, so two values that each fit can still overrun
        // together, such as 40 + 40 = 80.
        return chance(4) ? count() : static_cast<std::uint32_t>(below(65));
    }

    // Slave addresses: the simulated devices, their 10-bit forms and the rest.
    std::uint32_t address() {
        // Half the transfers go to one address, 0x50, so that a good share of them can get past
        // addressing. An eighth of all draws come from any(), and the remaining 3/8 from the list.
        if (chance(2)) return 0x50;
        if (chance(4)) return any();
        return pick<std::uint32_t>({0xA0, 0xA2, 0x28, 0x00, 0xFF, 0xF0A0, 0xF050, 0x1A0});
    }

    // Three quarters of the commands fit in one byte. The others need more than 8 bits and
    // exercise the handling of wide commands.
    std::uint32_t command() {
        if (chance(4)) return pick<std::uint32_t>({0x40000000, 0x1235, 0xFFFF, 0x10000});
        return std::uniform_int_distribution<std::uint32_t>(0, 0xFF)(rng_);
    }

    // A caller's buffer of exactly `length` bytes (random contents), or now and then none.
    std::uint8_t* bytes(std::uint64_t length) {
        // The length is taken as 64 bits so that a caller can add to a 32-bit count without
        // wrapping. A length above 32 bits gives a null pointer instead of a buffer, and the count
        // passed to the export still says otherwise.
        if (chance(10) || length > 0xFFFFFFFFull) return nullptr;
        // One call may draw several buffers. Each is held through its own pointer, so growth of
        // the vector moves the pointers but not the buffers, and addresses handed out earlier stay
        // valid.
        held_.push_back(std::make_unique<CallerBuffer>(static_cast<std::size_t>(length)));
        CallerBuffer& buffer = *held_.back();
        // Random contents where they cost nothing; the mapped pages of the long ones read 0.
        if (buffer.length() <= 4096) {
            // Runs on buffer.length(), so a zero-length buffer is returned without a byte being
            // touched.
            for (std::size_t i = 0; i < buffer.length(); ++i) {
                buffer.data()[i] = static_cast<std::uint8_t>(rng_());
            }
        }
        return buffer.data();
    }

    // One value of type T in a buffer of its own size, or now and then none.
    template <class T>
    T* one(T value = T{}) {
        // sizeof(T) bytes and no more, so an export that stores 32 bits through a pointer to an
        // 8-bit value goes past the end.
        auto* memory = reinterpret_cast<T*>(bytes(sizeof(T)));
        // Replaces the random contents, because for the in/out lengths the starting value must be
        // the size of the buffer that goes with it. Without an argument the value starts at zero.
        if (memory != nullptr) *memory = value;
        return memory;
    }

    // `n` records with every field drawn.
    template <class T>
    T* records(std::size_t n) {
        // The records are filled as 32-bit words, so their size must be a whole number of words or
        // the tail would be left out.
        static_assert(sizeof(T) % sizeof(std::uint32_t) == 0);
        auto* memory = reinterpret_cast<std::uint32_t*>(bytes(n * sizeof(T)));
        if (memory == nullptr) return nullptr;
        // n * sizeof(T) / 4 words in all: two records of 12 bytes would give 6 words. Half of the
        // words get a small value from 0 to 130, the other half one from any().
        for (std::size_t i = 0; i < n * sizeof(T) / sizeof(std::uint32_t); ++i) {
            memory[i] =
                chance(2) ? std::uniform_int_distribution<std::uint32_t>(0, 130)(rng_) : any();
        }
        return reinterpret_cast<T*>(memory);
    }

    // Ends the life of every pointer drawn since the last release, so it may run only after the
    // export has returned. Without it the buffers would pile up over the whole run.
    void release() { held_.clear(); }

  private:
    std::mt19937 rng_;
    // Owns the buffers of the current call; the exports see only raw pointers into them.
    std::vector<std::unique_ptr<CallerBuffer>> held_;
};

// Does nothing on purpose: SetCallback just needs a valid function to register as the alternative
// to null.
void on_interrupt() {}

// What an export may answer: an EAPI status, or 1/0 for the vendor exports that say so.
enum class Answers { Status, OneOrZero };

// One row of the call table. The name must match the header's spelling, as it is compared with the
// declared exports. The call draws its own arguments from the shared generator and returns the raw
// answer, which is judged according to `answers`.
struct Export {
    const char* name;
    Answers answers;
    std::function<std::uint32_t(Draw&)> call;
};

// The text buffers: *length is the buffer's size on entry (the board strings), or the
// characters it takes besides the zero byte (the vendor texts).
std::uint32_t board_string(Draw& d) {
    // Drawn in a statement of its own because the buffer and the declared size must agree. C++
    // does not fix the order in which the arguments of a call are evaluated, so the size cannot be
    // drawn among them.
    const std::uint32_t size = d.count();
    return EApiBoardGetStringA(d.id(), reinterpret_cast<char*>(d.bytes(size)), d.one(size));
}

// The export is a template argument, so each instantiation is a plain function of the type that
// Export::call takes.
template <uint32_t (*Query)(char*, uint32_t*)>
std::uint32_t vendor_text(Draw& d) {
    const std::uint32_t characters = d.count();
    // The addition is done in 64 bits: 0xFFFFFFFF characters give 0x100000000, for which bytes()
    // returns null. In 32 bits the sum would wrap to 0 and yield an empty buffer.
    auto* buffer = reinterpret_cast<char*>(d.bytes(std::uint64_t{characters} + 1));
    return Query(buffer, d.one(characters));
}

// The block reads: *count is the buffer's size on entry.
template <uint32_t (*Read)(uint32_t, uint32_t, uint8_t*, uint8_t*)>
std::uint32_t block_read(Draw& d) {
    // These exports take the size through an 8-bit pointer, so the count is cut before the buffer
    // is made: 256 becomes 0 and 289 becomes 33. Buffer and declared size then still agree.
    const auto size = static_cast<std::uint8_t>(d.count());
    return Read(d.address(), d.command(), d.bytes(size), d.one(size));
}

// Transfers whose buffer is exactly the count they declare.
template <class Byte, uint32_t (*Call)(uint32_t, uint32_t, Byte*, uint32_t)>
std::uint32_t counted(Draw& d) {
    // When bytes() returns null the count stays as drawn, so a null pointer with a non-zero count
    // is tried as well.
    const std::uint32_t count = d.count();
    return Call(d.address(), d.command(), d.bytes(count), count);
}

// Byte is const uint8_t for the writing exports and uint8_t for the reading ones, because the type
// of the template argument Call must match the export's signature.
template <class Byte, uint32_t (*Call)(uint32_t, Byte*, uint32_t)>
std::uint32_t counted_at_address(Draw& d) {
    const std::uint32_t length = d.count();
    return Call(d.address(), d.bytes(length), length);
}

// The table that both tests work from. An export added to the header needs a row here, and the
// expected number in the first test has to change with it.
std::vector<Export> every_export() {
    const auto S = Answers::Status;
    const auto B = Answers::OneOrZero;
    return {
        {"EApiLibInitialize", S, [](Draw&) { return EApiLibInitialize(); }},
        {"EApiLibUnInitialize", S, [](Draw&) { return EApiLibUnInitialize(); }},
        {"EC_ReadIO", B,
         [](Draw& d) {
             return EC_ReadIO(d.pick<uint32_t>({0x62, 0x66, 0x299, 0x29A, 0x29E, 0x29F, 0x80}),
                              d.one<uint32_t>());
         }},
        // Only the ports outside the controller's own protocol, which a stray byte would put
        // out of step for the rest of the run.
        {"EC_WriteIO", B,
         [](Draw& d) {
             return EC_WriteIO(d.pick<uint32_t>({0x80, 0x378, 0xFFFF}), d.any());
         }},
        {"EApiGPIOGetCount", S, [](Draw& d) { return EApiGPIOGetCount(d.one<uint32_t>()); }},
        {"EApiGPIOGetDirectionCaps", S,
         [](Draw& d) {
             // Each pointer is drawn on its own, so either one can be null without the other; both
             // are null in about 1 call of 100.
             return EApiGPIOGetDirectionCaps(d.id(), d.one<uint32_t>(), d.one<uint32_t>());
         }},
        {"EApiGPIOGetDirection", S,
         [](Draw& d) { return EApiGPIOGetDirection(d.id(), d.any(), d.one<uint32_t>()); }},
        {"EApiGPIOSetDirection", S,
         [](Draw& d) { return EApiGPIOSetDirection(d.id(), d.any(), d.any()); }},
        {"EApiGPIOGetLevel", S,
         [](Draw& d) { return EApiGPIOGetLevel(d.id(), d.any(), d.one<uint32_t>()); }},
        {"EApiGPIOSetLevel", S, [](Draw& d) { return EApiGPIOSetLevel(d.id(), d.any(), d.any()); }},
        {"EApiBoardGetStringA", S, board_string},
        {"EApiBoardGetValue", S,
         [](Draw& d) { return EApiBoardGetValue(d.id(), d.one<uint32_t>()); }},
        {"TaviGetPlatformNameA", B, vendor_text<TaviGetPlatformNameA>},
        {"TaviGetBIOSVersionA", B, vendor_text<TaviGetBIOSVersionA>},
        {"EApiHWMGetCaps", S, [](Draw& d) { return EApiHWMGetCaps(d.id(), d.one<uint32_t>()); }},
        {"EApiHWMGetFanCount", S, [](Draw& d) { return EApiHWMGetFanCount(d.one<uint32_t>()); }},
        {"EApiStorageCap", S,
         [](Draw& d) { return EApiStorageCap(d.id(), d.one<uint32_t>(), d.one<uint32_t>()); }},
        {"EApiStorageAreaRead", S,
         [](Draw& d) {
             const std::uint32_t offset = d.within_area();
             const std::uint32_t count = d.within_area();
             // Half the time the declared length is the count or one more, otherwise it is
             // unrelated and may be shorter than the count. The buffer has `length` bytes, so an
             // export that copies `count` bytes without comparing the two overruns it. For a count
             // of 0xFFFFFFFF the added 1 wraps the length to 0.
             const std::uint32_t length =
                 d.chance(2) ? count + d.pick<uint32_t>({0, 1}) : d.count();
             return EApiStorageAreaRead(d.id(), offset, d.bytes(length), length, count);
         }},
        {"EApiStorageAreaWrite", S,
         [](Draw& d) {
             const std::uint32_t offset = d.within_area();
             const std::uint32_t count = d.within_area();
             // This export takes no separate buffer length, so the buffer is exactly as long as
             // the count.
             return EApiStorageAreaWrite(d.id(), offset, d.bytes(count), count);
         }},
        {"TaviStorageAreaIsLocked", S,
         [](Draw& d) { return TaviStorageAreaIsLocked(d.any(), d.any()); }},
        {"TaviStorageAreaLock", S,
         [](Draw& d) {
             // The same length sizes the buffer and is passed on, so the export is told the true
             // size even when the pointer is null.
             const std::uint32_t length = d.count();
             return TaviStorageAreaLock(d.any(), d.any(), d.bytes(length), length);
         }},
        {"TaviStorageAreaUnlock", S,
         [](Draw& d) {
             const std::uint32_t length = d.count();
             return TaviStorageAreaUnlock(d.any(), d.any(), d.bytes(length), length);
         }},
        {"EApiTaviFanGetConfigStruct", S,
         [](Draw& d) { return EApiTaviFanGetConfigStruct(d.id(), d.records<TaviFanConfig>(1)); }},
        {"EApiTaviFanSetConfigStruct", S,
         [](Draw& d) { return EApiTaviFanSetConfigStruct(d.id(), d.records<TaviFanConfig>(1)); }},
        {"TaviEC_ThermalProtectionGetConfigStruct", S,
         [](Draw& d) {
             // The interface has no argument for the number of records. The buffer holds four, so
             // touching a fifth would leave it.
             return TaviEC_ThermalProtectionGetConfigStruct(
                 d.id(), d.records<TaviThermalProtectionConfig>(4));
         }},
        {"TaviEC_ThermalProtectionSetConfigStruct", S,
         [](Draw& d) {
             return TaviEC_ThermalProtectionSetConfigStruct(
                 d.id(), d.records<TaviThermalProtectionConfig>(4));
         }},
        {"EApiVgaGetFrequency", S,
         [](Draw& d) { return EApiVgaGetFrequency(d.id(), d.one<uint32_t>()); }},
        {"EApiVgaSetFrequency", S, [](Draw& d) { return EApiVgaSetFrequency(d.id(), d.any()); }},
        {"EApiVgaGetPolarity", S,
         [](Draw& d) { return EApiVgaGetPolarity(d.id(), d.one<uint32_t>()); }},
        {"EApiVgaSetPolarity", S, [](Draw& d) { return EApiVgaSetPolarity(d.id(), d.id()); }},
        {"EApiVgaGetBacklightLevel", S,
         [](Draw& d) { return EApiVgaGetBacklightLevel(d.id(), d.one<uint32_t>()); }},
        {"EApiVgaSetBacklightLevel", S,
         [](Draw& d) { return EApiVgaSetBacklightLevel(d.id(), d.id()); }},
        {"EApiVgaGetBacklightEnable", S,
         [](Draw& d) { return EApiVgaGetBacklightEnable(d.id(), d.one<uint32_t>()); }},
        {"EApiVgaSetBacklightEnable", S,
         [](Draw& d) { return EApiVgaSetBacklightEnable(d.id(), d.any()); }},
        {"EApiVgaGetBacklightBrightness", S,
         [](Draw& d) { return EApiVgaGetBacklightBrightness(d.id(), d.one<uint32_t>()); }},
        {"EApiVgaSetBacklightBrightness", S,
         [](Draw& d) { return EApiVgaSetBacklightBrightness(d.id(), d.count()); }},
        {"EApiWDogGetCap", S,
         [](Draw& d) {
             // With three independent pointers all are non-null in about 73 % of the calls (0.9
             // cubed); the others have at least one null.
             return EApiWDogGetCap(d.one<uint32_t>(), d.one<uint32_t>(), d.one<uint32_t>());
         }},
        {"EApiWDogStart", S,
         [](Draw& d) {
             // Called once for each of the three times, so they are independent. Half come from a
             // list with neighbouring values on either side of a limit, such as 999 and 1000, or
             // 6'553'400 and 6'553'401.
             const auto time = [&] {
                 return d.chance(2) ? d.pick<uint32_t>({0, 999, 1000, 1200, 6'553'400, 6'553'401})
                                    : d.any();
             };
             return EApiWDogStart(time(), time(), time());
         }},
        {"EApiWDogTrigger", S, [](Draw&) { return EApiWDogTrigger(); }},
        {"EApiWDogStop", S, [](Draw&) { return EApiWDogStop(); }},
        {"EApiWDogSetEventType", S, [](Draw& d) { return EApiWDogSetEventType(d.id()); }},
        {"EApiWDogGetConfig", S,
         [](Draw& d) {
             return EApiWDogGetConfig(d.one<uint32_t>(), d.one<uint32_t>(), d.one<uint32_t>(),
                                      d.one<uint32_t>());
         }},
        {"SetCallback", S,
         [](Draw& d) {
             // SetCallback returns nothing, so the row supplies a success itself. All this entry
             // can show is that the call comes back.
             SetCallback(d.chance(2) ? nullptr : on_interrupt);
             return EAPI_STATUS_SUCCESS;
         }},
        {"SetCallbackEx", S, [](Draw& d) { return SetCallbackEx(d.bytes(d.count())); }},
        {"TaviECSetChannelDeviceID", S, [](Draw& d) { return TaviECSetChannelDeviceID(d.id()); }},
        {"TaviECSMBusReadQuick", S, [](Draw& d) { return TaviECSMBusReadQuick(d.address()); }},
        {"TaviECSMBusWriteQuick", S, [](Draw& d) { return TaviECSMBusWriteQuick(d.address()); }},
        {"TaviECSMBusScanDevice", S, [](Draw& d) { return TaviECSMBusScanDevice(d.address()); }},
        {"TaviECSMBusReceiveByte", S,
         [](Draw& d) { return TaviECSMBusReceiveByte(d.address(), d.one<uint8_t>()); }},
        {"TaviECSMBusSendByte", S,
         [](Draw& d) { return TaviECSMBusSendByte(d.address(), d.any()); }},
        {"TaviECSMBusReadByte", S,
         [](Draw& d) { return TaviECSMBusReadByte(d.address(), d.command(), d.one<uint8_t>()); }},
        {"TaviECSMBusWriteByte", S,
         [](Draw& d) { return TaviECSMBusWriteByte(d.address(), d.command(), d.any()); }},
        {"TaviECSMBusReadWord", S,
         [](Draw& d) { return TaviECSMBusReadWord(d.address(), d.command(), d.one<uint16_t>()); }},
        {"TaviECSMBusWriteWord", S,
         [](Draw& d) { return TaviECSMBusWriteWord(d.address(), d.command(), d.any()); }},
        {"TaviECSMBusReadBlock", S, block_read<TaviECSMBusReadBlock>},
        {"TaviECSMBusWriteBlock", S, counted<const uint8_t, TaviECSMBusWriteBlock>},
        {"TaviECSMBusReadByteMulti", S, counted<uint8_t, TaviECSMBusReadByteMulti>},
        {"TaviECSMBusWriteByteMulti", S, counted<const uint8_t, TaviECSMBusWriteByteMulti>},
        {"EApiSetI2CMode", S, [](Draw& d) { return EApiSetI2CMode(d.id()); }},
        {"EApiI2CGetBusCap", S,
         [](Draw& d) { return EApiI2CGetBusCap(d.id(), d.one<uint32_t>()); }},
        {"EApiI2CWriteReadRaw", S,
         [](Draw& d) {
             // Two counts, one for each direction, each sizing its own buffer. The last argument
             // is a third, independent draw, so it can ask for more bytes than the read buffer
             // has.
             const std::uint32_t write_count = d.count();
             const std::uint32_t read_length = d.count();
             return EApiI2CWriteReadRaw(d.id(), d.address(), d.bytes(write_count), write_count,
                                        d.bytes(read_length), read_length, d.count());
         }},
        {"EApiI2CReadTransfer", S,
         [](Draw& d) {
             // The buffer follows `length`, while the final count is drawn separately and may be
             // larger; the export has to respect the smaller of the two.
             const std::uint32_t length = d.count();
             return EApiI2CReadTransfer(d.id(), d.address(), d.command(), d.bytes(length), length,
                                        d.count());
         }},
        {"EApiI2CWriteTransfer", S,
         [](Draw& d) {
             const std::uint32_t count = d.count();
             return EApiI2CWriteTransfer(d.id(), d.address(), d.command(), d.bytes(count), count);
         }},
        {"EApiI2CProbeDevice", S, [](Draw& d) { return EApiI2CProbeDevice(d.id(), d.address()); }},
        {"EApiGetI2CSMBFrequency", S,
         [](Draw& d) { return EApiGetI2CSMBFrequency(d.id(), d.one<uint32_t>()); }},
        {"EApiSetI2CSMBFrequency", S,
         [](Draw& d) {
             return EApiSetI2CSMBFrequency(
                 d.id(), d.pick<uint32_t>({0, 50, 75, 100, 101, 400, 401, 0xFFFFFFFF}));
         }},
        {"TaviI2CRead", S, counted_at_address<uint8_t, TaviI2CRead>},
        {"TaviI2CWrite", S, counted_at_address<const uint8_t, TaviI2CWrite>},
        {"TaviSMBusReadByte", S,
         [](Draw& d) { return TaviSMBusReadByte(d.address(), d.command(), d.one<uint8_t>()); }},
        {"TaviSMBusWriteByte", S,
         [](Draw& d) { return TaviSMBusWriteByte(d.address(), d.command(), d.any()); }},
        {"TaviSMBusReceiveByte", S,
         [](Draw& d) { return TaviSMBusReceiveByte(d.address(), d.one<uint8_t>()); }},
        {"TaviSMBusSendByte", S, [](Draw& d) { return TaviSMBusSendByte(d.address(), d.any()); }},
        {"TaviSMBusReadWord", S,
         [](Draw& d) { return TaviSMBusReadWord(d.address(), d.command(), d.one<uint16_t>()); }},
        {"TaviSMBusWriteWord", S,
         [](Draw& d) { return TaviSMBusWriteWord(d.address(), d.command(), d.any()); }},
        {"TaviSMBusWriteQuick", S, [](Draw& d) { return TaviSMBusWriteQuick(d.address()); }},
        {"TaviSMBusReadQuick", S, [](Draw& d) { return TaviSMBusReadQuick(d.address()); }},
        {"TaviSMBusScanDevice", S, [](Draw& d) { return TaviSMBusScanDevice(d.address()); }},
        {"TaviSMBusWriteBlock", S, counted<const uint8_t, TaviSMBusWriteBlock>},
        {"TaviSMBusReadBlock", S, block_read<TaviSMBusReadBlock>},
        {"TaviSMBusReadByteMulti", S, counted<uint8_t, TaviSMBusReadByteMulti>},
        {"TaviSMBusWriteByteMulti", S, counted<const uint8_t, TaviSMBusWriteByteMulti>},
        {"TaviSMBusReset", S, [](Draw&) { return TaviSMBusReset(); }},
        {"VyrLibSMBusReadByte", S,
         [](Draw& d) { return VyrLibSMBusReadByte(d.address(), d.command(), d.one<uint8_t>()); }},
        {"VyrLibSMBusReadByteMulti", S, counted<uint8_t, VyrLibSMBusReadByteMulti>},
        {"VyrLibSMBusReadWord", S,
         [](Draw& d) { return VyrLibSMBusReadWord(d.address(), d.command(), d.one<uint16_t>()); }},
        {"VyrLibSMBusWriteByte", S,
         [](Draw& d) { return VyrLibSMBusWriteByte(d.address(), d.command(), d.any()); }},
        {"VyrLibSMBusWriteByteMulti", S, counted<const uint8_t, VyrLibSMBusWriteByteMulti>},
        {"VyrLibSMBusWriteWord", S,
         [](Draw& d) { return VyrLibSMBusWriteWord(d.address(), d.command(), d.any()); }},
    };
}

// Tells whether the answer is one the interface defines, not whether it is the right one for the
// arguments.
bool known_answer(Answers answers, std::uint32_t value) {
    static const std::set<std::uint32_t> statuses{
        EAPI_STATUS_SUCCESS,           EAPI_STATUS_NOT_INITIALIZED,      EAPI_STATUS_INITIALIZED,
        EAPI_STATUS_INVALID_PARAMETER, EAPI_STATUS_INVALID_BLOCK_LENGTH, EAPI_STATUS_UNSUPPORTED,
        EAPI_STATUS_NOT_FOUND,         EAPI_STATUS_READ_ERROR,           EAPI_STATUS_WRITE_ERROR,
        EAPI_STATUS_MORE_DATA,         KELVRA_STATUS_SMBUS_SCAN_ERROR,   EAPI_STATUS_ERROR};
    if (answers == Answers::OneOrZero) {
        // These exports may also answer with the general error status. Another value, such as 2,
        // counts as unknown.
        return value == 0 || value == 1 || value == EAPI_STATUS_ERROR;
    }
    return statuses.count(value) == 1;
}

// The names the header declares as exports.
std::set<std::string> declared_exports() {
    // If the header cannot be opened, the text and the set of names stay empty, and the
    // comparisons in the first test fail.
    std::ifstream header(KELVRA_HEADER);
    std::stringstream text;
    text << header.rdbuf();
    // Kept in a variable because the regex iterators refer to this string while they run; a
    // temporary would be gone by then.
    const std::string all = text.str();
    // After the macro, the lazy middle part runs over the return type, stars and line breaks, and
    // the group takes the identifier right before the opening parenthesis. From "KELVRA_EXPORT
    // uint32_t Name(" it takes Name. The lookahead passes over the macro's name where a word
    // starting with two underscores follows, as in a definition by a compiler attribute.
    const std::regex declaration(R"(KELVRA_EXPORT\s+(?!__)[\w\s\*]*?\b(\w+)\s*\()");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(all.begin(), all.end(), declaration);
         it != std::sregex_iterator(); ++it) {
        // Group 1 is the bare function name. A name declared twice is kept once.
        names.insert((*it)[1].str());
    }
    return names;
}

TEST(ExportFuzz, CallsEveryExportTheHeaderDeclares) {
    std::set<std::string> fuzzed;
    // insert() reports false for a name already present, so a row entered twice fails here; the
    // comparison of sets below would not notice it.
    for (const auto& e : every_export()) EXPECT_TRUE(fuzzed.insert(e.name).second) << e.name;
    const auto declared = declared_exports();
    // The fixed number catches what comparing the sets cannot: a declaration that the expression
    // fails to match and that has no row in the table either.
    EXPECT_EQ(declared.size(), 88u);
    // Works both ways: a declared export without a row fails, and so does a row whose name is not
    // declared.
    EXPECT_EQ(fuzzed, declared);
}

// Devices on every channel and on the chipset SMBus, so that transfers also succeed and carry
// their bytes back into the caller's buffers.
const std::string kFuzzBoard =
    "devices=28:0A/29:0B/2A:0C/2F:0D/50:01/20:02/26:03/88:04/80:05,"
    "smbus=28:50:00:0102030405/29:50/2A:50/2F:A0:0000:0A0B0C0D/2F:50,"
    "chipset=50:00:0102030405/A0/A2";

// With 88 exports each one is called about 45 times. The chance that a given export is never drawn
// is around 1e-20, so the closing check that all were called does not fail by bad luck.
constexpr int kCallsPerGeneration = 4000;

// A suite of its own, because TEST_P and the instantiation at the end both go by the class name.
class ExportFuzzOnEveryGeneration : public OnEveryGeneration {};

TEST_P(ExportFuzzOnEveryGeneration, EveryExportSurvivesHostileArguments) {
    auto& ec = board(kFuzzBoard);
    const auto exports = every_export();
    // One seed per generation, so that a failure can be replayed.
    Draw draw(static_cast<std::uint32_t>(std::hash<std::string>{}(GetParam().name) & 0xFFFFFFFF));
    // Keyed by name, so its size is the number of different exports called so far.
    std::map<std::string, int> calls;
    std::set<std::string> succeeded;  // a success carried bytes through the transports as well
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < kCallsPerGeneration; ++n) {
        const auto& e = exports[draw.below(exports.size())];
        const std::uint32_t answer = e.call(draw);
        // The answer is a plain number, so nothing read from here on refers to the buffers.
        draw.release();
        ++calls[e.name];
        // The two kinds of answer mean success differently: a 1 from a OneOrZero export is a
        // success, a 0 is a refusal.
        const bool success =
            e.answers == Answers::Status ? answer == EAPI_STATUS_SUCCESS : answer == 1;
        if (success) succeeded.insert(e.name);
        // An unknown answer does not stop the loop. To replay call n, run the same seed from the
        // start, because the generator and the library both carry state from the earlier calls.
        EXPECT_TRUE(known_answer(e.answers, answer))
            << e.name << " answered 0x" << std::hex << answer << " at call " << std::dec << n;
        // Happens at n = 0, 256 and so on up to 3840, so the trace never holds more than 256
        // calls' worth.
        if (n % 256 == 0) ec.clear_trace();
    }
    // The time is only reported; no limit is set on it, so a slow machine does not fail the test.
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - start)
                             .count();
    // The number of succeeding exports is printed for a person to judge. A drop in it does not
    // fail the test.
    std::cout << "[ fuzz ] " << GetParam().name << ": " << kCallsPerGeneration << " calls of "
              << calls.size() << " exports (" << succeeded.size() << " of them succeeding) in "
              << elapsed << " ms\n";
    // Goes into the test report that GoogleTest can write, so the figures can be read without
    // parsing the console output.
    RecordProperty("calls", kCallsPerGeneration);
    RecordProperty("exports", static_cast<int>(calls.size()));
    RecordProperty("milliseconds", static_cast<int>(elapsed));
    // Guards the coverage: a row that was never drawn would otherwise pass unnoticed.
    EXPECT_EQ(calls.size(), exports.size()) << "every export was called";
}

// A TEST_P body runs only for the parameters its suite is instantiated with, so without this line
// the 4000 calls would not be made at all.
INSTANTIATE_ON_EVERY_GENERATION(ExportFuzzOnEveryGeneration);

}  // namespace
}  // namespace boardlib_test
