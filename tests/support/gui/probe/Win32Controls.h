#pragma once

#include "tests/support/gui/probe/ElementProperties.h"

namespace quorgui {

// Wine 8's oleacc gives the client object of a standard button or label the role
// "client", no default action and no checked state: where the object left them out,
// this supplies them as Windows' own proxies do (role and checked state from the button
// style and BM_GETCHECK; name and value from the window text and the label before an
// edit control, should they be missing) and lists them in `filled`. Objects of our own
// windows answer for themselves and are left alone.
void fillStandardControl(HWND window, ElementProperties& properties);

} // namespace quorgui
