// Test stand-in for the framework's icon drawing: the system's call, with a record of each icon drawn
// and the client area of the window it was drawn in.
#pragma once

#include <windows.h>

#include <vector>

struct DrawnIcon {
    HICON icon;
    POINT origin;
    RECT client;  // of the window whose device context it was drawn on, when it was drawn
};

namespace drawn_icons {

// Forgets the icons drawn so far.
void Reset();
const std::vector<DrawnIcon>& Drawn();

}  // namespace drawn_icons
