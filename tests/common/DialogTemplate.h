// A dialog template read back from a module as the dialog manager reads it, so that tests derive
// what a dialog must show from the resource itself. Texts are code page 932.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/common/Widen.h"

struct DialogItem {
    DWORD helpId, exStyle, style;
    short x, y, cx, cy;
    DWORD id;
    // A predefined class as its ordinal: "#128" is a button; a title given by ordinal, such as the
    // icon of an icon control, as "#n" too.
    std::string className, text;
    WORD extraCount;

    auto Tie() const { return std::tie(helpId, exStyle, style, x, y, cx, cy, id, className, text, extraCount); }
    bool operator==(const DialogItem& other) const { return Tie() == other.Tie(); }
};

struct DialogTemplate {
    WORD version, signature;
    DWORD helpId, exStyle, style;
    short x, y, cx, cy;
    std::string menu, windowClass, caption;
    WORD pointSize, weight;
    BYTE italic, charset;
    std::string typeface;
    std::vector<DialogItem> items;

    auto Tie() const {
        return std::tie(version, signature, helpId, exStyle, style, x, y, cx, cy, menu, windowClass, caption, pointSize,
                        weight, italic, charset, typeface, items);
    }
    bool operator==(const DialogTemplate& other) const { return Tie() == other.Tie(); }
};

inline void PrintTo(const DialogItem& i, std::ostream* os) {
    *os << "{id " << i.id << ", " << i.className << ", \"" << i.text << "\", style 0x" << std::hex << i.style
        << std::dec << ", " << i.x << "," << i.y << " " << i.cx << "x" << i.cy << ", ex 0x" << std::hex << i.exStyle
        << ", help " << i.helpId << std::dec << ", extra " << i.extraCount << "}";
}

inline void PrintTo(const DialogTemplate& t, std::ostream* os) {
    *os << "style 0x" << std::hex << t.style << " ex 0x" << t.exStyle << std::dec << " at " << t.x << "," << t.y << " "
        << t.cx << "x" << t.cy << " font " << t.pointSize << " " << t.typeface << " " << t.weight << "/"
        << int(t.italic) << "/" << int(t.charset) << " menu '" << t.menu << "' class '" << t.windowClass << "' \""
        << t.caption << "\"";
    for (const DialogItem& item : t.items) PrintTo(item, os);
}

// Reads the extended template (DLGTEMPLATEEX) field by field.
class DialogTemplateReader {
public:
    explicit DialogTemplateReader(const BYTE* bytes) : m_bytes(bytes) {}

    template <class T>
    T Take() {
        T value;
        std::memcpy(&value, m_bytes + m_offset, sizeof value);
        m_offset += sizeof value;
        return value;
    }
    // A name or an ordinal: ordinals come back as "#n", strings in code page 932.
    std::string NameOrOrdinal() {
        WORD first;
        std::memcpy(&first, m_bytes + m_offset, sizeof first);
        if (first == 0xFFFF) {
            Take<WORD>();
            return "#" + std::to_string(Take<WORD>());
        }
        return Text();
    }
    std::string Text() {
        std::wstring wide;
        for (WORD c = Take<WORD>(); c; c = Take<WORD>()) wide += static_cast<wchar_t>(c);
        return Narrow(wide, 932);
    }
    void AlignToDword() { m_offset = (m_offset + 3) & ~size_t{3}; }

private:
    const BYTE* m_bytes;
    size_t m_offset = 0;
};

inline DialogTemplate ReadDialogTemplate(const BYTE* bytes) {
    DialogTemplateReader r(bytes);
    DialogTemplate t{};
    t.version = r.Take<WORD>();
    t.signature = r.Take<WORD>();
    t.helpId = r.Take<DWORD>();
    t.exStyle = r.Take<DWORD>();
    t.style = r.Take<DWORD>();
    const WORD count = r.Take<WORD>();
    t.x = r.Take<short>();
    t.y = r.Take<short>();
    t.cx = r.Take<short>();
    t.cy = r.Take<short>();
    t.menu = r.NameOrOrdinal();
    t.windowClass = r.NameOrOrdinal();
    t.caption = r.Text();
    t.pointSize = r.Take<WORD>();
    t.weight = r.Take<WORD>();
    t.italic = r.Take<BYTE>();
    t.charset = r.Take<BYTE>();
    t.typeface = r.Text();
    for (WORD i = 0; i < count; ++i) {
        r.AlignToDword();
        DialogItem item{};
        item.helpId = r.Take<DWORD>();
        item.exStyle = r.Take<DWORD>();
        item.style = r.Take<DWORD>();
        item.x = r.Take<short>();
        item.y = r.Take<short>();
        item.cx = r.Take<short>();
        item.cy = r.Take<short>();
        item.id = r.Take<DWORD>();
        item.className = r.NameOrOrdinal();
        item.text = r.NameOrOrdinal();
        item.extraCount = r.Take<WORD>();
        t.items.push_back(item);
    }
    return t;
}

// The module's Japanese template of that number; a failure, and an empty template, when it has none.
inline DialogTemplate ReadDialogTemplate(HMODULE module, UINT id) {
    HRSRC resource =
        ::FindResourceExA(module, RT_DIALOG, MAKEINTRESOURCEA(id), MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT));
    const void* bytes = resource ? ::LockResource(::LoadResource(module, resource)) : nullptr;
    if (!bytes) {
        ADD_FAILURE() << "no Japanese dialog " << id;
        return {};
    }
    return ReadDialogTemplate(static_cast<const BYTE*>(bytes));
}

// The class that the dialog manager creates for a predefined ordinal, as GetClassName gives it.
inline std::string ClassOfItem(const DialogItem& item) {
    static const char* const kPredefined[] = {"Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"};
    for (WORD ordinal = 0x80; ordinal <= 0x85; ++ordinal)
        if (item.className == "#" + std::to_string(ordinal)) return kPredefined[ordinal - 0x80];
    return item.className;
}

// Class names are compared as the system compares them, without regard to case.
inline bool IsButton(const DialogItem& item) { return ::lstrcmpiA(ClassOfItem(item).c_str(), "Button") == 0; }

inline bool IsPushButton(const DialogItem& item) {
    const DWORD type = item.style & BS_TYPEMASK;
    return IsButton(item) && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

inline bool IsGroupBox(const DialogItem& item) { return IsButton(item) && (item.style & BS_TYPEMASK) == BS_GROUPBOX; }

// The controls that Tab visits, in the order it visits them: the tab stops in template order.
inline std::vector<DWORD> TabStops(const DialogTemplate& t) {
    std::vector<DWORD> ids;
    for (const DialogItem& item : t.items)
        if (item.style & WS_TABSTOP) ids.push_back(item.id);
    return ids;
}
