// Centring of dialogs whose template leaves the position to the program (0, 0 and no centring style).
#pragma once

#include <windows.h>

bool IsUnplacedTemplateHeader(const void* dialogTemplate);
bool IsUnplacedDialogTemplate(HINSTANCE module, UINT nIDTemplate);

// Top-left corner that centres a window of the given size over the reference, kept inside the work area.
POINT CenteredOrigin(SIZE window, const RECT& reference, const RECT& workArea);

// Centres over the owner, or on the screen's work area when there is no visible owner.
void CenterDialogWindow(HWND dialog);
