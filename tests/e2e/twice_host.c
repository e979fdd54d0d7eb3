/* twice-host LIBRARY: calls ShowForm twice, then unloads the library. It
 * never sets a C locale of its own, so it runs in "C" and prints the locale
 * after each call: the library must leave it as it was. */

#include <dlfcn.h>
#include <locale.h>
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
        const int32_t result = showForm();
        printf("ShowForm returned %d, locale %s\n", (int)result, setlocale(LC_ALL, NULL));
        fflush(stdout);
    }
    if (dlclose(library) != 0) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    printf("library unloaded\n");
    return 0;
}
