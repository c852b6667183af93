// Formatting goes through the system C runtime's printf, sized by the formatter rather than guessed.
#include "framework/String.h"

#include <cstdarg>
#include <cstdio>
#include <new>

CString::CString(const char* text) : m_text(text ? text : "") {}

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Most texts fit in this buffer and take a single pass.
    char text[512];
    va_list first;
    va_copy(first, args);
    const int length = ::_vsnprintf(text, sizeof text, format, first);
    va_end(first);
    if (length >= 0 && length < static_cast<int>(sizeof text)) {
        m_text.assign(text, static_cast<size_t>(length));
    } else {
        va_list sizing;
        va_copy(sizing, args);
        const int needed = ::_vscprintf(format, sizing);
        va_end(sizing);
        std::string longer(needed > 0 ? static_cast<size_t>(needed) : 0, '\0');
        if (needed > 0) ::_vsnprintf(&longer[0], longer.size() + 1, format, args);
        m_text.swap(longer);
    }
    va_end(args);
}

CString& CString::operator+=(const CString& text) {
    m_text += text.m_text;
    return *this;
}

CString& CString::operator+=(const char* text) {
    m_text += text;
    return *this;
}

void CString::Preallocate(int length) {
    // More than the string can ever hold is out of memory like any other failed allocation, not
    // the library's length_error, which the user would see as an unexpected error.
    if (length <= 0) return;
    if (static_cast<size_t>(length) > m_text.max_size()) throw std::bad_alloc();
    m_text.reserve(static_cast<size_t>(length));
}
