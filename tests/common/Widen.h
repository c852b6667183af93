// Text of a code page as UTF-16, for the wide calls that tests lay out files and start programs with,
// and back, for what those calls and the resources give.
#pragma once

#include <windows.h>

#include <string>

inline std::wstring Widen(const std::string& text, UINT codePage) {
    std::wstring wide(text.size(), L'\0');
    wide.resize(::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &wide[0],
                                      static_cast<int>(wide.size())));
    return wide;
}

// A UTF-16 unit takes at most three bytes in any code page, UTF-8 included, and a pair of them four.
inline std::string Narrow(const std::wstring& wide, UINT codePage) {
    std::string text(wide.size() * 3, '\0');
    text.resize(::WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), &text[0],
                                      static_cast<int>(text.size()), nullptr, nullptr));
    return text;
}
