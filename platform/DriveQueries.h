// The three drive queries of the Start command; the program links the system's, the tests a script.
#pragma once

#include <windows.h>

// As GetLogicalDriveStringsA.
DWORD ListLogicalDrives(DWORD length, LPSTR buffer);
// As GetDiskFreeSpaceExA with no out-place for the total free bytes.
BOOL QueryDiskSize(LPCSTR root, PULARGE_INTEGER freeBytesForCaller, PULARGE_INTEGER totalBytes);
// As GetDriveTypeA.
UINT QueryDriveType(LPCSTR root);
