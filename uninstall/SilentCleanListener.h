#pragma once

#include "uninstall/QuorUninstallListener.h"

class QuorUninstallCore;

// The file cleaner's listener in silent runs: no window hears of progress, but the
// end of a deletion removes the registry entries and shortcuts exactly as the
// interactive run does once its cleaner finishes. Without it a silent uninstall
// would leave the uninstall entry and shortcuts to programs that are gone.
class SilentCleanListener : public QuorUninstallListener {
public:
    explicit SilentCleanListener(QuorUninstallCore& core) : m_core(core) {}

    void onQuorRunning() override {}
    void onQuorClosed() override {}
    void onCleanProgress(const std::wstring&, unsigned int, unsigned int) override {}
    // Runs on the cleaner's thread while it still holds the installation lock;
    // the core's removals themselves refuse after a refused deletion.
    void onCleanFinish() override;

private:
    QuorUninstallCore& m_core;
};
