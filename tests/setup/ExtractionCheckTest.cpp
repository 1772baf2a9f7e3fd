// The check before extraction decides from the archive's directory and what
// stands on disk, and changes nothing: a link where the payload needs a real
// folder is only reported, and the writer removes it after the check passed.
#include "setup/extraction/ExtractionCheck.h"
#include "setup/extraction/CDiskOutputer.h"

#include "base/KnownFolders.h"

#include "tests/support/Files.h"
#include "tests/support/Payloads.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnixLink.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

bool isLink(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

std::string payload(const wchar_t* name) {
    bool ok = false;
    std::string bytes = readFileBytes(testPayloadDirectory() + name, &ok);
    EXPECT_TRUE(ok) << "missing test payload";
    return bytes;
}

// Notes every link the writer tries to remove, and removes none, so that the
// test sees each attempt wherever links can be removed.
class LinkWatchingOutputer : public CDiskOutputer {
public:
    explicit LinkWatchingOutputer(const std::wstring& install) : CDiskOutputer(install, nullptr) {}
    std::vector<std::wstring> removals;

protected:
    bool _removeLink(const std::wstring& link, bool) override {
        removals.push_back(link);
        return false;
    }
};

class CheckWithALinkOnTheWay : public testing::Test {
protected:
    void SetUp() override {
        install = temp.path() + L"inst\\";
        ASSERT_TRUE(quor::createDirectoryTree(install));
        ASSERT_TRUE(quor::createDirectoryTree(temp.path() + L"user"));
        ASSERT_TRUE(writeFileBytes(temp.path() + L"user\\notes.txt", "a user's notes"));
        // Both payloads below have entries in the version folder.
        link = std::make_unique<FolderLink>(install + L"8.17.0.0", temp.path() + L"user");
        ASSERT_TRUE(link->made());
    }

    TempDir temp;
    std::wstring install;
    std::unique_ptr<FolderLink> link;
};

// A check that refuses (a later entry has a name Windows cannot hold) leaves the
// link where it was: nothing is mended for an installation that will not happen.
TEST_F(CheckWithALinkOnTheWay, RefusedCheckLeavesTheLinkInPlace) {
    const std::string archive = payload(L"badname.7z");
    LinkWatchingOutputer outputer(install);
    ExtractionPlan plan;
    EXPECT_FALSE(checkBeforeExtraction(archive.data(), archive.size(), outputer, &plan));
    EXPECT_TRUE(outputer.removals.empty()) << "the check removes nothing";
    EXPECT_TRUE(isLink(install + L"8.17.0.0"));
    EXPECT_EQ(readFileBytes(temp.path() + L"user\\notes.txt"), "a user's notes");
}

// A check that passes reports the link and still leaves it; the writer then
// removes it before the first file, and the run stops when it cannot.
TEST_F(CheckWithALinkOnTheWay, PassingCheckReportsTheLinkForTheWriter) {
    const std::string archive = payload(L"roots.7z");
    LinkWatchingOutputer outputer(install);
    ExtractionPlan plan;
    ASSERT_TRUE(checkBeforeExtraction(archive.data(), archive.size(), outputer, &plan));
    ASSERT_EQ(plan.linkedFolders.size(), 1u);
    EXPECT_EQ(plan.linkedFolders[0], install + L"8.17.0.0");
    EXPECT_TRUE(outputer.removals.empty()) << "the check removes nothing";
    EXPECT_TRUE(isLink(install + L"8.17.0.0"));

    EXPECT_FALSE(outputer.unlinkFolders(plan.linkedFolders)) << "this link stays, so nothing may be written";
    EXPECT_EQ(outputer.removals, plan.linkedFolders);
    EXPECT_EQ(readFileBytes(temp.path() + L"user\\notes.txt"), "a user's notes");
}

// One entry that would climb out of its directory refuses the whole payload,
// and the check creates nothing on the way.
TEST(ExtractionCheck, RefusesAnEntryOutsideItsDirectoryBeforeAnythingIsWritten) {
    TempDir temp;
    const std::wstring install = temp.path() + L"inst\\";
    const std::string archive = payload(L"escape.7z");
    CDiskOutputer outputer(install, nullptr);
    ExtractionPlan plan;
    EXPECT_FALSE(checkBeforeExtraction(archive.data(), archive.size(), outputer, &plan));
    EXPECT_FALSE(directoryExists(install));
}

} // namespace
