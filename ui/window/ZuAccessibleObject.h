#pragma once

// Forwards to the headers that replaced this one, for the sources that still
// include it by this name; new code includes them directly.
#include "ui/window/ZuAccessible.h"
#include "ui/window/ZuAccessibleBase.h"
