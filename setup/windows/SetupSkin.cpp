#include "setup/windows/SetupSkin.h"

#include "artwork/ArtworkTables.h"
#include "ui/resource/ZuAssignLib.h"
#include "ui/resource/ZuResourceLib.h"

void registerSetupSkin() {
    // Both windows call this; the tables are copied into the resource library once.
    static bool registered = false;
    if (!registered) {
        registered = true;
        for (const ZuCompiledTable* table : {&quorSetupSkinTable, &quorSetupExtraTable})
            registerResourceTable(table->count, table->names, table->block, table->sizes);
    }
    // The alias table is cleared when an application ends; adding it again is harmless.
    ZuAssignLib::instance()->addAlias(L"setup", L"dll:///res");
}
