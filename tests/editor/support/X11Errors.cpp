#include "X11Errors.h"

#include <X11/Xlib.h>

#include <cstdio>

namespace brixolan::test
{

namespace
{
    // Missing atoms are expected there; any other error is reported, but
    // does not end the run as Xlib's own handler would.
    int handleError (Display* display, XErrorEvent* event)
    {
        if (event->error_code != BadAtom)
        {
            char text[128] = {};
            XGetErrorText (display, event->error_code, text, (int) sizeof (text));
            std::fprintf (stderr, "X error: %s (request %d)\n", text, (int) event->request_code);
        }

        return 0;
    }
} // namespace

void ignoreXErrors()
{
    XSetErrorHandler (handleError);
}

} // namespace brixolan::test
