/* Starts a program under the X server in DISPLAY and reports, in milliseconds from its start,
 * when its first window was mapped and when one of its mapped windows was first painted, then
 * ends it and reports its peak resident memory in KiB: "map_ms paint_ms peak_kib". Paints are
 * seen through the DAMAGE extension, so the program itself needs no instrumentation. */
#define _GNU_SOURCE
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s program [arguments] | --probe\n", argv[0]);
        return 2;
    }
    xcb_connection_t *c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "no X server\n");
        return 2;
    }
    if (strcmp(argv[1], "--probe") == 0)
        return 0; /* the X server answers */
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damage || !damage->present) {
        fprintf(stderr, "no DAMAGE extension\n");
        return 2;
    }
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), NULL));
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    const double start = now_ms();
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    double mapped = -1, painted = -1;
    /* the windows mapped so far: under Wine a program's first mapped window may be a helper that
     * is never painted */
    xcb_window_t shown[16];
    int shown_count = 0;
    struct pollfd fd = {xcb_get_file_descriptor(c), POLLIN, 0};
    while (painted < 0 && now_ms() - start < 20000) {
        xcb_generic_event_t *e = xcb_poll_for_event(c);
        if (!e) {
            poll(&fd, 1, 100);
            continue;
        }
        const uint8_t type = e->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            /* watch every new top-level window, so no paint before its map is missed */
            xcb_window_t w = ((xcb_create_notify_event_t *)e)->window;
            xcb_damage_create(c, xcb_generate_id(c), w, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(c);
        } else if (type == XCB_MAP_NOTIFY) {
            if (mapped < 0)
                mapped = now_ms() - start;
            if (shown_count < 16)
                shown[shown_count++] = ((xcb_map_notify_event_t *)e)->window;
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            const xcb_window_t drawable = ((xcb_damage_notify_event_t *)e)->drawable;
            for (int i = 0; i < shown_count; ++i) {
                if (shown[i] == drawable)
                    painted = now_ms() - start;
            }
        }
        free(e);
    }
    kill(child, SIGTERM);
    int status;
    struct rusage usage;
    wait4(child, &status, 0, &usage);
    xcb_disconnect(c);
    if (painted < 0) {
        fprintf(stderr, "the window was not painted in time\n");
        return 1;
    }
    printf("%.1f %.1f %ld\n", mapped, painted, usage.ru_maxrss);
    return 0;
}
