// Takes the place of the system's icon drawing in the test build, and passes it on.
#include "tests/unit/DrawnIcons.h"

#include "platform/DrawIcon.h"

namespace {
std::vector<DrawnIcon> g_drawn;
}  // namespace

namespace drawn_icons {

void Reset() { g_drawn.clear(); }
const std::vector<DrawnIcon>& Drawn() { return g_drawn; }

}  // namespace drawn_icons

BOOL AfxDrawIcon(HDC hDC, int x, int y, HICON hIcon) {
    DrawnIcon drawn{hIcon, {x, y}, {}};
    ::GetClientRect(::WindowFromDC(hDC), &drawn.client);
    g_drawn.push_back(drawn);
    return ::DrawIcon(hDC, x, y, hIcon);
}
