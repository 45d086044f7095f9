#pragma once

namespace brixolan::test
{

// Lets real windows open on the bare virtual display the tests run on. With
// no window manager there, some window-manager atoms do not exist and the X
// server refuses the properties the framework sets with them; the framework
// ignores such errors only in its own applications, and Xlib's default
// handler would end the process. This installs a handler that ignores them
// and reports any other X error on the standard error stream.
void ignoreXErrors();

} // namespace brixolan::test
