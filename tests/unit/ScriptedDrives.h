// Test stand-in for the drive queries of the Start command: the drives come from a table, and every
// query is recorded.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct ScriptedDrive {
    const char* root;
    BOOL sizeQuerySucceeds;
    // What the size query reports, in the order of its out-places.
    ULONGLONG freeBytesForCaller;
    ULONGLONG totalBytes;
    UINT type;
};

namespace scripted_drives {

// Lists these drives, in this order, and forgets the queries made so far.
void Reset(std::vector<ScriptedDrive> drives = {});
// "size E:\", "type E:\", in the order asked; a test may add its own entries.
std::vector<std::string>& Calls();
// The length passed to the list query, and whether the buffer it filled was all zero before.
DWORD ListLength();
bool ListBufferWasZero();

}  // namespace scripted_drives
