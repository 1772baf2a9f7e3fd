#pragma once

#include <windows.h>

// Polls `condition` every 50 ms until it holds or `ms` have passed; whether it
// held. For what another process does in its own time.
template <typename Condition> bool waitUntil(Condition condition, DWORD ms) {
    for (DWORD waited = 0; waited < ms; waited += 50) {
        if (condition())
            return true;
        Sleep(50);
    }
    return condition();
}
