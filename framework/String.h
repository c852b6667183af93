// Byte string in the ANSI code page, formatted in the printf manner.
#pragma once

#include <cstdarg>

class CString {
public:
    CString() { m_inline[0] = '\0'; }
    CString(const char* text);
    CString(const CString& other);
    CString(CString&& other) noexcept;
    CString& operator=(const CString& other);
    CString& operator=(CString&& other) noexcept;
    ~CString();

    // Outside text (a path) must always be an argument, never the format.
    void Format(const char* format, ...) __attribute__((format(ms_printf, 2, 3)));

    CString& operator+=(const CString& text);
    CString& operator+=(const char* text);

    operator const char*() const { return m_data; }
    int GetLength() const { return m_length; }
    bool IsEmpty() const { return m_length == 0; }

    // Makes room for a text of the given length, so that appending up to it never reallocates.
    void Preallocate(int length);

private:
    // Short texts live in the object itself, so that a temporary string costs no heap allocation:
    // whatever Format writes in its single pass fits, a message naming a full path among them.
    static constexpr int kInlineLength = 511;

    bool IsInline() const { return m_data == m_inline; }
    void FormatList(const char* format, va_list args);
    void Assign(const char* text, int length);
    void Append(const char* text, int length);
    void Reserve(int length);
    void TakeFrom(CString& other) noexcept;

    char* m_data = m_inline;
    int m_length = 0;
    int m_capacity = kInlineLength;  // the longest text that fits without reallocating
    char m_inline[kInlineLength + 1];
};
