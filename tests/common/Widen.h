// Text of a code page as UTF-16, for the wide calls that tests lay out files and start programs with.
#pragma once

#include <windows.h>

#include <string>

inline std::wstring Widen(const std::string& text, UINT codePage) {
    std::wstring wide(text.size(), L'\0');
    wide.resize(::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &wide[0],
                                      static_cast<int>(wide.size())));
    return wide;
}
