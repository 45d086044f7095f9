/*
 * Finds the innermost X window under a point of the host's window and sends it a synthetic
 * left-button press over an X connection of its own. The query and the press share one descent
 * through the window tree, which fills a Target with the window and the translated coordinates. A
 * press runs that descent afresh, so it needs no earlier query. Without a display or a host
 * window, both return false.
 */
#include "EmbeddedWindowPointer.h"

#include <X11/Xlib.h>

namespace brixolan::test
{

// Where a press goes: the window found, with the asked position in that window's coordinates and
// in the root window's. A button event carries both pairs.
struct EmbeddedWindowPointer::Target
{
    Window window = 0;
    int x = 0, y = 0;
    int rootX = 0, rootY = 0;
};

EmbeddedWindowPointer::EmbeddedWindowPointer (void* hostWindow)
    : display (XOpenDisplay (nullptr)), host ((unsigned long) (juce::pointer_sized_uint) hostWindow)
{
    jassert (display != nullptr);
}

EmbeddedWindowPointer::~EmbeddedWindowPointer()
{
    if (display != nullptr)
        XCloseDisplay (static_cast<Display*> (display));
}

bool EmbeddedWindowPointer::findEmbeddedWindowAt (juce::Point<int> position, Target& target)
{
    auto* d = static_cast<Display*> (display);

    if (d == nullptr || host == 0)
        return false;

    // Down from the host's window to the innermost mapped window there. The
    // host's window holds the framework's embedding window, which holds the
    // plug-in's own window once the plug-in has created and mapped it.
    constexpr int embeddedWindowDepth = 2;
    Window current = host;
    int x = position.x, y = position.y;
    int depth = 0;

    for (;; ++depth)
    {
        Window child = 0;
        int childX = 0, childY = 0;

        if (! XTranslateCoordinates (d, current, current, x, y, &childX, &childY, &child) || child == 0)
            break;

        Window unused = 0;
        // The call above translated the point onto current itself, only to learn which child lies
        // there. This one moves the point into the child's coordinates for the next round.
        XTranslateCoordinates (d, current, child, x, y, &childX, &childY, &unused);
        current = child;
        x = childX;
        y = childY;
    }

    // Depth counts the steps down: 0 is the host's window alone, 1 the embedding window, 2 or more
    // the plug-in's own.
    if (depth < embeddedWindowDepth)
        return false;

    Window unused = 0;
    target.window = current;
    target.x = x;
    target.y = y;
    XTranslateCoordinates (d, host, DefaultRootWindow (d), position.x, position.y, &target.rootX, &target.rootY, &unused);
    return true;
}

bool EmbeddedWindowPointer::hasEmbeddedWindowAt (juce::Point<int> position)
{
    Target target;
    return findEmbeddedWindowAt (position, target);
}

bool EmbeddedWindowPointer::pressAt (juce::Point<int> position)
{
    Target target;

    if (! findEmbeddedWindowAt (position, target))
        return false;

    auto* d = static_cast<Display*> (display);
    XEvent event {};
    auto& press = event.xbutton;
    press.type = ButtonPress;
    press.display = d;
    press.window = target.window;
    press.root = DefaultRootWindow (d);
    press.subwindow = 0;
    press.time = CurrentTime;
    press.x = target.x;
    press.y = target.y;
    press.x_root = target.rootX;
    press.y_root = target.rootY;
    press.state = 0;
    press.button = Button1;
    press.same_screen = True;

    // A nonzero result says only that the request was accepted for sending. The flush pushes it
    // out now, since nothing here waits for a reply from the server.
    const auto sent = XSendEvent (d, target.window, False, ButtonPressMask, &event) != 0;
    XFlush (d);
    return sent;
}

} // namespace brixolan::test
