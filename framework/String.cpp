// Short texts live inside the object; formatting goes through the system C runtime's printf, sized by
// the formatter rather than guessed, except for a lone "%s", which is a copy.
#include "framework/String.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

namespace {

int LengthOf(const char* text) {
    const size_t length = std::strlen(text);
    if (length > INT_MAX) throw std::bad_alloc();
    return static_cast<int>(length);
}

// The text of a lone "%s", for a copy without printf; null otherwise, and for a null text, which
// printf writes as "(null)".
const char* LoneText(const char* format, va_list args) {
    if (format[0] != '%' || format[1] != 's' || format[2] != '\0') return nullptr;
    va_list peek;
    va_copy(peek, args);
    const char* text = va_arg(peek, const char*);
    va_end(peek);
    return text;
}

}  // namespace

CString::CString(const char* text) : CString() {
    if (text) Assign(text, LengthOf(text));
}

CString::CString(const CString& other) : CString() { Assign(other.m_data, other.m_length); }

CString::CString(CString&& other) noexcept : CString() { TakeFrom(other); }

CString& CString::operator=(const CString& other) {
    Assign(other.m_data, other.m_length);
    return *this;
}

CString& CString::operator=(CString&& other) noexcept {
    if (this == &other) return *this;
    if (!IsInline()) delete[] m_data;
    m_data = m_inline;
    m_capacity = kInlineLength;
    TakeFrom(other);
    return *this;
}

CString::~CString() {
    if (!IsInline()) delete[] m_data;
}

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    if (const char* text = LoneText(format, args)) {
        Assign(text, LengthOf(text));
    } else {
        FormatList(format, args);
    }
    va_end(args);
}

void CString::FormatList(const char* format, va_list args) {
    // Most texts fit in this buffer and take a single pass; then they fit inside the object too.
    char text[kInlineLength + 1];
    va_list first;
    va_copy(first, args);
    const int length = ::_vsnprintf(text, sizeof text, format, first);
    va_end(first);
    if (length >= 0 && length < static_cast<int>(sizeof text)) {
        Assign(text, length);
        return;
    }
    va_list sizing;
    va_copy(sizing, args);
    const int needed = ::_vscprintf(format, sizing);
    va_end(sizing);
    // Built apart, since an argument may be this string's own text.
    CString longer;
    if (needed > 0) {
        longer.Reserve(needed);
        ::_vsnprintf(longer.m_data, static_cast<size_t>(needed) + 1, format, args);
        longer.m_length = needed;
    }
    *this = std::move(longer);
}

CString& CString::operator+=(const CString& text) {
    Append(text.m_data, text.m_length);
    return *this;
}

CString& CString::operator+=(const char* text) {
    Append(text, LengthOf(text));
    return *this;
}

void CString::Preallocate(int length) {
    // More than memory can give fails in new like any other allocation, with std::bad_alloc, which
    // the user is told is a lack of memory.
    if (length > 0) Reserve(length);
}

void CString::Assign(const char* text, int length) {
    // A text longer than the room cannot lie inside the old one, which is not kept. The new room is
    // made apart, so that running out of memory leaves the string as it was.
    if (length > m_capacity) {
        CString larger;
        larger.Reserve(length);
        *this = std::move(larger);
    }
    std::memmove(m_data, text, static_cast<size_t>(length));
    m_length = length;
    m_data[m_length] = '\0';
}

void CString::Append(const char* text, int length) {
    if (length > m_capacity - m_length) {
        if (length > INT_MAX - m_length) throw std::bad_alloc();
        // Doubling keeps a run of appends linear. The text may lie inside this string, so the old
        // room goes only once both are copied.
        CString larger;
        larger.Reserve(std::max(m_length + length, m_capacity > INT_MAX / 2 ? INT_MAX : 2 * m_capacity));
        larger.Append(m_data, m_length);
        larger.Append(text, length);
        *this = std::move(larger);
        return;
    }
    std::memcpy(m_data + m_length, text, static_cast<size_t>(length));
    m_length += length;
    m_data[m_length] = '\0';
}

void CString::Reserve(int length) {
    if (length <= m_capacity) return;
    char* larger = new char[static_cast<size_t>(length) + 1];
    std::memcpy(larger, m_data, static_cast<size_t>(m_length) + 1);
    if (!IsInline()) delete[] m_data;
    m_data = larger;
    m_capacity = length;
}

void CString::TakeFrom(CString& other) noexcept {
    if (other.IsInline()) {
        std::memcpy(m_inline, other.m_inline, static_cast<size_t>(other.m_length) + 1);
    } else {
        m_data = other.m_data;
        m_capacity = other.m_capacity;
        other.m_data = other.m_inline;
        other.m_capacity = kInlineLength;
    }
    m_length = other.m_length;
    other.m_length = 0;
    other.m_inline[0] = '\0';
}
