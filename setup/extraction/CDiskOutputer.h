#pragma once

#include "base/Handles.h"
#include "setup/extraction/ExtractionOutput.h"
#include "setup/extraction/InstallRecord.h"

#include <windows.h>

#include <string>
#include <unordered_set>
#include <vector>

class QuorSetupListener;

// The directories the archive's roots lead to, decided once before the first
// file is written; each ends with "\" or is empty when it cannot be resolved.
struct TargetRoots {
    std::wstring install; // "InstallDir" and every unknown root
    std::wstring appData; // the per-installation data directory
    std::wstring temp;    // the system's temp folder
    std::wstring bzq;

    static TargetRoots forInstallDirectory(const std::wstring& installDirectory);
};

// Where one entry goes: its root's directory and its full target path.
struct EntryTarget {
    bool isRootEntry = false;
    std::wstring directory;
    std::wstring path;
};

// Puts the archive's entries on disk. An entry's first path component names its
// target directory ("InstallDir", "AppData", "TEMP", "BZQ"; any other goes to the
// install directory); files in use are moved aside to their name + ".old".
// Entry names that would leave their target directory are refused, and nothing
// is ever written through a linked folder below a target directory. An entry
// that comes in pieces is written to a temporary file beside its target, which
// takes the target's place only once the entry proved intact: a damaged entry
// never costs the file it would have replaced.
class CDiskOutputer : public ExtractionOutput {
public:
    static constexpr int kMaxTries = 5;
    static constexpr size_t kWriteChunk = 4194304;

    CDiskOutputer(const std::wstring& rootDirectory, QuorSetupListener* listener);
    CDiskOutputer(const TargetRoots& roots, QuorSetupListener* listener);
    ~CDiskOutputer() override;

    bool accept(const wchar_t* name) override;
    bool output(const wchar_t* name, bool isDirectory, const unsigned char* data, size_t size) override;
    bool shouldContinue() override;
    void progress(int index, int count) override;
    bool beginEntry(const wchar_t* name, unsigned long long size) override;
    bool writePart(const unsigned char* data, size_t size) override;
    bool endEntry(bool intact) override;

    const std::wstring& rootDirectory() const { return m_roots.install; }
    const TargetRoots& roots() const { return m_roots; }

    // Where entry `name` ("/" or "\" separators) goes, decided from the name and
    // the roots alone. False, logged, when the entry has no place it may be
    // written to: it would leave its directory, its name is one the file system
    // cannot hold, its path is longer than the writer's limit, or its root is
    // unresolved.
    bool mapEntry(const std::wstring& name, EntryTarget* target) const;
    // The target path alone; empty when the name is a root folder entry
    // (`*isRootEntry` true) or is refused.
    std::wstring mapEntry(const std::wstring& name, bool* isRootEntry) const;

    // Removes links that stand where the payload needs real folders (never what
    // they point to), before the first file is written. False, logged, when one
    // cannot be removed: nothing may then be written through it.
    bool unlinkFolders(const std::vector<std::wstring>& folders);

    // The longest target path the writer takes: its ".old" companion must fit
    // the system's path limit too.
    static constexpr size_t kMaxTargetPath = MAX_PATH - 1 - 4;

protected:
    // The file operations of one entry; tests make them fail on purpose.
    virtual HANDLE _createTarget(const std::wstring& path);
    virtual bool _writeAll(HANDLE file, const unsigned char* data, size_t size);
    virtual void _moveAside(const std::wstring& path);
    // Puts the finished file `from` in place of `path`; false while `path` is in use.
    virtual bool _placeFile(const std::wstring& from, const std::wstring& path);
    // Removes the junction or symbolic link `link` itself, never what it points to.
    virtual bool _removeLink(const std::wstring& link, bool isDirectory);

private:
    bool _tryToDecompressItem(bool isDirectory, const unsigned char* data, size_t size,
                              const std::wstring& path);
    std::wstring _rootTarget(const std::wstring& root) const;
    // Maps the entry and makes sure that every folder on its way below its
    // root's directory that exists is a real folder, should a link have appeared
    // since the check.
    bool _prepareEntry(const std::wstring& name, EntryTarget* target);
    bool _unlinkedFolder(const std::wstring& folder);
    bool _unlinkedFolder(const std::wstring& folder, DWORD attributes);
    void _createParent(const wchar_t* name, const EntryTarget& target);
    void _noteCreatedFolders(const EntryTarget& target, std::wstring folder);
    bool _createPart();
    bool _placePart();
    void _dropPart();

    // The entry being written in pieces.
    struct Part {
        bool skipped = false; // a root folder entry: nothing to write
        std::wstring path;    // the target
        std::wstring temporary;
        quor::FileHandle file;
        unsigned long long written = 0;
        int repetitions = 0;
    };

    TargetRoots m_roots;
    QuorSetupListener* m_listener;
    // Folders already found to be real ones: each is looked at once.
    std::unordered_set<std::wstring> m_realFolders;
    // Folders this run made: what they hold, this run wrote.
    std::unordered_set<std::wstring> m_createdFolders;
    Part m_part;
    InstallRecord m_record;
};
