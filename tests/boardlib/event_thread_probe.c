/* Loads libKelvra.so by name, starts the watchdog with an interrupt stage, raises simulated
 * controller interrupts and checks that the callback runs once per interrupt on one extra
 * thread, and that after EApiLibUnInitialize and dlclose no thread of the library is left.
 * Exit status 0 when every step is as expected. */
#include <dirent.h>
#include <dlfcn.h>
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "probe_support.h"

typedef uint32_t (*no_args_fn)(void);
typedef uint32_t (*one_arg_fn)(uint32_t);
typedef uint32_t (*three_args_fn)(uint32_t, uint32_t, uint32_t);
typedef void (*callback_fn)(void);
typedef void (*set_callback_fn)(callback_fn);
typedef int (*raise_fn)(void);

static int called = -1; /* eventfd: the callback adds 1 */

static int thread_count(void) {
    int count = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == NULL) return -1;
    struct dirent* entry;
    while ((entry = readdir(tasks)) != NULL) {
        if (entry->d_name[0] != '.') ++count;
    }
    closedir(tasks);
    return count;
}

static void on_interrupt(void) {
    eventfd_write(called, 1);
}

/* Waits (at most 10 s) for the callback; the number of calls it reports. */
static long long wait_for_callback(void) {
    struct pollfd wait = {called, POLLIN, 0};
    if (poll(&wait, 1, 10000) != 1) return 0;
    eventfd_t count = 0;
    eventfd_read(called, &count);
    return (long long)count;
}

int main(void) {
    if (getenv("KELVRA_EC_SIM") == NULL) {
        printf("KELVRA_EC_SIM is not set\n");
        return 1;
    }
    called = eventfd(0, EFD_CLOEXEC);
    const int before = thread_count();
    void* library = dlopen("libKelvra.so", RTLD_NOW | RTLD_LOCAL);
    if (library == NULL) {
        printf("cannot load libKelvra.so: %s\n", dlerror());
        return 1;
    }
    no_args_fn initialize, uninitialize;
    one_arg_fn set_event_type;
    three_args_fn start;
    set_callback_fn set_callback;
    bind(library, "EApiLibInitialize", &initialize);
    bind(library, "EApiLibUnInitialize", &uninitialize);
    bind(library, "EApiWDogSetEventType", &set_event_type);
    bind(library, "EApiWDogStart", &start);
    bind(library, "SetCallback", &set_callback);

    expect("EApiLibInitialize", initialize(), 0);
    void* simulator = dlopen("libKelvraEcSim.so", RTLD_NOW | RTLD_NOLOAD);
    if (simulator == NULL) {
        printf("the simulated controller is not loaded\n");
        return 1;
    }
    raise_fn raise_interrupt;
    bind(simulator, "kelvra_ec_sim_raise_interrupt", &raise_interrupt);

    set_callback(on_interrupt);
    set_callback(on_interrupt);
    expect("EApiWDogSetEventType(IRQ)", set_event_type(1), 0);
    expect("EApiWDogStart(0, 5000, 10000)", start(0, 5000, 10000), 0);
    expect("EApiWDogStart again (new event)", start(0, 5000, 10000), 0);
    expect("  threads besides ours", thread_count() - before, 1);
    for (int n = 0; n < 3; ++n) {
        expect("interrupt: events signalled", raise_interrupt(), 1);
        expect("  callback calls", wait_for_callback(), 1);
    }
    expect("EApiLibUnInitialize", uninitialize(), 0);
    expect("  threads besides ours", thread_count() - before, 0);
    expect("interrupt after uninitialisation", raise_interrupt(), 0);
    dlclose(simulator);
    dlclose(library);
    expect("after dlclose: threads besides ours", thread_count() - before, 0);
    return probe_result();
}
