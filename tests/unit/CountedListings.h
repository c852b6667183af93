// Test stand-in for the placeholder search's listing calls: the system's calls, with a tally of the
// listings that are open, and entries shown as the system would show what a test cannot make.
#pragma once

#include <windows.h>

#include <string>

namespace counted_listings {

// Forgets the listings that earlier tests left open, and every entry shown otherwise.
void Reset();
// Listings opened and not yet closed.
int Open();
// From now on an entry named name is listed as shownName with these attributes, wherever it
// lies: a link, or a name that the code page holds only with a best-fit character.
void ShowAs(const std::string& name, const std::string& shownName, DWORD attributes);

}  // namespace counted_listings
