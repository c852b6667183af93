// What a running command locks, in one table: the main dialog's buttons that start a command or
// end the program. The command lock, the template's rule on push buttons and both test tiers'
// "locked" derive from it.
#pragma once

#include <windows.h>

#include "res/resource.h"

// In template order, which is the order the lock disables and enables them in. They are all of
// IDD_CERTSETUP_DIALOG's push buttons.
inline constexpr int kCommandButtons[] = {IDC_START, IDC_BASE64, IDCANCEL};

// Enables or disables each item of the table that the dialog has, in the table's order. An item
// that the template lacks cannot be clicked, so there is nothing of it to hold; the template test
// names the mismatch.
inline void EnableCommandItems(HWND dialog, BOOL enable) {
    for (int id : kCommandButtons)
        if (HWND item = ::GetDlgItem(dialog, id)) ::EnableWindow(item, enable);
}

// Whether every item of the table that the dialog has is enabled (true) or every one disabled
// (false), as the lock leaves them; a window of this process or of another.
inline bool CommandItemsAre(HWND dialog, bool enabled) {
    for (int id : kCommandButtons) {
        HWND item = ::GetDlgItem(dialog, id);
        if (item && (::IsWindowEnabled(item) != FALSE) != enabled) return false;
    }
    return true;
}
