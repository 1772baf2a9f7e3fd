/*
 * Tracks the top-level names that the extraction writes inside the install directory. The earlier
 * record is read on the first target that qualifies, and the whole record is written again each
 * time a new name joins it.
 */
#include "setup/extraction/InstallRecord.h"

#include "base/InstallRecordFile.h"

#include <windows.h>

namespace {

// Case-insensitive ordinal comparison, so names that differ only in case count as one.
bool sameText(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

} // namespace

void InstallRecord::setDirectories(const std::wstring& installDirectory, const std::wstring& dataDirectory) {
    m_installDirectory = installDirectory;
    m_dataDirectory = dataDirectory;
    // Clearing the loaded flag makes the next target read the record of the new data directory.
    m_loaded = false;
    m_names.clear();
}

void InstallRecord::noteTarget(const std::wstring& targetPath) {
    const std::wstring& root = m_installDirectory;
    // Skips targets outside the root, the root itself (a path no longer than the root), and a root
    // that does not end with a backslash.
    if (root.empty() || m_dataDirectory.empty() || root.back() != L'\\' || targetPath.size() <= root.size() ||
        CompareStringOrdinal(targetPath.c_str(), static_cast<int>(root.size()), root.c_str(),
                             static_cast<int>(root.size()), TRUE) != CSTR_EQUAL)
        return;
    const size_t end = targetPath.find(L'\\', root.size());
    const std::wstring name =
        targetPath.substr(root.size(), end == std::wstring::npos ? std::wstring::npos : end - root.size());
    if (!quor::isPlainEntryName(name))
        return;
    if (!m_loaded) {
        // An update keeps what earlier installations wrote there.
        quor::readInstallRecord(m_dataDirectory, &m_names);
        m_loaded = true;
    }
    for (const std::wstring& known : m_names)
        if (sameText(known, name))
            return;
    m_names.push_back(name);
    quor::writeInstallRecord(m_dataDirectory, m_names);
}
