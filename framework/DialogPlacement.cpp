// Neither Windows nor Wine centres a dialog whose template sits at 0, 0 without a centring style; the
// framework promises to, over the owner or else the work area.
#include "framework/DialogPlacement.h"

#include <algorithm>
#include <cstring>

namespace {

struct TemplatePlacement {
    DWORD style;
    short x;
    short y;
};

TemplatePlacement ReadPlacement(const void* dialogTemplate) {
    const auto* bytes = static_cast<const BYTE*>(dialogTemplate);
    WORD version = 0;
    WORD signature = 0;
    std::memcpy(&version, bytes, sizeof version);
    std::memcpy(&signature, bytes + 2, sizeof signature);
    TemplatePlacement placement{};
    if (version == 1 && signature == 0xFFFF) {
        // Extended form: version, signature, help id, extended style, style, item count, x, y.
        std::memcpy(&placement.style, bytes + 12, sizeof placement.style);
        std::memcpy(&placement.x, bytes + 18, sizeof placement.x);
        std::memcpy(&placement.y, bytes + 20, sizeof placement.y);
    } else {
        // Plain form: style, extended style, item count, x, y.
        std::memcpy(&placement.style, bytes, sizeof placement.style);
        std::memcpy(&placement.x, bytes + 10, sizeof placement.x);
        std::memcpy(&placement.y, bytes + 12, sizeof placement.y);
    }
    return placement;
}

}  // namespace

bool IsUnplacedTemplateHeader(const void* dialogTemplate) {
    const TemplatePlacement placement = ReadPlacement(dialogTemplate);
    return placement.x == 0 && placement.y == 0 && !(placement.style & (DS_CENTER | DS_CENTERMOUSE | WS_CHILD));
}

bool IsUnplacedDialogTemplate(HINSTANCE module, UINT nIDTemplate) {
    HRSRC resource = ::FindResourceA(module, MAKEINTRESOURCEA(nIDTemplate), RT_DIALOG);
    HGLOBAL loaded = resource ? ::LoadResource(module, resource) : nullptr;
    const void* dialogTemplate = loaded ? ::LockResource(loaded) : nullptr;
    return dialogTemplate && IsUnplacedTemplateHeader(dialogTemplate);
}

POINT CenteredOrigin(SIZE window, const RECT& reference, const RECT& workArea) {
    LONG x = reference.left + (reference.right - reference.left - window.cx) / 2;
    LONG y = reference.top + (reference.bottom - reference.top - window.cy) / 2;
    // The right and bottom edges are pulled in first, so a window larger than the area keeps its
    // caption on screen.
    x = std::max(std::min(x, workArea.right - window.cx), workArea.left);
    y = std::max(std::min(y, workArea.bottom - window.cy), workArea.top);
    return POINT{x, y};
}

void CenterDialogWindow(HWND dialog) {
    HWND owner = ::GetWindow(dialog, GW_OWNER);
    const bool overOwner = owner && ::IsWindowVisible(owner) && !::IsIconic(owner);

    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoA(::MonitorFromWindow(overOwner ? owner : dialog, MONITOR_DEFAULTTOPRIMARY), &monitor);

    RECT reference = monitor.rcWork;
    if (overOwner) ::GetWindowRect(owner, &reference);
    RECT window;
    ::GetWindowRect(dialog, &window);
    const POINT origin =
        CenteredOrigin(SIZE{window.right - window.left, window.bottom - window.top}, reference, monitor.rcWork);
    ::SetWindowPos(dialog, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
