#pragma once

#include "base/WorkerThread.h"

#include <atomic>
#include <string>
#include <vector>

class QuorUninstallListener;

// Why a clean run deleted nothing.
enum class CleanRefusal : int {
    None = 0,
    NoPath = 1,            // no install directory was given
    NotAnInstallation = 2, // the directory holds no product installation
    InstallerRunning = 3,  // an installer holds the installation
};

// Removes the installed product from disk: runs the product's statistics and
// unregistration tools, ends what still runs from the install directory and
// deletes the directory tree, one progress step per file.
class QuorFileCleaner : public quor::WorkerThread {
public:
    static constexpr unsigned int kProgressTotal = 200;

    explicit QuorFileCleaner(QuorUninstallListener* listener) : m_listener(listener) {}
    ~QuorFileCleaner() override { stop(); }

    void setPath(const std::wstring& installPath);
    const std::wstring& path() const { return m_path; }
    void setListener(QuorUninstallListener* listener) { m_listener = listener; }

    // The whole clean run, on the calling thread.
    void execute();
    // True when the last run deleted nothing: no product installation there, or
    // an installer was changing it.
    bool refused() const { return m_refusal.load() != CleanRefusal::None; }
    CleanRefusal refusal() const { return m_refusal.load(); }

    // The number of the installation's "ProductInfo.txt": the decimal number after
    // the first "=" of its first line; 1 when the file, the "=" or a non-zero number is missing.
    static int productInfoNumber(const std::wstring& file);
    // The same, for the first line's bytes (UTF-8, byte-order mark already removed).
    static int productInfoNumberFromLine(const std::string& line);
    // Whether a name at the top of the install directory is the product's: one the
    // installation recorded (or that name + ".old", where a file in use was moved
    // aside), one of the product's own files, a version folder ("8.17.0.0"), or
    // the temporary file of an entry written in pieces.
    static bool isProductTopLevelName(const std::wstring& name, bool isDirectory,
                                      const std::vector<std::wstring>& recorded);
    // Four groups of digits joined by dots.
    static bool isVersionFolderName(const std::wstring& name);
    // The process-wide progress counter.
    static unsigned int progressCount();

protected:
    void run() override { execute(); }

private:
    void _startInstallstat();
    void _startQuorRun();
    void _endInstallProcesses();
    // Deletes what the installation wrote and the product owns; with no record
    // of the installed names, the whole directory. The number of names kept.
    unsigned int _deleteInstallation();
    void _deleteDirectory(const std::wstring& directory);
    void _deleteEntry(const std::wstring& full, unsigned long attributes);
    void _progressStep(const std::wstring& name);

    std::wstring m_path;
    QuorUninstallListener* m_listener;
    // Set before the end is reported, read by the listener it is reported to.
    std::atomic<CleanRefusal> m_refusal{CleanRefusal::None};
};
