// The system's listing calls, kept apart so that tests can link counted ones in their place.
#include "platform/DirectoryListing.h"

HANDLE OpenDirectoryListing(LPCSTR pattern, LPWIN32_FIND_DATAA entry) { return ::FindFirstFileA(pattern, entry); }

BOOL NextDirectoryEntry(HANDLE listing, LPWIN32_FIND_DATAA entry) { return ::FindNextFileA(listing, entry); }

BOOL CloseDirectoryListing(HANDLE listing) { return ::FindClose(listing); }

UINT ListingCodePage() { return CP_ACP; }

DWORD PathAttributes(LPCSTR path) { return ::GetFileAttributesA(path); }
