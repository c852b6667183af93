// Formatting and appending of the byte string, including double-byte characters whose trail byte is a backslash.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/String.h"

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

TEST(String, AppendsStringsAndTexts) {
    CString text;
    text += "abc";
    text += CString("表");
    text += "";
    CString copy = text;
    copy += copy;
    EXPECT_EQ("abc表", std::string(text));
    EXPECT_EQ("abc表abc表", std::string(copy));

    CString reserved;
    reserved.Preallocate(1000);
    reserved += "x";
    EXPECT_EQ("x", std::string(reserved));
}
