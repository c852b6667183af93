// Test stand-in for the placeholder search's listing calls: the system's calls, with a tally of the
// listings that are open, and entries and paths shown as the system would show what a test cannot
// make, in the code page of another Windows if need be.
#pragma once

#include <windows.h>

#include <string>

namespace counted_listings {

// Forgets the listings that earlier tests left open, every entry and path shown otherwise, and the
// code page.
void Reset();
// Listings opened and not yet closed.
int Open();
// From now on an entry named name is listed as shownName with these attributes, wherever it
// lies: a link, or a name that the code page holds only with a best-fit character.
void ShowAs(const std::string& name, const std::string& shownName, DWORD attributes);
// From now on the listed names are read in this code page, as a Windows of another language would
// give them; the program's own is 932 whatever the locale.
void ListInCodePage(UINT codePage);
// From now on the look at path before a copy finds these attributes: a link made while the user
// was being asked.
void ShowPathAs(const std::string& path, DWORD attributes);

}  // namespace counted_listings
