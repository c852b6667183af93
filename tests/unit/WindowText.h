// A window's text as this program's own code page gives it, for windows of the test's own thread.
#pragma once

#include <windows.h>

#include <string>

inline std::string WindowText(HWND window) {
    std::string text(static_cast<size_t>(::GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<size_t>(::GetWindowTextA(window, &text[0], static_cast<int>(text.size()))));
    return text;
}
