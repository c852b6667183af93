// Takes the place of the system's listing calls in the test build, and passes them on.
#include "tests/unit/CountedListings.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/DirectoryListing.h"

namespace {

struct ShownEntry {
    std::string name;
    DWORD attributes;
};

std::set<HANDLE> g_open;
std::map<std::string, ShownEntry> g_shownAs;
UINT g_codePage = CP_ACP;
std::map<std::string, DWORD> g_pathAttributes;

void Disguise(LPWIN32_FIND_DATAA entry) {
    const auto shown = g_shownAs.find(entry->cFileName);
    if (shown == g_shownAs.end()) return;
    ::lstrcpynA(entry->cFileName, shown->second.name.c_str(), sizeof entry->cFileName);
    entry->dwFileAttributes = shown->second.attributes;
}

}  // namespace

namespace counted_listings {

void Reset() {
    g_open.clear();
    g_shownAs.clear();
    g_codePage = CP_ACP;
    g_pathAttributes.clear();
}
int Open() { return static_cast<int>(g_open.size()); }
void ShowAs(const std::string& name, const std::string& shownName, DWORD attributes) {
    g_shownAs[name] = {shownName, attributes};
}
void ListInCodePage(UINT codePage) { g_codePage = codePage; }
void ShowPathAs(const std::string& path, DWORD attributes) { g_pathAttributes[path] = attributes; }

}  // namespace counted_listings

HANDLE OpenDirectoryListing(LPCSTR pattern, LPWIN32_FIND_DATAA entry) {
    const HANDLE listing = ::FindFirstFileA(pattern, entry);
    if (listing == INVALID_HANDLE_VALUE) return listing;
    g_open.insert(listing);
    Disguise(entry);
    return listing;
}

BOOL NextDirectoryEntry(HANDLE listing, LPWIN32_FIND_DATAA entry) {
    if (!::FindNextFileA(listing, entry)) return FALSE;
    Disguise(entry);
    return TRUE;
}

BOOL CloseDirectoryListing(HANDLE listing) {
    if (g_open.erase(listing) == 0) ADD_FAILURE() << "closed a listing that was not open";
    return ::FindClose(listing);
}

UINT ListingCodePage() { return g_codePage; }

DWORD PathAttributes(LPCSTR path) {
    const auto shown = g_pathAttributes.find(path);
    return shown == g_pathAttributes.end() ? ::GetFileAttributesA(path) : shown->second;
}
