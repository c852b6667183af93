// The placeholder search's calls that open, read and close a directory listing, the code page of the
// names it gives, and the look at a path again before a copy; the program links the system's, the
// tests a stand-in that counts the listings left open and can disguise entries, their code page and
// what the look finds.
#pragma once

#include <windows.h>

// As FindFirstFileA.
HANDLE OpenDirectoryListing(LPCSTR pattern, LPWIN32_FIND_DATAA entry);
// As FindNextFileA.
BOOL NextDirectoryEntry(HANDLE listing, LPWIN32_FIND_DATAA entry);
// As FindClose.
BOOL CloseDirectoryListing(HANDLE listing);
// The code page of the listed names, in which the copy reads its path too: CP_ACP.
UINT ListingCodePage();
// As GetFileAttributesA.
DWORD PathAttributes(LPCSTR path);
