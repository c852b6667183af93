// Formatting and appending of the byte string, including double-byte characters whose trail byte is a backslash.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "framework/String.h"

namespace {

// Double-byte characters with 0x5C trail bytes mixed with single ones, cut to the length.
std::string Sample(size_t length) {
    std::string text;
    while (text.size() < length) text += "表x\\ソ";
    text.resize(length);
    return text;
}

}  // namespace

TEST(String, FormatsTextAndNumbersInThePrintfManner) {
    const std::string path = "E:\\表\\ソフト\\CERTKEY.PFX";  // 表 and ソ end in byte 0x5C
    CString text;
    text.Format("失敗しました。(%d)\n\n(%s) ", 5, path.c_str());
    EXPECT_EQ("失敗しました。(5)\n\n(" + path + ") ", std::string(text));
    EXPECT_EQ(static_cast<int>(std::strlen(text)), text.GetLength());

    text.Format("%s", "");
    EXPECT_TRUE(text.IsEmpty()) << "a new format replaces the old text";
}

TEST(String, FormatSizesLongTextsExactly) {
    const std::string chunk(10000, 'A');
    CString text;
    text.Format("[%s|%d]", chunk.c_str(), -15);
    EXPECT_EQ("[" + chunk + "|-15]", std::string(text));
}

// A lone "%s" is copied without printf; every other format, even one that starts with "%s", goes through it.
TEST(String, FormatGivesWhatPrintfWould) {
    const std::string longText = Sample(5000);
    const char* volatile none = nullptr;  // a null that the compiler's format check cannot see
    const struct {
        const char* name;
        std::function<void(CString&)> format;
        std::string expected;
    } cases[] = {
        {"lone %s, empty text", [](CString& s) { s.Format("%s", ""); }, ""},
        {"lone %s, long text", [&](CString& s) { s.Format("%s", longText.c_str()); }, longText},
        {"lone %s, null text", [&](CString& s) { s.Format("%s", none); }, "(null)"},
        {"starts with %s", [](CString& s) { s.Format("%s!", "abc"); }, "abc!"},
        {"two %s", [](CString& s) { s.Format("%s%s", "abc", "def"); }, "abcdef"},
        {"a width", [](CString& s) { s.Format("%5s", "abc"); }, "  abc"},
        {"an escaped percent", [](CString& s) { s.Format("%%s"); }, "%s"},
        {"511 bytes, the most in one pass", [](CString& s) { s.Format("[%s]", Sample(509).c_str()); },
         "[" + Sample(509) + "]"},
        {"512 bytes, sized first", [](CString& s) { s.Format("[%s]", Sample(510).c_str()); }, "[" + Sample(510) + "]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CString text("an earlier text");
        c.format(text);
        EXPECT_EQ(c.expected, std::string(text));
        EXPECT_EQ(static_cast<int>(c.expected.size()), text.GetLength());
    }
}

// Every way of giving a string its text, on both sides of the room inside the object and of the
// formatter's buffer.
TEST(String, KeepsTextsOfEveryLengthWhicheverWayTheyCome) {
    using Route = std::function<CString(const std::string&)>;
    const std::string earlier = Sample(1000);
    const std::pair<const char*, Route> routes[] = {
        {"constructed", [](const std::string& t) { return CString(t.c_str()); }},
        {"formatted with a lone %s",
         [&](const std::string& t) {
             CString s(earlier.c_str());
             s.Format("%s", t.c_str());
             return s;
         }},
        {"formatted through printf",
         [&](const std::string& t) {
             CString s(earlier.c_str());
             s.Format("%s%s", t.c_str(), "");
             return s;
         }},
        {"appended as a text",
         [](const std::string& t) {
             CString s;
             s += t.c_str();
             return s;
         }},
        {"appended as a string",
         [](const std::string& t) {
             CString s;
             s += CString(t.c_str());
             return s;
         }},
        {"copied",
         [](const std::string& t) {
             const CString source(t.c_str());
             CString copy(source);
             return copy;
         }},
        {"copy-assigned",
         [&](const std::string& t) {
             const CString source(t.c_str());
             CString s(earlier.c_str());
             s = source;
             return s;
         }},
        {"moved",
         [](const std::string& t) {
             CString source(t.c_str());
             CString moved(std::move(source));
             source += "still usable";
             return moved;
         }},
        {"move-assigned",
         [&](const std::string& t) {
             CString source(t.c_str());
             CString s(earlier.c_str());
             s = std::move(source);
             return s;
         }},
    };
    for (const size_t length : {0, 1, 340, 510, 511, 512, 3000}) {
        const std::string text = Sample(length);
        for (const auto& route : routes) {
            SCOPED_TRACE(testing::Message() << route.first << ", " << length << " bytes");
            const CString result = route.second(text);
            EXPECT_EQ(text, std::string(result));
            EXPECT_EQ(static_cast<int>(length), result.GetLength());
        }
    }
}

TEST(String, AppendsAndFormatsItsOwnText) {
    // 255 doubled still fits inside the object, 256 doubled does not, 600 is on the heap already.
    for (const size_t length : {255, 256, 600}) {
        SCOPED_TRACE(testing::Message() << length << " bytes");
        const std::string text = Sample(length);
        CString doubled(text.c_str());
        doubled += doubled;
        EXPECT_EQ(text + text, std::string(doubled));
        CString tail(text.c_str());
        tail += static_cast<const char*>(tail) + 1;
        EXPECT_EQ(text + text.substr(1), std::string(tail));

        CString same(text.c_str());
        same.Format("%s", static_cast<const char*>(same));
        EXPECT_EQ(text, std::string(same));
        CString shifted(text.c_str());
        shifted.Format("%s", static_cast<const char*>(shifted) + 2);
        EXPECT_EQ(text.substr(2), std::string(shifted));
        CString wrapped(text.c_str());
        wrapped.Format("<%s><%s>", static_cast<const char*>(wrapped), static_cast<const char*>(wrapped));
        EXPECT_EQ("<" + text + "><" + text + ">", std::string(wrapped));
    }
}

TEST(String, AppendsStringsAndTexts) {
    CString text;
    text += "abc";
    text += CString("表");
    text += "";
    CString copy = text;
    copy += copy;
    EXPECT_EQ("abc表", std::string(text));
    EXPECT_EQ("abc表abc表", std::string(copy));

    // The room made once is the room used to the end: the text never moves while it grows into it.
    CString reserved;
    reserved.Preallocate(1000);
    const char* room = reserved;
    const std::string part = Sample(100);
    for (int i = 0; i < 10; ++i) reserved += part.c_str();
    EXPECT_EQ(1000, reserved.GetLength());
    EXPECT_EQ(room, static_cast<const char*>(reserved));
}
