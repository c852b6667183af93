// Failure messages as a Unix terminal or log reads them: the tests' texts are code page 932, which
// GoogleTest prints inside a string as escapes ("\x8FI\x97\xB9" for 終了) and elsewhere as raw bytes.
// Both become UTF-8 here, for display only; what the tests compare stays code page 932.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "tests/common/Widen.h"

namespace readable_failures {

// The text of bytes that are code page 932 throughout; false for any other bytes.
inline bool FromCp932(const std::string& bytes, std::wstring& wide) {
    wide.assign(bytes.size(), L'\0');
    const int length = ::MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                                             &wide[0], static_cast<int>(wide.size()));
    wide.resize(length > 0 ? length : 0);
    return length > 0;
}

// The length of the UTF-8 sequence at text[i], 0 when none starts there: what GoogleTest itself
// wrote in UTF-8, such as a wide string streamed into a message, stays as it is.
inline size_t Utf8SequenceAt(const std::string& text, size_t i) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead <= 0xDF ? 2 : 0;
    if (!length || i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    return length;
}

// A hex digit's value, or -1.
inline int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// What a named escape stands for; -1 for a letter that names none.
inline int Unescaped(char letter) {
    static const std::pair<char, char> kNamed[] = {{'\\', '\\'}, {'"', '"'},  {'\'', '\''}, {'?', '?'},
                                                   {'0', '\0'},  {'a', '\a'}, {'b', '\b'},  {'f', '\f'},
                                                   {'n', '\n'},  {'r', '\r'}, {'t', '\t'},  {'v', '\v'}};
    for (const auto& [name, value] : kNamed)
        if (name == letter) return value;
    return -1;
}

// The bytes of the string that GoogleTest printed from text[open], its opening quote, on; false when
// that is no such string. GoogleTest splits a string after a hex escape that a hex digit follows
// ("\x95" "A"), and the pieces are joined again here. end is then just past the last quote.
inline bool ReadPrintedString(const std::string& text, size_t open, std::string& bytes, size_t& end) {
    bool hexBefore = false;
    bool anyHex = false;
    for (size_t i = open + 1; i < text.size();) {
        const char c = text[i];
        if (c == '\n') return false;
        if (c == '"') {
            if (hexBefore && text.compare(i, 3, "\" \"") == 0 && i + 3 < text.size() && HexValue(text[i + 3]) >= 0) {
                i += 3;
                hexBefore = false;
                continue;
            }
            end = i + 1;
            return anyHex;
        }
        hexBefore = false;
        if (c != '\\') {
            bytes += c;
            ++i;
            continue;
        }
        if (i + 1 >= text.size()) return false;
        const char escaped = text[i + 1];
        i += 2;
        if (escaped != 'x') {
            const int value = Unescaped(escaped);
            if (value < 0) return false;
            bytes += static_cast<char>(value);
            continue;
        }
        int value = 0;
        size_t digits = 0;
        for (; i < text.size() && HexValue(text[i]) >= 0 && value <= 0xFF; ++i, ++digits)
            value = value * 16 + HexValue(text[i]);
        if (!digits || value > 0xFF) return false;
        bytes += static_cast<char>(value);
        hexBefore = anyHex = true;
    }
    return false;
}

// A printed string again, its text in UTF-8, when its bytes are code page 932 text that has more
// than ASCII in it: binary data keeps its escapes.
inline bool ReprintAsText(const std::string& bytes, std::string& printed) {
    std::wstring wide;
    if (!FromCp932(bytes, wide)) return false;
    bool beyondAscii = false;
    std::wstring quoted = L"\"";
    for (wchar_t c : wide) {
        if (c < 0x20 && c != L'\n' && c != L'\r' && c != L'\t') return false;
        beyondAscii = beyondAscii || c >= 0x80;
        if (c == L'\n') {
            quoted += L"\\n";
        } else if (c == L'\r') {
            quoted += L"\\r";
        } else if (c == L'\t') {
            quoted += L"\\t";
        } else {
            if (c == L'\\' || c == L'"') quoted += L'\\';
            quoted += c;
        }
    }
    printed = Narrow(quoted + L"\"", CP_UTF8);
    return beyondAscii;
}

}  // namespace readable_failures

// The message with its code-page-932 texts in UTF-8, whether raw or inside a printed string.
inline std::string ReadableFailure(const std::string& message) {
    using namespace readable_failures;
    std::string readable;
    for (size_t i = 0; i < message.size();) {
        std::string bytes;
        std::string printed;
        size_t end = 0;
        if (message[i] == '"' && ReadPrintedString(message, i, bytes, end) && ReprintAsText(bytes, printed)) {
            readable += printed;
            i = end;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(message[i]);
        size_t length = c < 0x80 ? 1 : Utf8SequenceAt(message, i);
        if (length) {
            readable.append(message, i, length);
            i += length;
            continue;
        }
        length = ::IsDBCSLeadByteEx(932, c) && i + 1 < message.size() ? 2 : 1;
        std::wstring wide;
        readable += FromCp932(message.substr(i, length), wide) ? Narrow(wide, CP_UTF8) : "?";
        i += length;
    }
    return readable;
}

// GoogleTest's own printer, given each failure with its message made readable.
class ReadableFailurePrinter : public testing::TestEventListener {
public:
    explicit ReadableFailurePrinter(testing::TestEventListener* printer) : m_printer(printer) {}

    // Puts itself in the place of the default printer.
    static void Install() {
        testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
        listeners.Append(new ReadableFailurePrinter(listeners.Release(listeners.default_result_printer())));
    }

    void OnTestPartResult(const testing::TestPartResult& result) override {
        const std::string message = ReadableFailure(result.message());
        m_printer->OnTestPartResult(
            testing::TestPartResult(result.type(), result.file_name(), result.line_number(), message.c_str()));
    }

    void OnTestProgramStart(const testing::UnitTest& test) override { m_printer->OnTestProgramStart(test); }
    void OnTestIterationStart(const testing::UnitTest& test, int i) override {
        m_printer->OnTestIterationStart(test, i);
    }
    void OnEnvironmentsSetUpStart(const testing::UnitTest& test) override { m_printer->OnEnvironmentsSetUpStart(test); }
    void OnEnvironmentsSetUpEnd(const testing::UnitTest& test) override { m_printer->OnEnvironmentsSetUpEnd(test); }
    void OnTestSuiteStart(const testing::TestSuite& suite) override { m_printer->OnTestSuiteStart(suite); }
    void OnTestCaseStart(const testing::TestCase& suite) override { m_printer->OnTestCaseStart(suite); }
    void OnTestStart(const testing::TestInfo& test) override { m_printer->OnTestStart(test); }
    void OnTestDisabled(const testing::TestInfo& test) override { m_printer->OnTestDisabled(test); }
    void OnTestEnd(const testing::TestInfo& test) override { m_printer->OnTestEnd(test); }
    void OnTestSuiteEnd(const testing::TestSuite& suite) override { m_printer->OnTestSuiteEnd(suite); }
    void OnTestCaseEnd(const testing::TestCase& suite) override { m_printer->OnTestCaseEnd(suite); }
    void OnEnvironmentsTearDownStart(const testing::UnitTest& test) override {
        m_printer->OnEnvironmentsTearDownStart(test);
    }
    void OnEnvironmentsTearDownEnd(const testing::UnitTest& test) override {
        m_printer->OnEnvironmentsTearDownEnd(test);
    }
    void OnTestIterationEnd(const testing::UnitTest& test, int i) override { m_printer->OnTestIterationEnd(test, i); }
    void OnTestProgramEnd(const testing::UnitTest& test) override { m_printer->OnTestProgramEnd(test); }

private:
    std::unique_ptr<testing::TestEventListener> m_printer;
};
