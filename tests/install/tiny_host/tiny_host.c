/* Calls ShowForm, linked or loaded from DRAVIK_LIBRARY, and prints its
 * result. */
#include <dravik/Dravik.h>

#include <stdio.h>
#include <string.h>

#ifdef DRAVIK_LIBRARY
#include <dlfcn.h>
#endif

int main(void)
{
    __typeof__(ShowForm) *showForm = NULL;
#ifdef DRAVIK_LIBRARY
    void *library = dlopen(DRAVIK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "cannot load %s: %s\n", DRAVIK_LIBRARY, dlerror());
        return 1;
    }
    const void *entry = dlsym(library, "ShowForm");
    memcpy(&showForm, &entry, sizeof showForm);
#else
    showForm = ShowForm;
#endif
    if (!showForm) {
        fprintf(stderr, "no ShowForm\n");
        return 1;
    }
    printf("ShowForm returned %d\n", (int)showForm());
    return 0;
}
