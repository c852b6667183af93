// The drives that the Start command searches: removable ones that report a size, in list order.
#pragma once

#include <functional>

// Hands each such root ("E:\") to search until one call returns true; true then, false when the
// list ran out first.
bool SearchRemovableDrives(const std::function<bool(const char* root)>& search);
