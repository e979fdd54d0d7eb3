/* twice-host LIBRARY: calls ShowForm twice, then unloads the library. */

#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: twice-host LIBRARY\n");
        return 2;
    }
    void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    int32_t (*showForm)(void) = (int32_t(*)(void))dlsym(library, "ShowForm");
    if (!showForm) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    for (int call = 0; call < 2; ++call) {
        printf("ShowForm returned %d\n", (int)showForm());
        fflush(stdout);
    }
    if (dlclose(library) != 0) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    printf("library unloaded\n");
    return 0;
}
