/* Stands in for libXinerama.so.1 so that Wine sees the monitors named in TOLVANE_HEADS
 * ("WxH+X+Y,..." on one wide X screen): a virtual display has one monitor of its own. */
#include <stdio.h>
#include <stdlib.h>

typedef struct {
    int screen_number;
    short x_org, y_org, width, height;
} XineramaScreenInfo;
typedef int Bool;
typedef struct _XDisplay Display;

Bool XineramaQueryExtension(Display *display, int *event_base, int *error_base) {
    (void)display;
    *event_base = 0;
    *error_base = 0;
    return 1;
}

Bool XineramaIsActive(Display *display) {
    (void)display;
    return 1;
}

int XineramaQueryVersion(Display *display, int *major, int *minor) {
    (void)display;
    *major = 1;
    *minor = 1;
    return 1;
}

/* The caller frees the answer with XFree, which is free. */
XineramaScreenInfo *XineramaQueryScreens(Display *display, int *number) {
    enum { kMost = 8 };
    const char *layout = getenv("TOLVANE_HEADS");
    XineramaScreenInfo *heads = calloc(kMost, sizeof *heads);
    int count = 0, width, height, x, y, used;
    (void)display;
    while (heads && layout && count < kMost && sscanf(layout, "%dx%d+%d+%d%n", &width, &height, &x, &y, &used) == 4) {
        heads[count].screen_number = count;
        heads[count].x_org = (short)x;
        heads[count].y_org = (short)y;
        heads[count].width = (short)width;
        heads[count].height = (short)height;
        ++count;
        layout += used;
        if (*layout == ',') ++layout;
    }
    *number = count;
    return heads;
}
