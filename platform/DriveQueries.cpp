// The system's drive queries, kept apart so that tests can link scripted drives in their place.
#include "platform/DriveQueries.h"

DWORD ListLogicalDrives(DWORD length, LPSTR buffer) { return ::GetLogicalDriveStringsA(length, buffer); }

BOOL QueryDiskSize(LPCSTR root, PULARGE_INTEGER freeBytesForCaller, PULARGE_INTEGER totalBytes) {
    return ::GetDiskFreeSpaceExA(root, freeBytesForCaller, totalBytes, nullptr);
}

UINT QueryDriveType(LPCSTR root) { return ::GetDriveTypeA(root); }
