#pragma once

#include <string>

// What the wizard asks of the installer's controller, on the UI thread: the
// window knows these operations, not the controller behind them.
class QuorSetupCommands {
public:
    virtual ~QuorSetupCommands() = default;
    virtual void setSetupPath(const std::wstring& path) = 0;
    virtual void forceQuit() = 0;
    virtual void startDecompress(bool async) = 0;
    virtual void stopDecompress() = 0;
    virtual void finishSetup() = 0;
    virtual void runQuor() = 0;
    virtual void setAutoRun() = 0;
    virtual void viewReleaseNote() = 0;
    virtual void collectBelvane() = 0;
    virtual void openBelvanePage() = 0;
    virtual void createGameBoxShortcut() = 0;
};

// What the check window asks of the notification object that made it: the wizard
// in its place, for the install directory the check settled on.
class QuorSetupWindowHost {
public:
    virtual ~QuorSetupWindowHost() = default;
    virtual void showSetupMainUI(const std::wstring& path) = 0;
};
