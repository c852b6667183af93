// The placeholder search's calls that open, read and close a directory listing; the program links
// the system's, the tests a stand-in that counts the listings left open and can disguise entries.
#pragma once

#include <windows.h>

// As FindFirstFileA.
HANDLE OpenDirectoryListing(LPCSTR pattern, LPWIN32_FIND_DATAA entry);
// As FindNextFileA.
BOOL NextDirectoryEntry(HANDLE listing, LPWIN32_FIND_DATAA entry);
// As FindClose.
BOOL CloseDirectoryListing(HANDLE listing);
