#pragma once

#include <string>
#include <vector>

// Records, in the per-installation data directory, every name the extraction
// writes at the top level of the install directory, so that the uninstaller
// deletes those and keeps what the user put there. Names recorded by earlier
// installations into the same directory stay in the record.
class InstallRecord {
public:
    // Both directories end with "\"; with either empty nothing is recorded.
    void setDirectories(const std::wstring& installDirectory, const std::wstring& dataDirectory);

    // Called before an entry is written to `targetPath`. When the target lies
    // in the install directory, its first name there is recorded, the record
    // being saved at once when the name is new: a run that ends half-way leaves
    // a record of everything it began to write.
    void noteTarget(const std::wstring& targetPath);

    const std::vector<std::wstring>& names() const { return m_names; }

private:
    std::wstring m_installDirectory;
    std::wstring m_dataDirectory;
    bool m_loaded = false;
    std::vector<std::wstring> m_names;
};
