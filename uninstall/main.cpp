/*
 * Restricts DLL loading, names the log and picks a default font. It then starts the uninstall
 * control on the full command line and runs the message loop until it ends.
 */
#include "base/DllSearch.h"
#include "base/LogFile.h"
#include "ui/core/ZuApplication.h"
#include "ui/core/ZuDefaultFont.h"
#include "uninstall/QuorUninstallControl.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
    quor::restrictDllSearchToSystem();
    quor::setLogFileName(L"unistV2.log");
    quor::logMessage(L"\r\n\r\nUninstall start, command line is %s", commandLine);
    int exitCode = 0;
    {
        ZuApplication application;
        // Some of the characters the windows show: the question and the buttons.
        const std::wstring family = zuChooseDefaultFont(L"Microsoft YaHei", 12, L"确定卸载Quor吗？取消重试");
        quor::logMessage(L"Default font family is %s.", family.c_str());
        QuorUninstallControl control;
        // GetCommandLineW includes the program name, unlike the commandLine parameter logged
        // above.
        control.uninstall(GetCommandLineW());
        exitCode = application.exec();
    }
    return exitCode;
}
