/* dravik-host [library]: loads libDravik.so (from beside this program unless
 * a path is given), calls ShowForm on the main thread and prints its result. */

#include <dlfcn.h>
#include <libgen.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

typedef int32_t (*ShowFormFunction)(void);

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
    ShowFormFunction showForm = (ShowFormFunction)dlsym(library, "ShowForm");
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
