#pragma once

#include "tests/support/gui/probe/ElementProperties.h"

namespace quorgui {

// Wine 8's oleacc gives the client object of a standard button or label no name and
// the role "client", and no checked state: where the object left them out, this
// supplies them as Windows' own proxies do (the window text as name, the role and
// checked state from the button style and BM_GETCHECK, an edit control named by the
// label before it, with its text as value) and lists them in `filled`. Objects of our own windows answer for
// themselves and are left alone.
void fillStandardControl(HWND window, ElementProperties& properties);

} // namespace quorgui
