#pragma once

// What a silent installation registers outside its install directory: the
// registry entries and the shortcuts the uninstaller removes.
#include "base/ProductRegistry.h"
#include "base/ProductShortcuts.h"
#include "tests/support/Registry.h"

#include <windows.h>

#include <shlobj.h>

#include <string>
#include <vector>

inline std::wstring productShellFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

inline std::wstring productLinkIn(const std::wstring& folder, const wchar_t* name) {
    return folder + L"\\" + name + L".lnk";
}

inline std::wstring productUninstallKey() {
    return std::wstring(quor::product::kUninstallRoot) + L"\\" + quor::product::kUninstallEntry;
}

inline std::wstring productMakerFolder() {
    return productShellFolder(CSIDL_PROGRAMS) + L"\\" + quor::product::kMakerFolder;
}

// The links an installation makes; the first three lead to the product.
inline std::vector<std::wstring> productInstallerLinks() {
    namespace product = quor::product;
    std::wstring desktop = productShellFolder(CSIDL_DESKTOPDIRECTORY);
    std::wstring maker = productMakerFolder();
    return {productLinkIn(desktop, product::kProductLinkName),
            productLinkIn(maker, product::kProductLinkName),
            productLinkIn(productShellFolder(CSIDL_STARTMENU), product::kProductLinkName),
            productLinkIn(maker, product::kUninstallLinkName),
            productLinkIn(desktop, product::kLobbyLinkName),
            productLinkIn(desktop, product::kGlimmerLinkName),
            productLinkIn(desktop, product::kFenloLinkName)};
}
