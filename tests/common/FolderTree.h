// Clearing out a test's folder, long paths and read-only entries included.
#pragma once

#include <windows.h>

#include <string>

// Deletes everything below the folder, given without a trailing backslash; the folder and links stay.
inline void EmptyFolderTree(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    HANDLE listing = ::FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = entry.cFileName;
        // A link stays, and so does what it leads to: Wine deletes a Unix link's target in its place.
        if (name == L"." || name == L".." || (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        const std::wstring path = folder + L"\\" + name;
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            EmptyFolderTree(path);
            ::RemoveDirectoryW(path.c_str());
        } else {
            ::DeleteFileW(path.c_str());
        }
    } while (::FindNextFileW(listing, &entry));
    ::FindClose(listing);
}
