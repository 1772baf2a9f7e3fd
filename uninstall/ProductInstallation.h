#pragma once

#include <string>

// Why the uninstaller may or may not delete a directory.
enum class InstallationCheck {
    Installation,       // an installation of the product: it may be deleted
    NotAbsolute,        // a relative path would name whatever the current folder is
    Missing,            // no such directory
    DriveRoot,          // a whole drive
    SystemOrUserFolder, // a folder of the system or the user, or one above it
    NotProduct          // "Launcher.xml" or "Quor.exe" is missing
};

// Checks `directory`, which must be an absolute path ("X:\..." or "\\server\share\..."),
// in this order: it exists; it is not a drive root; it is neither one of the
// system's or the user's own folders (quor::systemAndUserFolders) nor holds one
// of them; it holds both of the product's own files "Launcher.xml" and
// "Quor.exe" (the uninstaller alone does not count, it may have been copied
// anywhere). `fullPath`, when given, receives the directory's full long path
// without a trailing backslash. The uninstaller deletes nothing in a directory
// for which this is not Installation.
InstallationCheck checkProductInstallation(const std::wstring& directory, std::wstring* fullPath = nullptr);

// The reason in words, for log lines: "is not an absolute path" and the like.
const wchar_t* describeInstallationCheck(InstallationCheck check);
