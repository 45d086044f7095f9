#include "X11Errors.h"

#include <X11/Xlib.h>

namespace brixolan::test
{

namespace
{
    int ignoreError (Display*, XErrorEvent*)
    {
        return 0;
    }
} // namespace

void ignoreXErrors()
{
    XSetErrorHandler (ignoreError);
}

} // namespace brixolan::test
