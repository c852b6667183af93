// Byte string in the ANSI code page, formatted in the printf manner.
#pragma once

#include <string>

class CString {
public:
    CString() = default;
    CString(const char* text);

    // Outside text (a path) must always be an argument, never the format.
    void Format(const char* format, ...) __attribute__((format(ms_printf, 2, 3)));

    CString& operator+=(const CString& text);
    CString& operator+=(const char* text);

    operator const char*() const { return m_text.c_str(); }
    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }

    // Makes room for a text of the given length, so that appending up to it never reallocates.
    void Preallocate(int length);

private:
    std::string m_text;
};
