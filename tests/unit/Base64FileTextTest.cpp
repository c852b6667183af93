// Base64FileText, the reading step of "Base64表示": whatever sizes the reads deliver, the text is the
// standard one; a failure leaves none and is told with the file's name.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "app/CertSetupDlg.h"
#include "base64/Base64Encode.h"
#include "base64/Base64FileText.h"
#include "base64/InputFile.h"
#include "base64/ShowBase64Dlg.h"
#include "tests/unit/Base64Text.h"
#include "tests/unit/MessageBoxRecorder.h"
#include "tests/unit/ScriptedReads.h"
#include "tests/unit/TempFile.h"

namespace {

// Every byte value, NUL included, in an order that does not repeat within a chunk.
std::string SampleBytes(size_t count) {
    std::string bytes(count, '\0');
    std::uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat soon, the lowest byte after 256 steps, so each
        // byte is taken from bits 16 to 23.
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

// The picked file as a real one with these bytes, read through the scripted calls, which start each
// test as the system's.
class Base64FileText : public testing::Test {
protected:
    void SetUp() override { scripted_reads::Reset(); }
    void TearDown() override { scripted_reads::Reset(); }

    Base64ReadResult Read(const std::string& bytes) {
        const TempFile temp(bytes);
        CInputFile file(temp.Path());
        EXPECT_TRUE(file.IsOpen());
        return ReadBase64Text(file, m_encoder, m_result, kMaxBase64ShownBytes);
    }
    std::string Text() const { return std::string(m_result.m_strText); }
    static const std::vector<scripted_reads::Request>& Requests() { return scripted_reads::Requests(); }

    CCertSetupDlg m_encoder;
    CShowBase64Dlg m_result;
};

}  // namespace

TEST_F(Base64FileText, EveryChunkingOfTheReadsGivesTheStandardText) {
    const std::vector<DWORD> chunkings[] = {{255}, {1}, {2}, {4}, {128}, {254}, {100, 7, 254, 1, 2}};
    for (size_t size : {1, 2, 3, 254, 255, 256, 510, 1000, 4099}) {
        const std::string bytes = SampleBytes(size);
        const TempFile temp(bytes);
        for (const std::vector<DWORD>& deliveries : chunkings) {
            SCOPED_TRACE(testing::Message() << size << " bytes delivered at most " << deliveries[0] << ", ...");
            scripted_reads::Reset();
            scripted_reads::DeliverAtMost(deliveries);
            CInputFile file(temp.Path());
            CShowBase64Dlg result;
            ASSERT_EQ(Base64Read::Complete, ReadBase64Text(file, m_encoder, result, kMaxBase64ShownBytes).status);
            EXPECT_EQ(Encode(bytes), std::string(result.m_strText));
            for (const scripted_reads::Request& request : Requests()) {
                // Carried bytes and the read together never exceed one chunk of 255.
                EXPECT_LT(request.carried, 3u);
                EXPECT_LE(request.carried + request.count, 255u);
                EXPECT_GT(request.count, 0u);
            }
        }
    }
}

TEST_F(Base64FileText, FullReadsAskForChunksOf255AndTheRest) {
    const std::string bytes = SampleBytes(2 * 255 + 1);
    ASSERT_EQ(Base64Read::Complete, Read(bytes).status);
    // 511 bytes are 255 + 255 + 1. Once the size is reached there is no further read to look for
    // the end, so three requests and not four.
    ASSERT_EQ(3u, Requests().size());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(0u, Requests()[i].carried) << i;
        EXPECT_EQ(i < 2 ? 255u : 1u, Requests()[i].count) << i;
    }
    EXPECT_EQ(Encode(bytes), Text());
}

TEST_F(Base64FileText, AnEmptyFileIsNotReadAndGivesNoText) {
    EXPECT_EQ(Base64Read::Complete, Read("").status);
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ("", Text());
}

TEST_F(Base64FileText, FailuresAndFilesTooLargeGiveNoText) {
    struct Case {
        const char* name;
        void (*arrange)();
        Base64ReadResult expected;
        size_t reads;
        DWORD maxBytes = kMaxBase64ShownBytes;
    };
    const Case cases[] = {
        {"first read fails",
         [] { scripted_reads::FailAfter(0, ERROR_LOCK_VIOLATION); },
         {Base64Read::Failed, ERROR_LOCK_VIOLATION},
         1},
        {"read fails part-way, after short reads",
         [] {
             scripted_reads::DeliverAtMost({100});
             scripted_reads::FailAfter(3, ERROR_CRC);
         },
         {Base64Read::Failed, ERROR_CRC},
         4},
        {"the file ends before its size, cut short while it is read",
         [] { scripted_reads::SizeIs(1001); },
         {Base64Read::Failed, ERROR_HANDLE_EOF},
         5},
        {"the file ends before its size after short reads",
         [] {
             scripted_reads::DeliverAtMost({7});
             scripted_reads::SizeIs(1300);
         },
         {Base64Read::Failed, ERROR_HANDLE_EOF},
         144},
        {"size query fails",
         [] { scripted_reads::SizeIs(0, 0, ERROR_INVALID_HANDLE); },
         {Base64Read::Failed, ERROR_INVALID_HANDLE},
         0},
        {"4 GiB", [] { scripted_reads::SizeIs(0, 1); }, {Base64Read::TooLarge, 0}, 0},
        {"4 GiB less one byte: the low part looks like a failure",
         [] { scripted_reads::SizeIs(INVALID_FILE_SIZE); },
         {Base64Read::TooLarge, 0},
         0},
        // The guide promises files up to 64 KiB: the figure is stated, not derived from the limit.
        {"one byte more than 64 KiB", [] { scripted_reads::SizeIs(65537); }, {Base64Read::TooLarge, 0}, 0},
        {"one byte more than a string can hold the text of",
         [] { scripted_reads::SizeIs(kMaxBase64InputBytes + 1); },
         {Base64Read::TooLarge, 0},
         0,
         kMaxBase64InputBytes},
    };
    const TempFile temp(SampleBytes(1000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scripted_reads::Reset();
        c.arrange();
        CInputFile file(temp.Path());
        CShowBase64Dlg result;
        const Base64ReadResult outcome = ReadBase64Text(file, m_encoder, result, c.maxBytes);
        EXPECT_EQ(c.expected.status, outcome.status);
        EXPECT_EQ(c.expected.error, outcome.error);
        EXPECT_EQ(c.reads, Requests().size());
        EXPECT_EQ("", std::string(result.m_strText));
    }
}

TEST_F(Base64FileText, ATextTooLargeForMemoryRunsOutBeforeTheFirstRead) {
    scripted_reads::SizeIs(kMaxBase64InputBytes);
    const TempFile temp("");
    CInputFile file(temp.Path());
    EXPECT_THROW(ReadBase64Text(file, m_encoder, m_result, kMaxBase64InputBytes), std::bad_alloc);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(Base64FileText, ThePlatformsFileCallsGiveTheStandardText) {
    // 64 KiB, the largest file the guide promises to show.
    for (size_t size : {size_t{0}, size_t{1}, size_t{256}, size_t{65536}}) {
        const std::string bytes = SampleBytes(size);
        TempFile temp(bytes);
        CInputFile file(temp.Path());
        ASSERT_TRUE(file.IsOpen()) << size;
        CShowBase64Dlg result;
        ASSERT_EQ(Base64Read::Complete, ReadBase64Text(file, m_encoder, result, kMaxBase64ShownBytes).status) << size;
        EXPECT_EQ(Encode(bytes), std::string(result.m_strText)) << size;
    }
}

TEST_F(Base64FileText, TheFileIsOpenedWithoutSharingAndClosedWhenDone) {
    TempFile temp("abc");
    {
        CInputFile file(temp.Path());
        ASSERT_TRUE(file.IsOpen());
        EXPECT_FALSE(CInputFile(temp.Path()).IsOpen()) << "a second open while the first holds the file";
        // This open asks only to read and shares reading and writing, so a refusal can come only
        // from the first open's refusal to share.
        HANDLE other = ::CreateFileA(temp.Path(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
        EXPECT_EQ(INVALID_HANDLE_VALUE, other) << "another program could open the file meanwhile";
        if (other != INVALID_HANDLE_VALUE) ::CloseHandle(other);
        file.Close();
        // A second Close must be harmless, and the destructor still follows at the end of the
        // block.
        file.Close();
        EXPECT_TRUE(CInputFile(temp.Path()).IsOpen()) << "Close left the file open";
    }
    HANDLE held = ::CreateFileA(temp.Path(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_FALSE(CInputFile(temp.Path()).IsOpen()) << "opened a file another program holds";
    ::CloseHandle(held);
    EXPECT_FALSE(CInputFile("C:\\no such folder\\client.pfx").IsOpen());
}

TEST_F(Base64FileText, AFailureNoticeNamesTheFileAndForAFailedReadTheErrorNumber) {
    struct Case {
        Base64ReadResult failure;
        const char* expected;
    };
    const Case cases[] = {
        {{Base64Read::Failed, ERROR_LOCK_VIOLATION},
         "ファイルの読み込みに失敗しました。(33)\n\n(E:\\証明書\\表ソ.pfx) "},
        {{Base64Read::TooLarge, 0}, "ファイルが大きすぎるため、Base64表示できません。\n\n(E:\\証明書\\表ソ.pfx) "},
    };
    for (const Case& c : cases) {
        message_boxes::Reset();
        // In code page 932 the second byte of both characters equals a backslash, so code that
        // searches the path byte by byte would see a separator inside the name. The notice must
        // show the path whole.
        ReportBase64ReadFailure(c.failure, "E:\\証明書\\表ソ.pfx");  // 表 and ソ end in byte 0x5C
        ASSERT_EQ(1u, message_boxes::Shown().size());
        EXPECT_EQ(c.expected, message_boxes::Shown()[0].text);
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION), message_boxes::Shown()[0].style);
    }
}
