/*
 * Finishes a silent deletion by removing registry entries, then shortcuts.
 */
#include "uninstall/SilentCleanListener.h"

#include "uninstall/QuorUninstallCore.h"

void SilentCleanListener::onCleanFinish() {
    m_core.removeRegistry();
    m_core.removeShortcuts();
}
