/* C interface of libKelvra.so: the exports a caller binds by name. Every result is a 32-bit
 * EAPI status code (0 on success) unless noted; all values are passed as 32-bit numbers and
 * every buffer belongs to the caller. */
#ifndef KELVRA_API_KELVRA_H
#define KELVRA_API_KELVRA_H

#include <stdint.h>

#if defined(KELVRA_BUILDING_LIBRARY)
#define KELVRA_EXPORT __attribute__((visibility("default")))
#else
#define KELVRA_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Library lifecycle. */
KELVRA_EXPORT uint32_t EApiLibInitialize(void);
KELVRA_EXPORT uint32_t EApiLibUnInitialize(void);

/* Raw controller ports: 1 success, 0 failure (0xFFFFF0FF for a null value pointer). */
KELVRA_EXPORT uint32_t EC_ReadIO(uint32_t port, uint32_t* value);
KELVRA_EXPORT uint32_t EC_WriteIO(uint32_t port, uint32_t value);

/* GPIO: ids 0 to 7 are the single pins, 0x10000 is bank 0 (bit n = pin n).
 * Direction 1 = input, 0 = output; level 1 = high, 0 = low. */
KELVRA_EXPORT uint32_t EApiGPIOGetCount(uint32_t* count);
KELVRA_EXPORT uint32_t EApiGPIOGetDirectionCaps(uint32_t id, uint32_t* inputs, uint32_t* outputs);
KELVRA_EXPORT uint32_t EApiGPIOGetDirection(uint32_t id, uint32_t bit_mask, uint32_t* direction);
KELVRA_EXPORT uint32_t EApiGPIOSetDirection(uint32_t id, uint32_t bit_mask, uint32_t direction);
KELVRA_EXPORT uint32_t EApiGPIOGetLevel(uint32_t id, uint32_t bit_mask, uint32_t* level);
KELVRA_EXPORT uint32_t EApiGPIOSetLevel(uint32_t id, uint32_t bit_mask, uint32_t level);

/* Board information. Texts: *length is the buffer's size in bytes on entry, the terminating
 * zero included; on success it becomes the size written (zero included). A text that does not
 * fit is cut to the buffer and 0xFFFFF9FF returned with *length set to the size it needs.
 * String ids 0 to 6; value ids as the EAPI defines them, the hardware monitor's included. */
KELVRA_EXPORT uint32_t EApiBoardGetStringA(uint32_t id, char* buffer, uint32_t* length);
KELVRA_EXPORT uint32_t EApiBoardGetValue(uint32_t id, uint32_t* value);

/* Platform name and BIOS version: 1 success, 0 failure; need no initialisation. With a null
 * buffer the length is stored; otherwise *length is the number of characters the buffer takes
 * besides the zero byte, and is not written back. */
KELVRA_EXPORT uint32_t TaviGetPlatformNameA(char* buffer, uint32_t* length);
KELVRA_EXPORT uint32_t TaviGetBIOSVersionA(char* buffer, uint32_t* length);

/* Hardware monitor: presence of a sensor id (1 or 0) and the number of fans. */
KELVRA_EXPORT uint32_t EApiHWMGetCaps(uint32_t id, uint32_t* present);
KELVRA_EXPORT uint32_t EApiHWMGetFanCount(uint32_t* count);

/* Storage: id 0, 64 addressable bytes (the size reported is 256). The lock is a marker with a
 * key of up to 8 bytes; the first two arguments of the lock functions are not used. */
KELVRA_EXPORT uint32_t EApiStorageCap(uint32_t id, uint32_t* size, uint32_t* block_length);
KELVRA_EXPORT uint32_t EApiStorageAreaRead(uint32_t id, uint32_t offset, void* buffer,
                                           uint32_t buffer_length, uint32_t byte_count);
KELVRA_EXPORT uint32_t EApiStorageAreaWrite(uint32_t id, uint32_t offset, const void* buffer,
                                            uint32_t byte_count);
KELVRA_EXPORT uint32_t TaviStorageAreaIsLocked(uint32_t unused_1, uint32_t unused_2);
KELVRA_EXPORT uint32_t TaviStorageAreaLock(uint32_t unused_1, uint32_t unused_2, const uint8_t* key,
                                           uint32_t key_length);
KELVRA_EXPORT uint32_t TaviStorageAreaUnlock(uint32_t unused_1, uint32_t unused_2,
                                             const uint8_t* key, uint32_t key_length);

/* Fan control: units 0 to 2. Mode 0 to 3 (3 = automatic), duty 0 to 100 %, temperatures 0 to
 * 125 degrees Celsius, speeds 0 to 0xFFFF revolutions per minute; zone 0 to 3, 4 = no zone. */
#define TAVI_FAN_MODE_AUTO 3
#define TAVI_FAN_OPMODE_RPM 1
#define TAVI_FAN_PWM_MAX 100
#define TAVI_FAN_TEMP_MAX 125
#define TAVI_FAN_RPM_MAX 0xFFFF
typedef struct TaviSmartFanConfig {
    uint32_t dwZone;
    uint32_t dwOpMode;
    uint32_t dwMinTemp;
    uint32_t dwLowTemp;
    uint32_t dwHighTemp;
    uint32_t dwLowPWM;
    uint32_t dwHighPWM;
    uint32_t dwLowRPM;
    uint32_t dwHighRPM;
} TaviSmartFanConfig;
typedef struct TaviFanConfig {
    uint32_t dwReserved;
    uint32_t dwMode;
    uint32_t dwPWM;
    TaviSmartFanConfig safConfig;
} TaviFanConfig;
KELVRA_EXPORT uint32_t EApiTaviFanGetConfigStruct(uint32_t unit, TaviFanConfig* config);
KELVRA_EXPORT uint32_t EApiTaviFanSetConfigStruct(uint32_t unit, const TaviFanConfig* config);

/* Thermal protection: zones 0 to 3; `zones` is an array of four records (zone 0 first), of
 * which only the given zone's is read or written. Every field is a byte (0 to 255); the send
 * temperature is at least 70. */
typedef struct TaviThermalProtectionConfig {
    uint32_t dwSource;
    uint32_t dwEventType;
    uint32_t dwSendEventTemperature;
    uint32_t dwClearEventTemperature;
} TaviThermalProtectionConfig;
KELVRA_EXPORT uint32_t TaviEC_ThermalProtectionGetConfigStruct(uint32_t zone,
                                                               TaviThermalProtectionConfig* zones);
KELVRA_EXPORT uint32_t
TaviEC_ThermalProtectionSetConfigStruct(uint32_t zone, const TaviThermalProtectionConfig* zones);

/* Backlight: id 0 and 1 the controller's two backlights, 15 the graphics device (enable and
 * brightness only). Frequency 0 to 65535, polarity 0 or 1, level 0 to 9, brightness 0 to 100. */
#define EAPI_BACKLIGHT_SET_ON 0u
#define EAPI_BACKLIGHT_SET_OFF 0xFFFFFFFFu
#define TAVI_VGA_BACKLIGHT_MAX 100
KELVRA_EXPORT uint32_t EApiVgaGetFrequency(uint32_t id, uint32_t* frequency);
KELVRA_EXPORT uint32_t EApiVgaSetFrequency(uint32_t id, uint32_t frequency);
KELVRA_EXPORT uint32_t EApiVgaGetPolarity(uint32_t id, uint32_t* polarity);
KELVRA_EXPORT uint32_t EApiVgaSetPolarity(uint32_t id, uint32_t polarity);
KELVRA_EXPORT uint32_t EApiVgaGetBacklightLevel(uint32_t id, uint32_t* level);
KELVRA_EXPORT uint32_t EApiVgaSetBacklightLevel(uint32_t id, uint32_t level);
KELVRA_EXPORT uint32_t EApiVgaGetBacklightEnable(uint32_t id, uint32_t* enable);
KELVRA_EXPORT uint32_t EApiVgaSetBacklightEnable(uint32_t id, uint32_t enable);
KELVRA_EXPORT uint32_t EApiVgaGetBacklightBrightness(uint32_t id, uint32_t* brightness);
KELVRA_EXPORT uint32_t EApiVgaSetBacklightBrightness(uint32_t id, uint32_t brightness);

/* Watchdog: times in milliseconds (0, or 1000 to 6,553,400; the event and reset timeouts
 * together at most 6,553,400), programmed in steps of 200 ms. The event stage's type is set
 * apart; the callback runs on the library's own thread on every controller interrupt while the
 * library is initialised and an interrupt event stage is programmed. */
#define TAVI_WDOG_EVENT_DLY 0
#define TAVI_WDOG_EVENT_IRQ 1
#define TAVI_WDOG_EVENT_SCI 2
#define TAVI_WDOG_EVENT_BTN 3
#define TAVI_WDOG_EVENT_RST 4
typedef void (*KelvraEventCallback)(void);
KELVRA_EXPORT uint32_t EApiWDogGetCap(uint32_t* max_delay, uint32_t* max_event_timeout,
                                      uint32_t* max_reset_timeout);
KELVRA_EXPORT uint32_t EApiWDogStart(uint32_t delay, uint32_t event_timeout,
                                     uint32_t reset_timeout);
KELVRA_EXPORT uint32_t EApiWDogTrigger(void);
KELVRA_EXPORT uint32_t EApiWDogStop(void);
KELVRA_EXPORT uint32_t EApiWDogSetEventType(uint32_t type);
KELVRA_EXPORT uint32_t EApiWDogGetConfig(uint32_t* delay, uint32_t* event_timeout,
                                         uint32_t* reset_timeout, uint32_t* event_type);
KELVRA_EXPORT void SetCallback(KelvraEventCallback callback);
/* Stores a value for the caller; the library never uses it. */
KELVRA_EXPORT uint32_t SetCallbackEx(void* value);

/* Controller SMBus: addresses in their 8-bit form (the scan takes a 7-bit address). The channel
 * index (0 to 3: devices 0x2F, 0x29, 0x2A, 0x28) selects the channel of mailbox transfers and
 * needs no initialisation. A block carries at most 32 bytes (41 written through the mailbox);
 * *count of the block read is the buffer's size on entry and the bytes read on return. The
 * multi-byte transfers use channel 0x28, one byte per transfer with the same command. */
KELVRA_EXPORT uint32_t TaviECSetChannelDeviceID(uint32_t index);
KELVRA_EXPORT uint32_t TaviECSMBusReadQuick(uint32_t address);
KELVRA_EXPORT uint32_t TaviECSMBusWriteQuick(uint32_t address);
KELVRA_EXPORT uint32_t TaviECSMBusScanDevice(uint32_t address);
KELVRA_EXPORT uint32_t TaviECSMBusReceiveByte(uint32_t address, uint8_t* byte);
KELVRA_EXPORT uint32_t TaviECSMBusSendByte(uint32_t address, uint32_t byte);
KELVRA_EXPORT uint32_t TaviECSMBusReadByte(uint32_t address, uint32_t command, uint8_t* byte);
KELVRA_EXPORT uint32_t TaviECSMBusWriteByte(uint32_t address, uint32_t command, uint32_t byte);
KELVRA_EXPORT uint32_t TaviECSMBusReadWord(uint32_t address, uint32_t command, uint16_t* word);
KELVRA_EXPORT uint32_t TaviECSMBusWriteWord(uint32_t address, uint32_t command, uint32_t word);
KELVRA_EXPORT uint32_t TaviECSMBusReadBlock(uint32_t address, uint32_t command, uint8_t* buffer,
                                            uint8_t* count);
KELVRA_EXPORT uint32_t TaviECSMBusWriteBlock(uint32_t address, uint32_t command,
                                             const uint8_t* data, uint32_t count);
KELVRA_EXPORT uint32_t TaviECSMBusReadByteMulti(uint32_t address, uint32_t command, uint8_t* buffer,
                                                uint32_t count);
KELVRA_EXPORT uint32_t TaviECSMBusWriteByteMulti(uint32_t address, uint32_t command,
                                                 const uint8_t* data, uint32_t count);

/* I2C: bus ids 0 to 3 (channel devices 0x2F, 0x29, 0x2A, 0x28); an address of 0xF000 or more is
 * a 10-bit address. Command 0x40000000 sends no register offset; otherwise the offset is one
 * byte, or two (high byte first) in mode 2. TaviI2CRead and TaviI2CWrite work on channel 0x2F
 * as on a device with an address pointer: in modes 1 and 2 a write starts with the offset (low
 * byte first) and a read goes on where the last transfer ended. Speeds in kHz. */
KELVRA_EXPORT uint32_t EApiSetI2CMode(uint32_t mode);
KELVRA_EXPORT uint32_t EApiI2CGetBusCap(uint32_t bus, uint32_t* max_block_length);
KELVRA_EXPORT uint32_t EApiI2CWriteReadRaw(uint32_t bus, uint32_t address, const void* write_buffer,
                                           uint32_t write_count, void* read_buffer,
                                           uint32_t read_buffer_length, uint32_t read_count);
KELVRA_EXPORT uint32_t EApiI2CReadTransfer(uint32_t bus, uint32_t address, uint32_t command,
                                           void* buffer, uint32_t buffer_length, uint32_t count);
KELVRA_EXPORT uint32_t EApiI2CWriteTransfer(uint32_t bus, uint32_t address, uint32_t command,
                                            const void* buffer, uint32_t count);
KELVRA_EXPORT uint32_t EApiI2CProbeDevice(uint32_t bus, uint32_t address);
KELVRA_EXPORT uint32_t EApiGetI2CSMBFrequency(uint32_t bus, uint32_t* khz);
KELVRA_EXPORT uint32_t EApiSetI2CSMBFrequency(uint32_t bus, uint32_t khz);
KELVRA_EXPORT uint32_t TaviI2CRead(uint32_t address, uint8_t* buffer, uint32_t length);
KELVRA_EXPORT uint32_t TaviI2CWrite(uint32_t address, const uint8_t* data, uint32_t length);

/* Chipset SMBus through the driver: addresses in their 8-bit form (the scan takes a 7-bit
 * address). 0xFFFFF1FE: the driver reported an error during the scan. A block is at most 32
 * bytes; *byte_count of the block read is the bytes wanted on entry and read on return. The
 * multi-byte transfers move one byte per transfer, the n-th at register command + n. The
 * VyrLibSMBus* functions are the TaviSMBus* functions of the same name. */
KELVRA_EXPORT uint32_t TaviSMBusReadByte(uint32_t address, uint32_t offset, uint8_t* result);
KELVRA_EXPORT uint32_t TaviSMBusWriteByte(uint32_t address, uint32_t command, uint32_t value);
KELVRA_EXPORT uint32_t TaviSMBusReceiveByte(uint32_t address, uint8_t* result);
KELVRA_EXPORT uint32_t TaviSMBusSendByte(uint32_t address, uint32_t value);
KELVRA_EXPORT uint32_t TaviSMBusReadWord(uint32_t address, uint32_t command, uint16_t* result);
KELVRA_EXPORT uint32_t TaviSMBusWriteWord(uint32_t address, uint32_t command, uint32_t value);
KELVRA_EXPORT uint32_t TaviSMBusWriteQuick(uint32_t address);
KELVRA_EXPORT uint32_t TaviSMBusReadQuick(uint32_t address);
KELVRA_EXPORT uint32_t TaviSMBusScanDevice(uint32_t address);
KELVRA_EXPORT uint32_t TaviSMBusWriteBlock(uint32_t address, uint32_t command, const uint8_t* data,
                                           uint32_t count);
KELVRA_EXPORT uint32_t TaviSMBusReadBlock(uint32_t address, uint32_t command, uint8_t* data,
                                          uint8_t* byte_count);
KELVRA_EXPORT uint32_t TaviSMBusReadByteMulti(uint32_t address, uint32_t command, uint8_t* data,
                                              uint32_t count);
KELVRA_EXPORT uint32_t TaviSMBusWriteByteMulti(uint32_t address, uint32_t command,
                                               const uint8_t* data, uint32_t count);
KELVRA_EXPORT uint32_t TaviSMBusReset(void);
KELVRA_EXPORT uint32_t VyrLibSMBusReadByte(uint32_t address, uint32_t offset, uint8_t* result);
KELVRA_EXPORT uint32_t VyrLibSMBusReadByteMulti(uint32_t address, uint32_t command, uint8_t* data,
                                                uint32_t count);
KELVRA_EXPORT uint32_t VyrLibSMBusReadWord(uint32_t address, uint32_t command, uint16_t* result);
KELVRA_EXPORT uint32_t VyrLibSMBusWriteByte(uint32_t address, uint32_t command, uint32_t value);
KELVRA_EXPORT uint32_t VyrLibSMBusWriteByteMulti(uint32_t address, uint32_t command,
                                                 const uint8_t* data, uint32_t count);
KELVRA_EXPORT uint32_t VyrLibSMBusWriteWord(uint32_t address, uint32_t command, uint32_t value);

#ifdef __cplusplus
}
#endif

#endif
