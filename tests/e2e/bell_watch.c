/* bell_watch: prints "watching" once it listens, then "bell" for every ring
 * of the X bell on $DISPLAY (the server's XkbBellNotify event), until it is
 * stopped. */
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <stdio.h>

int main(void)
{
    int opcode, event_base, error_base, major = XkbMajorVersion, minor = XkbMinorVersion;
    Display *display = XkbOpenDisplay(NULL, &event_base, &error_base, &major, &minor, NULL);
    if (!display || !XkbQueryExtension(display, &opcode, &event_base, &error_base, &major, &minor)) {
        fprintf(stderr, "bell_watch: no X display with the keyboard extension\n");
        return 1;
    }
    XkbSelectEvents(display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    XSync(display, False);
    printf("watching\n");
    fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == event_base && ((XkbAnyEvent *)&event)->xkb_type == XkbBellNotify) {
            printf("bell\n");
            fflush(stdout);
        }
    }
}
