// Takes the place of the system's listing calls in the test build, and passes them on.
#include "tests/unit/CountedListings.h"

#include <gtest/gtest.h>

#include <set>

#include "placement/DirectoryListing.h"

namespace {
std::set<HANDLE> g_open;
}  // namespace

namespace counted_listings {

void Reset() { g_open.clear(); }
int Open() { return static_cast<int>(g_open.size()); }

}  // namespace counted_listings

HANDLE OpenDirectoryListing(LPCSTR pattern, LPWIN32_FIND_DATAA entry) {
    const HANDLE listing = ::FindFirstFileA(pattern, entry);
    if (listing != INVALID_HANDLE_VALUE) g_open.insert(listing);
    return listing;
}

BOOL NextDirectoryEntry(HANDLE listing, LPWIN32_FIND_DATAA entry) { return ::FindNextFileA(listing, entry); }

BOOL CloseDirectoryListing(HANDLE listing) {
    if (g_open.erase(listing) == 0) ADD_FAILURE() << "closed a listing that was not open";
    return ::FindClose(listing);
}
