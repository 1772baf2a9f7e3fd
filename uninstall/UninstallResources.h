#pragma once

// Makes the uninstaller's compiled-in pictures reachable as "uninstall:NAME";
// the windows call it before they build anything. Only the first call registers.
void useUninstallResources();
