/* What the plain C probes of libKelvra.so share: binding a function by name and checking one
 * value (printed, counted). */
#ifndef KELVRA_TESTS_PROBE_SUPPORT_H
#define KELVRA_TESTS_PROBE_SUPPORT_H

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int probe_checks = 0;
static int probe_failures = 0;

static void expect(const char* what, long long got, long long wanted) {
    printf("%-44s %#llx%s\n", what, (unsigned long long)got, got == wanted ? "" : "  <- wrong");
    ++probe_checks;
    if (got != wanted) ++probe_failures;
}

/* Looks a function up; POSIX's way to turn dlsym's answer into a function pointer. Ends the
 * probe when the symbol is missing. */
static void bind(void* library, const char* name, void* function_pointer) {
    void* found = dlsym(library, name);
    if (found == NULL) {
        printf("missing symbol %s\n", name);
        exit(1);
    }
    memcpy(function_pointer, &found, sizeof found);
}

/* Prints the tally; the exit status of the probe. */
static int probe_result(void) {
    printf("%d passed, %d failed\n", probe_checks - probe_failures, probe_failures);
    return probe_failures == 0 ? 0 : 1;
}

#endif
