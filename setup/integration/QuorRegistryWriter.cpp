/*
 * Writes the product's per-user registry values under HKEY_CURRENT_USER, with every path built
 * from the install directory given to the constructor. writeRegedit is the usual entry point: it
 * writes InstallDir, then runs the assistant auto-start, RootPath and uninstall steps in that
 * order. Each step opens its own key, so one failure does not stop the others.
 */
#include "setup/integration/QuorRegistryWriter.h"

#include "base/LogFile.h"
#include "base/ProductInfo.h"
#include "base/ProductRegistry.h"
#include "base/RegistryKey.h"
#include "setup/extraction/PayloadInstalledSize.h"
#include "setup/integration/QuorWebAddresses.h"

using quor::RegistryKey;
namespace product = quor::product;

void QuorRegistryWriter::writeRegedit() {
    // Only writeRegedit and setAutoRun check for an empty directory; the three steps called below
    // rely on this guard when they are reached through it.
    if (m_installDir.empty()) {
        quor::logMessage(L"QuorSetupCore::_writeRegedit, install directory is empty, nothing written.");
        return;
    }
    RegistryKey productKey = RegistryKey::create(HKEY_CURRENT_USER, product::kProductKey);
    if (!productKey.valid())
        quor::logMessage(L"QuorSetupCore::_writeRegedit, RegCreateKey STR_QUOR_REG_LOCATION fail.");
    else
        productKey.setString(product::kInstallDirValue, m_installDir);

    writeRegistForQuorAssistant();
    writeRootPath();
    writeUninstallEntry();
}

void QuorRegistryWriter::writeRegistForQuorAssistant() {
    std::wstring path = m_installDir + product::kVersion + L"\\" + product::kAssistantExe;
    // The Run key is opened, not created: when it does not exist, nothing is written and only the
    // error line is logged.
    RegistryKey run = RegistryKey::open(HKEY_CURRENT_USER, product::kRunKey, KEY_SET_VALUE);
    if (!run.valid()) {
        quor::logMessage(
            L"QuorAssistant: QuorSetupCore::_writeRegistForQuorAssistant, write error !!! strPath:%s",
            path.c_str());
        return;
    }
    quor::logMessage(L"QuorAssistant: QuorSetupCore::_writeRegistForQuorAssistant, strPath:%s", path.c_str());
    run.setString(product::kAssistantRunValue, path);
}

void QuorRegistryWriter::writeRootPath() {
    // The product key is created again instead of reusing writeRegedit's handle, so this step also
    // works when called on its own.
    RegistryKey productKey = RegistryKey::create(HKEY_CURRENT_USER, product::kProductKey);
    if (!productKey.valid()) {
        quor::logMessage(L"QuorSetupCore::_writeRegedit, RegCreateKey STR_QUOR_REG_LOCATION fail.");
        return;
    }
    productKey.setString(product::kRootPathValue, m_installDir);
}

void QuorRegistryWriter::writeUninstallEntry() {
    // The entry is under HKEY_CURRENT_USER, so it is registered for the current user only.
    std::wstring keyName = std::wstring(product::kUninstallRoot) + L"\\" + product::kUninstallEntry;
    RegistryKey entry = RegistryKey::create(HKEY_CURRENT_USER, keyName.c_str());
    if (!entry.valid()) {
        quor::logMessage(L"QuorSetupCore::_writeRegedit, RegCreateKey strUninstallKey fail.");
        return;
    }
    entry.setString(L"UninstallString", m_installDir + product::kUninstallExe);
    entry.setString(L"DisplayName", product::kUninstallEntry);
    entry.setString(L"Publisher", product::kPublisher);
    entry.setString(L"URLInfoAbout", quor::web::officialHomePage());
    entry.setString(L"DisplayVersion", product::kVersion);
    // What Apps & Features and deployment tools read beside the values above.
    entry.setString(L"InstallLocation", m_installDir);
    // The ",0" suffix selects the first icon inside the product executable.
    entry.setString(L"DisplayIcon", m_installDir + product::kProductExe + L",0");
    uint32_t kib = 0;
    // EstimatedSize is a DWORD in KiB; when the payload size cannot be measured, the value is left
    // out instead of being written as 0.
    if (runningPayloadInstalledKiB(&kib))
        entry.setDword(L"EstimatedSize", kib);
    else
        quor::logMessage(L"QuorSetupCore::_writeRegedit, installed size unknown, EstimatedSize not written.");
    // There is nothing to modify or repair: the installer only installs.
    entry.setDword(L"NoModify", 1);
    entry.setDword(L"NoRepair", 1);
    // The quiet form quotes the path, so blanks in the install directory stay inside one argument,
    // and appends the -silence switch.
    entry.setString(L"QuietUninstallString", L"\"" + m_installDir + product::kUninstallExe + L"\" -silence");
}

void QuorRegistryWriter::setAutoRun() {
    if (m_installDir.empty()) {
        quor::logMessage(L"QuorSetupCore::setAutoRun, install directory is empty, nothing written.");
        return;
    }
    RegistryKey run = RegistryKey::open(HKEY_CURRENT_USER, product::kRunKey, KEY_SET_VALUE);
    if (!run.valid())
        return;
    quor::logMessage(L"QuorSetupCore::setAutoRun, write REGEDIT (auto run Quor).");
    run.setString(product::kProductRunValue, m_installDir + product::kProductExe);
}
