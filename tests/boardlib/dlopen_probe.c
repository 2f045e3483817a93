/* Loads libKelvra.so by name as the test set's program does, with KELVRA_EC_SIM set, drives
 * GPIO bank 0 with the program's start-up output words and checks them on the simulated pins.
 * Exit status 0 when every step is as expected. */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "probe_support.h"

typedef uint32_t (*no_args_fn)(void);
typedef uint32_t (*three_args_fn)(uint32_t, uint32_t, uint32_t);
typedef int (*pins_fn)(void);

int main(void) {
    if (getenv("KELVRA_EC_SIM") == NULL) {
        printf("KELVRA_EC_SIM is not set\n");
        return 1;
    }
    void* library = dlopen("libKelvra.so", RTLD_NOW | RTLD_LOCAL);
    if (library == NULL) {
        printf("cannot load libKelvra.so: %s\n", dlerror());
        return 1;
    }
    no_args_fn initialize, uninitialize;
    three_args_fn set_direction, set_level;
    bind(library, "EApiLibInitialize", &initialize);
    bind(library, "EApiLibUnInitialize", &uninitialize);
    bind(library, "EApiGPIOSetDirection", &set_direction);
    bind(library, "EApiGPIOSetLevel", &set_level);

    expect("EApiLibInitialize", initialize(), 0);

    /* The library has loaded the simulator; reach the same controller. */
    void* simulator = dlopen("libKelvraEcSim.so", RTLD_NOW | RTLD_NOLOAD);
    if (simulator == NULL) {
        printf("the simulated controller is not loaded\n");
        return 1;
    }
    pins_fn levels, outputs;
    bind(simulator, "kelvra_ec_sim_gpio_levels", &levels);
    bind(simulator, "kelvra_ec_sim_gpio_outputs", &outputs);

    expect("EApiGPIOSetDirection(0x10000, 0xFF, 0)", set_direction(0x10000, 0xFF, 0), 0);
    expect("  pins that are outputs", outputs(), 0xFF);
    expect("EApiGPIOSetLevel(0x10000, 0xFF, 0xFF)", set_level(0x10000, 0xFF, 0xFF), 0);
    expect("  pin levels", levels(), 0xFF);
    expect("EApiGPIOSetLevel(0x10000, 0xFF, 0xFB)", set_level(0x10000, 0xFF, 0xFB), 0);
    expect("  pin levels", levels(), 0xFB);
    /* Pins 0 to 7 at 0, 1, 0, 0, 1, 1, 1, 1. */
    expect("EApiGPIOSetLevel(0x10000, 0xFF, 0xF2)", set_level(0x10000, 0xFF, 0xF2), 0);
    expect("  pin levels", levels(), 0xF2);
    expect("EApiLibUnInitialize", uninitialize(), 0);

    dlclose(simulator);
    dlclose(library);
    return probe_result();
}
