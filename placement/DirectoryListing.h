// The placeholder search's calls that open, read and close a directory listing, and the code page
// of the names it gives; the program links the system's, the tests a stand-in that counts the
// listings left open and can disguise entries and their code page.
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
