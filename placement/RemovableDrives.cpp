// Every drive gets the type query; only removable ones get the size query, which does I/O: on an
// unreachable network drive it blocks for tens of seconds, and it spins an optical disc up.
#include "placement/RemovableDrives.h"

#include <cstring>

#include "platform/DriveQueries.h"

bool SearchRemovableDrives(const std::function<bool(const char* root)>& search) {
    // One byte more than the length passed: the list is ended by an empty string even when the
    // call fills all it was given, writes nothing or fails.
    char drives[256] = {};
    ListLogicalDrives(sizeof drives - 1, drives);
    for (const char* root = drives; *root; root += std::strlen(root) + 1) {
        if (QueryDriveType(root) != DRIVE_REMOVABLE) continue;
        // An empty slot fails or reports no size.
        ULARGE_INTEGER freeBytesForCaller;
        ULARGE_INTEGER totalBytes;
        if (!QueryDiskSize(root, &freeBytesForCaller, &totalBytes) || totalBytes.QuadPart == 0) continue;
        if (search(root)) return true;
    }
    return false;
}
