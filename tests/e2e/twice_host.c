/* twice-host LIBRARY: calls ShowForm twice, then unloads the library. It
 * never sets a C locale of its own, so it runs in "C" and prints the locale
 * after each call: the library must leave it as it was. */

#include <dravik/Dravik.h>

#include <dlfcn.h>
#include <locale.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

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
    /* ISO C converts no object pointer to a function pointer; POSIX promises
     * that dlsym's result is one, so its bits are taken as they are. */
    const void *entry = dlsym(library, "ShowForm");
    __typeof__(ShowForm) *showForm;
    memcpy(&showForm, &entry, sizeof showForm);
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
