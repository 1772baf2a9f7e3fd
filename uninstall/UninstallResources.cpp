/*
 * Makes the compiled-in skin table reachable under the "uninstall:" alias.
 */
#include "uninstall/UninstallResources.h"

#include "artwork/ArtworkTables.h"
#include "ui/resource/ZuAssignLib.h"
#include "ui/resource/ZuResourceLib.h"

void useUninstallResources() {
    // A function-local static is initialised once, so only the first call registers the table.
    static const bool registered =
        registerResourceTable(quorUninstallSkinTable.count, quorUninstallSkinTable.names,
                              quorUninstallSkinTable.block, quorUninstallSkinTable.sizes);
    (void)registered;
    // The alias is added again on every call.
    ZuAssignLib::instance()->addAlias(L"uninstall", L"dll:///res");
}
