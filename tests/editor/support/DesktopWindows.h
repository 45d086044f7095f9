#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX
 #include <dlfcn.h>
#endif

namespace brixolan::test
{

// Lets a test open desktop windows (its own, a slider's value bubble, a
// tooltip) on the bare virtual display the tests run on.
//
// The framework installs its X error handler only in a standalone program.
// Elsewhere Xlib's default handler ends the process on any error, and a bare
// X server without a window manager lacks atoms such as WM_PROTOCOLS that the
// framework sets on every new window. Ignore X errors as the framework's own
// handler would.
inline void tolerateXErrors()
{
   #if JUCE_LINUX
    static const bool installed = []
    {
        using Handler = int (*) (void*, void*);
        using SetHandler = Handler (*) (Handler);

        if (auto* library = dlopen ("libX11.so.6", RTLD_LAZY))
            if (auto set = reinterpret_cast<SetHandler> (dlsym (library, "XSetErrorHandler")))
                set ([] (void*, void*) { return 0; });

        return true;
    }();

    juce::ignoreUnused (installed);
   #endif
}

} // namespace brixolan::test
