// Test stand-in for the placeholder search's listing calls: the system's calls, with a tally of the
// listings that are open.
#pragma once

namespace counted_listings {

// Forgets the listings that earlier tests left open.
void Reset();
// Listings opened and not yet closed.
int Open();

}  // namespace counted_listings
