/*
 * Runs one extraction of the embedded payload: it makes sure the product does not run from the
 * install directory, ends processes started from its version directory, then checks, cleans up and
 * writes the payload while reporting to the listener. start either runs execute on the worker
 * thread, which waits until the product is gone or a force quit ends it, or runs _syncDecompress
 * on the caller's thread, which gives up when the product runs. Both load the same resource and
 * end in _extract, where the pre-checks come before cleanUpFile removes anything. m_forceQuit and
 * the worker's stop request are read across threads.
 */
#include "setup/extraction/QuorSetupDecompressor.h"

#include "base/Handles.h"
#include "base/LogFile.h"
#include "base/ProcessImage.h"
#include "base/Processes.h"
#include "base/ProductInfo.h"
#include "setup/extraction/CDiskOutputer.h"
#include "setup/extraction/ExtractArchive.h"
#include "setup/extraction/ExtractionCheck.h"
#include "setup/extraction/PayloadArchive.h"
#include "setup/extraction/PayloadResource.h"
#include "setup/extraction/QuorSetupListener.h"

namespace {

// The same resource id that runningPayloadInstalledKiB reads.
constexpr int kPayloadResourceId = 101;

// Stray processes are ended, the product itself only when asked to quit.
quor::ProcessHandle openToEnd(DWORD processId) {
    // SYNCHRONIZE is what lets _quitQuor wait on the handle and PROCESS_TERMINATE lets it be
    // ended; when the open fails the handle is empty.
    return quor::ProcessHandle(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, processId));
}

} // namespace

QuorSetupDecompressor::~QuorSetupDecompressor() {
    quor::WorkerThread::stop();
}

int QuorSetupDecompressor::start(bool async) {
    if (async)
        return quor::WorkerThread::start(0) ? 1 : 0;
    return _syncDecompress() ? 1 : 0;
}

void QuorSetupDecompressor::stop() {
    // The line follows the request, so it also tells that no further entry will begin.
    if (isRunning()) {
        requestStop();
        quor::logMessage(
            L"QuorSetupDecompressor::stop, stop requested, the extraction ends after its current entry.");
    }
    quor::WorkerThread::stop();
}

void QuorSetupDecompressor::setListener(QuorSetupListener* listener) {
    m_listener = listener;
}

void QuorSetupDecompressor::forceQuit() {
    quor::logMessage(L"QuorSetupDecompressor::forceQuit, User want to force quit Quor.");
    // Atomic because execute reads it on the worker thread while it waits.
    m_forceQuit = true;
}

void QuorSetupDecompressor::execute() {
    quor::logMessage(L"QuorSetupDecompressor::execute, aync decompress.");
    bool result = true;
    DWORD processId = 0;
    // processId is set only when the product is found.
    if (_isQuorRunning(&processId)) {
        if (m_listener)
            m_listener->onQuorRunning();
        // Polls every 10 ms until a stop request or a force quit.
        while (!isStopRequested()) {
            if (m_forceQuit) {
                // A product that cannot be ended must not hold the worker forever: a stop still ends the
                // wait.
                do {
                    _quitQuor(processId);
                    Sleep(10);
                } while (_isQuorRunning(&processId) && !isStopRequested());
                break;
            }
            Sleep(10);
        }
    }
    // A stop during the wait returns without onDecompressFinish and with nothing written.
    if (isStopRequested())
        return;
    if (m_listener)
        m_listener->onDecompressBegin();
    // Run only once the product itself is no longer running or has been ended.
    _terminateVersionProcesses();
    if (!_decompress()) {
        quor::logMessage(L"QuorSetupDecompressor::execute, _decompress return false.");
        result = false;
    }
    if (m_listener)
        m_listener->onDecompressFinish(result);
}

bool QuorSetupDecompressor::_syncDecompress() {
    quor::logMessage(L"QuorSetupDecompressor::_syncDecompress begin [silence model].");
    DWORD processId = 0;
    // Silent mode never waits: a running product fails the call at once, after onQuorRunning and
    // without onDecompressFinish.
    if (_isQuorRunning(&processId)) {
        quor::logMessage(L"QuorSetupDecompressor::_syncDecompress, _isQuorRunning return true.");
        if (m_listener)
            m_listener->onQuorRunning();
        return false;
    }
    _terminateVersionProcesses();
    bool result = false;
    DWORD size = 0;
    HGLOBAL resource = _load7zDataFromResource(&size);
    // No cancel object is passed, so a silent extraction runs to its end once begun.
    if (resource)
        result = _extract(resource, size, nullptr);
    if (m_listener)
        m_listener->onDecompressFinish(result);
    return result;
}

bool QuorSetupDecompressor::_decompress() {
    DWORD size = 0;
    HGLOBAL resource = _load7zDataFromResource(&size);
    if (!resource) {
        quor::logMessage(L"QuorSetupDecompressor::_decompress, _load7zDataFromResource fail.");
        return false;
    }
    // This object is the cancel source, so a stop request reaches the extraction through
    // isStopRequested.
    return _extract(resource, size, this);
}

bool QuorSetupDecompressor::_extract(HGLOBAL resource, DWORD size, IDecompressCancel* cancel) {
    const void* bytes = LockResource(resource);
    if (!bytes) {
        quor::logMessage(L"QuorSetupDecompressor::_extract, LockResource(quor.7z) fail.");
        return false;
    }
    PayloadArchive archive;
    CDiskOutputer outputer(m_installDirectory, m_listener);
    ExtractionPlan plan;
    // Whatever makes the installation fail for sure shows before the clean-up
    // removes the old version and before the first file is written; only then
    // does the writer mend what the check found on the way.
    bool result = archive.open(bytes, size, L"checkBeforeExtraction") == SZ_OK &&
                  checkBeforeExtraction(archive, outputer, &plan) &&
                  outputer.unlinkFolders(plan.linkedFolders);
    // Short-circuit order: the archive must open and pass the check before any linked folder is
    // unlinked, and all three before cleanUpFile.
    if (result) {
        // Each block's packed bytes are mapped while it is decoded, so the
        // payload does not stay in the working set as a whole.
        std::wstring file;
        UInt64 offset = 0;
        // When the file offset cannot be found the blocks are read from the loaded image instead.
        if (payloadFileOffset(GetModuleHandleW(nullptr), bytes, size, &file, &offset))
            archive.readBlocksFromFile(file, offset);
        cleanUpFile();
        // Two records an entry: written in batches, not one write each.
        quor::LogBatch batch;
        // The batch lives until this block ends, so it covers the whole extraction.
        result = extractArchive(archive, outputer, cancel);
    } else {
        quor::logMessage(
            L"QuorSetupDecompressor::_extract, the payload cannot be installed here; nothing written.");
    }
    // The resource is freed on the failure path too.
    FreeResource(resource);
    return result;
}

HGLOBAL QuorSetupDecompressor::_load7zDataFromResource(DWORD* size) {
    HMODULE module = GetModuleHandleW(nullptr);
    // Resource type "zip" with id kPayloadResourceId; size is written only when loading succeeds.
    HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(kPayloadResourceId), L"zip");
    if (!info) {
        quor::logMessage(L"QuorSetupDecompressor::_load7zDataFromResource, Find resource(quor.7z) fail.");
        return nullptr;
    }
    HGLOBAL resource = LoadResource(module, info);
    if (!resource) {
        quor::logMessage(L"QuorSetupDecompressor::_load7zDataFromResource, Load resource(quor.7z) fail.");
        return nullptr;
    }
    *size = SizeofResource(module, info);
    return resource;
}

bool QuorSetupDecompressor::_isQuorRunning(DWORD* processId) {
    // The full path of the product's executable inside the install directory, which setSetupPath
    // expects to end with a backslash.
    const std::wstring product = m_installDirectory + quor::product::kProductExe;
    for (const quor::ProcessEntry& process : quor::listProcesses()) {
        // A process with the product's file name counts only when its image path is the installed
        // one; copies running elsewhere are ignored. Assistant processes are ended wherever they
        // run, and the scan goes on, but only up to the first match.
        if (quor::sameTextIgnoringCase(process.exeName, quor::product::kProductExe)) {
            // With no install directory the product is never reported as running.
            if (!m_installDirectory.empty() &&
                quor::sameTextIgnoringCase(quor::processImagePath(process.id), product)) {
                *processId = process.id;
                return true;
            }
        } else if (quor::sameTextIgnoringCase(process.exeName, quor::product::kAssistantExe)) {
            quor::logMessage(
                L"QuorAssistant: QuorSetupDecompressor::_isQuorRunning, try to quit QuorAssistant.");
            _quitQuorAssistant(process.id);
        }
    }
    return false;
}

void QuorSetupDecompressor::_quitQuorAssistant(DWORD processId) {
    quor::ProcessHandle process = openToEnd(processId);
    quor::logMessage(L"QuorAssistant: QuorSetupDecompressor::_quitQuorAssistant, terminate process:%d.",
                     static_cast<int>(processId));
    if (process.get())
        TerminateProcess(process.get(), 0);
}

void QuorSetupDecompressor::_quitQuor(DWORD processId) {
    // A quit message is posted first when the main window is found, but nothing waits for it.
    if (HWND window = quor::findProcessWindow(processId, quor::product::kMainWindowClass)) {
        PostMessageW(window, quor::product::kQuitMessage, 0, 0);
        quor::logMessage(L"QuorSetupDecompressor::_quitQuor, post message (WM_APP + 601) to Quor for quit.");
    }
    quor::ProcessHandle process = openToEnd(processId);
    if (!process) {
        quor::logMessage(L"QuorSetupDecompressor::_quitQuor, OpenProcess return NULL, Quor already quit.");
        return;
    }
    // A zero timeout: a process still alive right after the post is ended at once; execute calls
    // this again every 10 ms until the product is gone.
    if (WaitForSingleObject(process.get(), 0) != WAIT_OBJECT_0) {
        quor::logMessage(
            L"QuorSetupDecompressor::_quitQuor, WaitForSingleObject time-out, will terminate process.");
        TerminateProcess(process.get(), 0);
    }
}

void QuorSetupDecompressor::_terminateVersionProcesses() {
    if (m_installDirectory.empty())
        return;
    // Example: with "C:\App\" the prefix is "C:\App\" + kVersion + "\"; an image directly in that
    // folder matches, one in a subfolder of it does not, because only the part up to the last
    // backslash is compared.
    const std::wstring versionDirectory = m_installDirectory + quor::product::kVersion + L"\\";
    const DWORD self = GetCurrentProcessId();
    for (const quor::ProcessEntry& entry : quor::listProcesses()) {
        // Never this installer itself, even when it was started from there.
        if (entry.id == self || entry.id == 0)
            continue;
        std::wstring image = quor::processImagePath(entry.id);
        size_t slash = image.find_last_of(L'\\');
        if (slash == std::wstring::npos ||
            !quor::sameTextIgnoringCase(image.substr(0, slash + 1), versionDirectory))
            continue;
        quor::ProcessHandle process = openToEnd(entry.id);
        // Counts as ended only when both the open and the termination succeed.
        bool ended = process && TerminateProcess(process.get(), 0);
        quor::logMessage(ended ? L"Terminate %s success.\n" : L"Terminate %s fail.\n", image.c_str());
    }
}
