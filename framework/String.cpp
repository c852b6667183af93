// Formatting sizes the text with a first vsnprintf pass rather than guessing a length.
#include "String.h"

#include <cstdarg>
#include <cstdio>

CString::CString(const char* text) : m_text(text ? text : "") {}

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list sizing;
    va_copy(sizing, args);
    const int length = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    if (length < 0) {
        va_end(args);
        m_text.clear();
        return;
    }
    std::string text(static_cast<size_t>(length), '\0');
    std::vsnprintf(&text[0], text.size() + 1, format, args);
    va_end(args);
    m_text.swap(text);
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
    if (length > 0) m_text.reserve(static_cast<size_t>(length));
}
