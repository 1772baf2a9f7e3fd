/*
 * Tests LogFile, which appends records to a UTF-16 little-endian file that starts with a
 * byte-order mark. The directory is made at construction, but the file is opened only at the first
 * write, and a failed open is tried again at the next write. An existing file of up to 1 MiB is
 * appended to; a larger one starts over. holdRecords gathers records until releaseRecords, a full
 * batch or a write from another thread sends them out in call order. The helpers check the record
 * shape and split a file back into messages, failing on a second mark or any torn record.
 */
#include "base/LogFile.h"

#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <set>
#include <thread>
#include <vector>

using quor::LogFile;

namespace {

// The UTF-16 little-endian byte-order mark.
const std::string kBom = "\xFF\xFE";

// "[YYYY-MM-DD hh:mm:ss] " followed by the message and "\r\n".
void expectRecord(const std::wstring& record, const std::wstring& message) {
    // 24 is the 22-character time prefix plus "\r\n", the shortest possible record, which has an
    // empty message.
    ASSERT_GE(record.size(), 24u);
    const wchar_t* shape = L"[dddd-dd-dd dd:dd:dd] ";
    for (size_t i = 0; i < 22; ++i) {
        if (shape[i] == L'd')
            EXPECT_TRUE(iswdigit(record[i])) << "at " << i;
        else
            EXPECT_EQ(record[i], shape[i]) << "at " << i;
    }
    EXPECT_EQ(record.substr(22), message + L"\r\n");
}

// The messages of the records of a log, in file order; false when the file
// does not start with one byte-order mark followed by whole records.
bool readRecords(const std::wstring& path, std::vector<std::wstring>* messages) {
    std::string bytes = readFileBytes(path);
    if (bytes.substr(0, 2) != kBom)
        return false;
    std::wstring text = utf16Text(bytes);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(L"\r\n", at);
        // A record with no CRLF, shorter than the prefix or not starting with '[' means writes ran
        // into each other or were cut off. A bare "\n" inside a message does not split it, because
        // only "\r\n" is searched for.
        if (end == std::wstring::npos || end - at < 22 || text[at] != L'[')
            return false;
        messages->push_back(text.substr(at + 22, end - at - 22));
        at = end + 2;
    }
    return true;
}

// log_writer.exe is looked for next to the test program.
std::wstring logWriterPath() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring self = path;
    // The + 1 keeps the trailing backslash; with no backslash at all, npos + 1 wraps to 0 and only
    // the file name is left.
    return self.substr(0, self.find_last_of(L'\\') + 1) + L"log_writer.exe";
}

} // namespace

TEST(LogFile, FirstRunCreatesDirectoryAndStartsWithBom) {
    TempDir temp;
    std::wstring dir = temp.path() + L"belvane\\quor\\setup\\";
    LogFile log(dir);
    EXPECT_TRUE(directoryExists(dir)) << "the directory is made at construction";
    // Nothing has been written yet, so the file must not exist.
    EXPECT_FALSE(fileExists(dir + L"setupV2.log")) << "the file is opened lazily";
    log.write(L"hello %s, %d", L"world", 42);
    std::string bytes = readFileBytes(dir + L"setupV2.log");
    ASSERT_EQ(bytes.substr(0, 2), kBom);
    expectRecord(utf16Text(bytes), L"hello world, 42");
}

TEST(LogFile, EachCallIsOneRecordAndEmbeddedNewlinesStay) {
    TempDir temp;
    LogFile log(temp.path(), L"unistV2.log");
    log.write(L"\n\nbanner %s", L"x");
    log.write(L"second");
    std::wstring text = utf16Text(readFileBytes(temp.path() + L"unistV2.log"));
    // The record boundary is "\r\n[", so the "\n\n" at the start of the first message cannot be
    // mistaken for one.
    size_t split = text.find(L"\r\n[");
    ASSERT_NE(split, std::wstring::npos);
    expectRecord(text.substr(0, split + 2), L"\n\nbanner x");
    expectRecord(text.substr(split + 2), L"second");
}

struct SizeCase {
    size_t existingBytes;
    bool appended;
};

class LogFileSizeCap : public testing::TestWithParam<SizeCase> {};

TEST_P(LogFileSizeCap, AppendsUpToOneMebibyteAndRestartsAbove) {
    TempDir temp;
    std::wstring path = temp.path() + L"setupV2.log";
    // The old content is plain bytes with no mark, so in the appended case the first two bytes
    // show whether a new mark was written.
    std::string old(GetParam().existingBytes, 'a');
    ASSERT_TRUE(writeFileBytes(path, old));
    LogFile log(temp.path());
    log.write(L"after");
    std::string bytes = readFileBytes(path);
    if (GetParam().appended) {
        ASSERT_GT(bytes.size(), old.size());
        EXPECT_EQ(bytes.substr(0, old.size()), old);
        std::string tail = bytes.substr(old.size());
        // The tail is read as raw UTF-16, so it must start with the record itself: appending
        // writes no second mark.
        expectRecord(std::wstring(reinterpret_cast<const wchar_t*>(tail.data()), tail.size() / 2), L"after");
    } else {
        ASSERT_EQ(bytes.substr(0, 2), kBom);
        expectRecord(utf16Text(bytes), L"after");
    }
}

// The boundaries: an empty file starts fresh with a mark, 1 byte and exactly 1048576 bytes are
// appended to, and 1048577 bytes start over.
INSTANTIATE_TEST_SUITE_P(Sizes, LogFileSizeCap,
                         testing::Values(SizeCase{0, false}, SizeCase{1, true}, SizeCase{1048576, true},
                                         SizeCase{1048577, false}));

TEST(LogFile, LongMessageIsCutButRecordStaysWhole) {
    TempDir temp;
    LogFile log(temp.path());
    std::wstring longText(5000, L'x');
    log.write(L"%s", longText.c_str());
    std::wstring text = utf16Text(readFileBytes(temp.path() + L"setupV2.log"));
    // The 5000 characters come out cut to one fewer than kMessageCapacity, still followed by
    // "\r\n".
    expectRecord(text, std::wstring(LogFile::kMessageCapacity - 1, L'x'));
}

TEST(LogFile, FileNameChangesOnlyBeforeOpen) {
    TempDir temp;
    LogFile log(temp.path());
    log.setFileName(L"first.log");
    log.write(L"one");
    // This name comes after the file was opened by the first write, so it has no effect.
    log.setFileName(L"second.log");
    log.write(L"two");
    EXPECT_TRUE(fileExists(temp.path() + L"first.log"));
    EXPECT_FALSE(fileExists(temp.path() + L"second.log"));
}

TEST(LogFile, DirectoryInTheWayDropsRecordsWithoutHarm) {
    TempDir temp;
    // A directory standing at the log's path makes every open fail; the write must drop the record
    // and leave the directory as it is.
    ASSERT_TRUE(CreateDirectoryW((temp.path() + L"setupV2.log").c_str(), nullptr));
    LogFile log(temp.path());
    log.write(L"dropped");
    EXPECT_TRUE(directoryExists(temp.path() + L"setupV2.log"));
}

TEST(LogFile, OpenIsRetriedUntilItSucceeds) {
    TempDir temp;
    std::wstring dir = temp.path() + L"later\\";
    LogFile log(dir);
    // With its directory removed after construction, the first open fails and "lost" is dropped;
    // the next write, once the directory is back, opens the file.
    ASSERT_TRUE(RemoveDirectoryW(dir.c_str()));
    log.write(L"lost");
    ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
    log.write(L"kept");
    std::wstring text = utf16Text(readFileBytes(dir + L"setupV2.log"));
    expectRecord(text, L"kept");
}

TEST(LogFile, ProcessLogLivesInRoamingAppData) {
    // processLog is the log shared by the process, kept in the roaming application data folder.
    std::wstring dir = quor::processLog().directory();
    EXPECT_NE(dir.find(L"\\belvane\\quor\\setup\\"), std::wstring::npos)
        << std::string(dir.begin(), dir.end());
    EXPECT_TRUE(directoryExists(dir));
}

// Two programs with the same log (a second installer, or the uninstaller beside
// the installer): each has its own handle, and neither writes over the other.
TEST(LogFile, TwoWritersOfOneFileKeepEveryRecordOfBoth) {
    TempDir temp;
    LogFile first(temp.path());
    LogFile second(temp.path());
    for (int i = 0; i < 5; ++i) {
        first.write(L"first %d", i);
        second.write(L"second %d", i);
    }
    std::vector<std::wstring> messages;
    // Strict alternation in the file shows that each handle writes at the current end of the file,
    // not at a position it remembered.
    ASSERT_TRUE(readRecords(temp.path() + L"setupV2.log", &messages));
    std::vector<std::wstring> expected;
    for (int i = 0; i < 5; ++i) {
        expected.push_back(L"first " + std::to_wstring(i));
        expected.push_back(L"second " + std::to_wstring(i));
    }
    EXPECT_EQ(messages, expected);
}

TEST(LogFile, TwoProcessesLoggingAtOnceKeepEveryLineOfBoth) {
    TempDir temp;
    const wchar_t* eventName = L"QuorLogWriterStart";
    // A named manual-reset event stays signalled once set, so both child processes, which get its
    // name on their command line, start writing together.
    HANDLE start = CreateEventW(nullptr, TRUE, FALSE, eventName);
    ASSERT_NE(start, nullptr);
    const int kCount = 300;
    std::vector<PROCESS_INFORMATION> writers;
    for (const wchar_t* tag : {L"alpha", L"beta"}) {
        // The quoted folder is passed without its trailing backslash, because a backslash right
        // before the closing quote would escape the quote.
        std::wstring commandLine = L"\"" + logWriterPath() + L"\" \"" +
                                   temp.path().substr(0, temp.path().size() - 1) + L"\" " + tag + L" " +
                                   std::to_wstring(kCount) + L" " + eventName;
        STARTUPINFOW si = {};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi = {};
        // CreateProcessW may change the command-line buffer, so it gets the string's own writable
        // characters.
        ASSERT_TRUE(
            CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
        writers.push_back(pi);
    }
    SetEvent(start);
    for (PROCESS_INFORMATION& pi : writers) {
        EXPECT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
        // The code starts as 99, so a failed GetExitCodeProcess cannot pass as exit code 0.
        DWORD code = 99;
        GetExitCodeProcess(pi.hProcess, &code);
        EXPECT_EQ(code, 0u);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    CloseHandle(start);
    std::vector<std::wstring> messages;
    ASSERT_TRUE(readRecords(temp.path() + L"setupV2.log", &messages)) << "one mark, then whole records";
    std::set<std::wstring> seen(messages.begin(), messages.end());
    // Exactly 600 records, each expected message seen once: no line was lost, doubled or merged
    // with another.
    EXPECT_EQ(messages.size(), 2u * kCount);
    for (const wchar_t* tag : {L"alpha", L"beta"})
        for (int i = 0; i < kCount; ++i)
            EXPECT_EQ(seen.count(std::wstring(tag) + L" record " + std::to_wstring(i)), 1u) << i;
}

// Threads whose first records come at once share one open of the file.
TEST(LogFile, ThreadsStartingTogetherOpenTheFileOnce) {
    TempDir temp;
    LogFile log(temp.path());
    const int kThreads = 8, kCount = 100;
    // An unnamed manual-reset event releases all eight threads at once, so their first writes race
    // on opening the file.
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            WaitForSingleObject(go, INFINITE);
            for (int i = 0; i < kCount; ++i)
                log.write(L"thread %d record %d", t, i);
        });
    SetEvent(go);
    for (std::thread& thread : threads)
        thread.join();
    CloseHandle(go);
    std::vector<std::wstring> messages;
    ASSERT_TRUE(readRecords(temp.path() + L"setupV2.log", &messages));
    std::set<std::wstring> seen(messages.begin(), messages.end());
    EXPECT_EQ(messages.size(), static_cast<size_t>(kThreads * kCount));
    // 800 records, all different: a second open that cut the file or wrote a second mark would
    // have broken this or readRecords.
    EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kCount));
}

// Records held by one thread wait for the batch to end, or for a record of
// another thread, which follows them: the file keeps the order of the calls.
TEST(LogFile, HeldRecordsKeepTheirOrderAndReachTheFile) {
    TempDir temp;
    LogFile log(temp.path() + L"held\\", L"held.log");
    log.write(L"before");
    log.holdRecords();
    log.write(L"held %d", 1);
    std::vector<std::wstring> records;
    ASSERT_TRUE(readRecords(log.path(), &records));
    // A held record is not in the file until something sends it out.
    EXPECT_EQ(records, std::vector<std::wstring>{L"before"}) << "gathered, not yet written";
    log.write(L"held %d", 2);

    // A write from another thread sends the held records out first, then its own.
    std::thread other([&log] { log.write(L"another thread"); });
    other.join();
    records.clear();
    ASSERT_TRUE(readRecords(log.path(), &records));
    EXPECT_EQ(records, (std::vector<std::wstring>{L"before", L"held 1", L"held 2", L"another thread"}));

    log.write(L"held %d", 3);
    // Releasing sends out "held 3" before "after" is written.
    log.releaseRecords();
    log.write(L"after");
    records.clear();
    ASSERT_TRUE(readRecords(log.path(), &records));
    EXPECT_EQ(records, (std::vector<std::wstring>{L"before", L"held 1", L"held 2", L"another thread",
                                                  L"held 3", L"after"}));
}

// A long run of held records goes out in batches while it lasts.
TEST(LogFile, HeldRecordsGoOutOnceABatchIsFull) {
    TempDir temp;
    LogFile log(temp.path() + L"batch\\", L"batch.log");
    log.holdRecords();
    // Each record here has 43 characters: a 22-character prefix, 19 for the message and 2 for
    // "\r\n". So count records take about 43/30 of kBatchBytes, more than one batch.
    const int count = static_cast<int>(LogFile::kBatchBytes / sizeof(wchar_t) / 30) + 10;
    for (int i = 0; i < count; ++i)
        log.write(L"record number %05d", i);
    std::vector<std::wstring> records;
    ASSERT_TRUE(readRecords(log.path(), &records));
    EXPECT_GT(records.size(), 0u) << "a full batch is written while the hold lasts";
    log.releaseRecords();
    records.clear();
    ASSERT_TRUE(readRecords(log.path(), &records));
    ASSERT_EQ(records.size(), static_cast<size_t>(count));
    // Adding 100000 and dropping the first digit zero-pads the number to five digits, as %05d
    // does: 1234 becomes "101234", then "01234".
    EXPECT_EQ(records.back(), L"record number " + std::to_wstring(count - 1 + 100000).substr(1));
}
