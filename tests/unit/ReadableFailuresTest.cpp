// Failure messages in UTF-8: GoogleTest's own printing of code-page-932 texts, made readable again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/ReadableFailures.h"

TEST(ReadableFailures, TextsOfCodePage932ReadAsTextAndAnythingElseStaysAsItWas) {
    struct Case {
        const char* name;
        std::string message;
        std::string readable;
    };
    const std::string binary("ab\0\x01\xFF", 5);
    const Case cases[] = {
        {"a printed string", testing::PrintToString(std::string("終了")), u8"\"終了\""},
        // 表 ends in 0x5C, the byte of a backslash.
        {"a trail byte like a backslash", testing::PrintToString(std::string("表 1.2")), u8"\"表 1.2\""},
        {"split before a hex digit", testing::PrintToString(std::string("終了A")), u8"\"終了A\""},
        {"escapes kept", testing::PrintToString(std::string("完了\n\n(E:\\\"x\") ")),
         u8"\"完了\\n\\n(E:\\\\\\\"x\\\") \""},
        {"strings in a container", testing::PrintToString(std::vector<std::string>{"開始", "ok"}),
         u8"{ \"開始\", \"ok\" }"},
        {"raw bytes of a streamed text", "missing control for 開始", u8"missing control for 開始"},
        {"UTF-8 of a streamed wide string", u8"path C:\\証明書", u8"path C:\\証明書"},
        {"binary data", testing::PrintToString(binary), testing::PrintToString(binary)},
        {"ASCII", "Which is: \"abc\"\n", "Which is: \"abc\"\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.readable, ReadableFailure(c.message)) << c.name;
}
