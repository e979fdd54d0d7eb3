/* dravik-host [library]: loads libDravik.so (from beside this program unless
 * a path is given), calls ShowForm on the main thread and prints its result. */

#include <dravik/Dravik.h>

#include <dlfcn.h>
#include <libgen.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static int libraryBesideProgram(char *path, size_t size)
{
    char program[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length < 0)
        return -1;
    program[length] = '\0';
    return snprintf(path, size, "%s/libDravik.so", dirname(program)) < (int)size ? 0 : -1;
}

int main(int argc, char **argv)
{
    char path[PATH_MAX];
    if (argc > 1) {
        snprintf(path, sizeof path, "%s", argv[1]);
    } else if (libraryBesideProgram(path, sizeof path) != 0) {
        fprintf(stderr, "dravik-host: cannot find the directory of this program\n");
        return 1;
    }

    void *library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "dravik-host: cannot load %s: %s\n", path, dlerror());
        return 1;
    }
    /* ISO C converts no object pointer to a function pointer; POSIX promises
     * that dlsym's result is one, so its bits are taken as they are. */
    const void *entry = dlsym(library, "ShowForm");
    __typeof__(ShowForm) *showForm;
    memcpy(&showForm, &entry, sizeof showForm);
    if (!showForm) {
        fprintf(stderr, "dravik-host: %s has no ShowForm: %s\n", path, dlerror());
        dlclose(library);
        return 2;
    }

    const int32_t result = showForm();
    printf("ShowForm returned %d\n", (int)result);
    fflush(stdout);
    dlclose(library);
    return 0;
}
