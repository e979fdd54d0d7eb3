/* The interface of libDravik.so, the invoice track maintenance window, to
 * the program that loads it. Usable from C and C++. */
#ifndef DRAVIK_DRAVIK_H
#define DRAVIK_DRAVIK_H

#include <stdint.h>

#if defined(__GNUC__)
#define DRAVIK_EXPORT __attribute__((visibility("default")))
#else
#define DRAVIK_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Opens the invoice track window, modally, on the calling thread (the
 * program's GUI thread) and returns when the user closes it: -1 (all bits
 * set) when it ended with the OK result, otherwise 0. A failure while
 * opening it is shown to the user, or written to standard error when there
 * is no display, and gives 0; no exception leaves this function.
 *
 * The library reads dbxconnections.ini and dbxdrivers.ini from the
 * directory of the program's executable unless the per-user settings
 * (~/.config/Borland/DBExpress.conf) name other files. */
DRAVIK_EXPORT int32_t ShowForm(void);

#ifdef __cplusplus
}
#endif

#endif
