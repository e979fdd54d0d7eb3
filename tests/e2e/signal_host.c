/* signal-host handle|ignore LIBRARY: a host with a handling of SIGINT and
 * SIGTERM of its own, as a business application may have: "handle" installs
 * a handler that reports each signal on standard output and lets the host go
 * on, "ignore" ignores both. Then it calls ShowForm once and prints its
 * result. */

#include <dravik/Dravik.h>

#include <dlfcn.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static void report(int signal)
{
    /* Only async-signal-safe calls in a handler. */
    static const char interrupt[] = "host handler: SIGINT\n";
    static const char termination[] = "host handler: SIGTERM\n";
    if (signal == SIGINT)
        (void)!write(STDOUT_FILENO, interrupt, sizeof interrupt - 1);
    else
        (void)!write(STDOUT_FILENO, termination, sizeof termination - 1);
}

int main(int argc, char **argv)
{
    if (argc != 3 || (strcmp(argv[1], "handle") != 0 && strcmp(argv[1], "ignore") != 0)) {
        fprintf(stderr, "usage: signal-host handle|ignore LIBRARY\n");
        return 2;
    }
    struct sigaction action;
    memset(&action, 0, sizeof action);
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    action.sa_handler = strcmp(argv[1], "handle") == 0 ? report : SIG_IGN;
    sigaction(SIGINT, &action, NULL);
    sigaction(SIGTERM, &action, NULL);

    void *library = dlopen(argv[2], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    /* ISO C has no conversion from an object pointer to a function pointer;
     * dlsym's result is one, so its bits are taken as they are. */
    const void *entry = dlsym(library, "ShowForm");
    __typeof__(ShowForm) *showForm;
    memcpy(&showForm, &entry, sizeof showForm);
    if (!showForm) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    const int32_t result = showForm();
    printf("ShowForm returned %d\n", (int)result);
    fflush(stdout);
    dlclose(library);
    return 0;
}
