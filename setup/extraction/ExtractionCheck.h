#pragma once

#include <string>
#include <vector>

class CDiskOutputer;
class PayloadArchive;

// What the check found on the way that the writer must mend before its first
// file: links standing where the payload needs real folders.
struct ExtractionPlan {
    std::vector<std::wstring> linkedFolders;
};

// What must hold before the first file of a payload is written, so that an
// installation that cannot succeed fails with nothing written: every entry has
// a place it may be written to (its root resolved, a name the file system can
// hold, inside its directory, a path within the writer's limit), and every drive
// the entries go to has room for them. Reads only the archive's directory and
// the disk's state; decodes, writes and removes nothing. Logs what is wrong;
// true when the extraction may start, with what the writer must do first in
// `plan`.
bool checkBeforeExtraction(const PayloadArchive& archive, const CDiskOutputer& outputer,
                           ExtractionPlan* plan);

// The same for an archive in memory, opened here.
bool checkBeforeExtraction(const void* archive, size_t archiveSize, const CDiskOutputer& outputer,
                           ExtractionPlan* plan);
