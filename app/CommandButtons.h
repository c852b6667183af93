// The main dialog's buttons that start a command or end the program: the command lock disables
// exactly these, and they are all of IDD_CERTSETUP_DIALOG's push buttons.
#pragma once

#include <windows.h>

#include "res/resource.h"

// In template order, which is the order the lock disables and enables them in.
inline constexpr int kCommandButtons[] = {IDC_START, IDC_BASE64, IDCANCEL};
