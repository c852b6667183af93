// Base64FileText, the reading step of "Base64表示": whatever sizes the reads deliver, the text is the
// standard one; a failure leaves none and is told with the file's name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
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
#include "tests/unit/TempFile.h"

namespace {

// Every byte value, NUL included, in an order that does not repeat within a chunk.
std::string SampleBytes(size_t count) {
    std::string bytes(count, '\0');
    std::uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

struct ReadRequest {
    size_t carried;  // bytes already in the buffer in front of where this read writes
    DWORD count;
};

// A file whose reads deliver at most the next of the given counts, round and round, and that can
// fail its size query or one of its reads.
class CScriptedFile : public CFileReader {
public:
    CScriptedFile(std::string bytes, std::vector<DWORD> deliveries)
        : m_bytes(std::move(bytes)),
          m_deliveries(std::move(deliveries)),
          m_sizeLow(static_cast<DWORD>(m_bytes.size())) {}

    DWORD GetFileSize(LPDWORD lpFileSizeHigh) override {
        *lpFileSizeHigh = m_sizeHigh;
        ::SetLastError(m_sizeError);
        return m_sizeError ? INVALID_FILE_SIZE : m_sizeLow;
    }

    BOOL ReadFile(LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead) override {
        auto* buffer = static_cast<char*>(lpBuffer);
        if (!m_firstBuffer) m_firstBuffer = buffer;
        m_requests.push_back({static_cast<size_t>(buffer - m_firstBuffer), nNumberOfBytesToRead});
        if (m_requests.size() - 1 == m_failingRead) {
            ::SetLastError(m_readError);
            return FALSE;
        }
        const size_t delivery = m_deliveries[(m_requests.size() - 1) % m_deliveries.size()];
        const size_t count = std::min({size_t{nNumberOfBytesToRead}, delivery, m_bytes.size() - m_offset});
        std::memcpy(buffer, m_bytes.data() + m_offset, count);
        m_offset += count;
        *lpNumberOfBytesRead = static_cast<DWORD>(count);
        return TRUE;
    }

    std::string m_bytes;
    std::vector<DWORD> m_deliveries;
    DWORD m_sizeLow;
    DWORD m_sizeHigh = 0;
    DWORD m_sizeError = NO_ERROR;
    size_t m_failingRead = SIZE_MAX;
    DWORD m_readError = 0;
    std::vector<ReadRequest> m_requests;

private:
    const char* m_firstBuffer = nullptr;
    size_t m_offset = 0;
};

class Base64FileText : public testing::Test {
protected:
    Base64ReadResult Read(CFileReader& file) { return ReadBase64Text(file, m_encoder, m_result); }
    std::string Text() const { return std::string(m_result.m_strText); }

    CCertSetupDlg m_encoder;
    CShowBase64Dlg m_result;
};

}  // namespace

TEST_F(Base64FileText, EveryChunkingOfTheReadsGivesTheStandardText) {
    const std::vector<DWORD> chunkings[] = {{255}, {1}, {2}, {4}, {128}, {254}, {100, 7, 254, 1, 2}};
    for (size_t size : {1, 2, 3, 254, 255, 256, 510, 1000, 4099}) {
        for (const std::vector<DWORD>& deliveries : chunkings) {
            SCOPED_TRACE(testing::Message() << size << " bytes delivered at most " << deliveries[0] << ", ...");
            CScriptedFile file(SampleBytes(size), deliveries);
            CShowBase64Dlg result;
            ASSERT_EQ(Base64Read::Complete, ReadBase64Text(file, m_encoder, result).status);
            EXPECT_EQ(Encode(file.m_bytes), std::string(result.m_strText));
            for (const ReadRequest& request : file.m_requests) {
                // Carried bytes and the read together never exceed one chunk of 255.
                EXPECT_LT(request.carried, 3u);
                EXPECT_LE(request.carried + request.count, 255u);
                EXPECT_GT(request.count, 0u);
            }
        }
    }
}

TEST_F(Base64FileText, FullReadsAskForChunksOf255AndTheRest) {
    CScriptedFile file(SampleBytes(2 * 255 + 1), {255});
    ASSERT_EQ(Base64Read::Complete, Read(file).status);
    ASSERT_EQ(3u, file.m_requests.size());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(0u, file.m_requests[i].carried) << i;
        EXPECT_EQ(i < 2 ? 255u : 1u, file.m_requests[i].count) << i;
    }
    EXPECT_EQ(Encode(file.m_bytes), Text());
}

TEST_F(Base64FileText, AnEmptyFileIsNotReadAndGivesNoText) {
    CScriptedFile file("", {255});
    EXPECT_EQ(Base64Read::Complete, Read(file).status);
    EXPECT_TRUE(file.m_requests.empty());
    EXPECT_EQ("", Text());
}

TEST_F(Base64FileText, AFileThatEndsBeforeItsSizeGivesTheTextOfEveryByteRead) {
    CScriptedFile file(SampleBytes(100), {7});
    file.m_sizeLow = 300;
    EXPECT_EQ(Base64Read::Complete, Read(file).status);
    EXPECT_EQ(Encode(file.m_bytes), Text()) << "the last short group must still be encoded, padded";
}

TEST_F(Base64FileText, FailuresAndFilesTooLargeGiveNoText) {
    struct Case {
        const char* name;
        void (*arrange)(CScriptedFile&);
        Base64ReadResult expected;
        size_t reads;
    };
    const Case cases[] = {
        {"first read fails",
         [](CScriptedFile& f) {
             f.m_failingRead = 0;
             f.m_readError = ERROR_LOCK_VIOLATION;
         },
         {Base64Read::Failed, ERROR_LOCK_VIOLATION},
         1},
        {"read fails part-way, after short reads",
         [](CScriptedFile& f) {
             f.m_deliveries = {100};
             f.m_failingRead = 3;
             f.m_readError = ERROR_CRC;
         },
         {Base64Read::Failed, ERROR_CRC},
         4},
        {"size query fails",
         [](CScriptedFile& f) { f.m_sizeError = ERROR_INVALID_HANDLE; },
         {Base64Read::Failed, ERROR_INVALID_HANDLE},
         0},
        {"4 GiB",
         [](CScriptedFile& f) {
             f.m_sizeHigh = 1;
             f.m_sizeLow = 0;
         },
         {Base64Read::TooLarge, 0},
         0},
        {"4 GiB less one byte: the low part looks like a failure",
         [](CScriptedFile& f) { f.m_sizeLow = INVALID_FILE_SIZE; },
         {Base64Read::TooLarge, 0},
         0},
        {"one byte more than a string can hold the text of",
         [](CScriptedFile& f) { f.m_sizeLow = kMaxBase64InputBytes + 1; },
         {Base64Read::TooLarge, 0},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedFile file(SampleBytes(1000), {255});
        c.arrange(file);
        CShowBase64Dlg result;
        const Base64ReadResult outcome = ReadBase64Text(file, m_encoder, result);
        EXPECT_EQ(c.expected.status, outcome.status);
        EXPECT_EQ(c.expected.error, outcome.error);
        EXPECT_EQ(c.reads, file.m_requests.size());
        EXPECT_EQ("", std::string(result.m_strText));
    }
}

TEST_F(Base64FileText, ATextTooLargeForMemoryRunsOutBeforeTheFirstRead) {
    CScriptedFile file("", {255});
    file.m_sizeLow = kMaxBase64InputBytes;
    EXPECT_THROW(Read(file), std::bad_alloc);
    EXPECT_TRUE(file.m_requests.empty());
}

TEST_F(Base64FileText, ThePlatformsFileCallsGiveTheStandardText) {
    for (size_t size : {0, 1, 256, 100000}) {
        const std::string bytes = SampleBytes(size);
        TempFile temp(bytes);
        CInputFile file(temp.Path());
        ASSERT_TRUE(file.IsOpen()) << size;
        CShowBase64Dlg result;
        EXPECT_EQ(Base64Read::Complete, ReadBase64Text(file, m_encoder, result).status) << size;
        EXPECT_EQ(Encode(bytes), std::string(result.m_strText)) << size;
    }
}

TEST_F(Base64FileText, TheFileIsOpenedWithoutSharingAndClosedWhenDone) {
    TempFile temp("abc");
    {
        CInputFile file(temp.Path());
        ASSERT_TRUE(file.IsOpen());
        EXPECT_FALSE(CInputFile(temp.Path()).IsOpen()) << "a second open while the first holds the file";
        HANDLE other = ::CreateFileA(temp.Path(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
        EXPECT_EQ(INVALID_HANDLE_VALUE, other) << "another program could open the file meanwhile";
        if (other != INVALID_HANDLE_VALUE) ::CloseHandle(other);
        file.Close();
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
        ReportBase64ReadFailure(c.failure, "E:\\証明書\\表ソ.pfx");  // 表 and ソ end in byte 0x5C
        ASSERT_EQ(1u, message_boxes::Shown().size());
        EXPECT_EQ(c.expected, message_boxes::Shown()[0].text);
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION), message_boxes::Shown()[0].style);
    }
}
