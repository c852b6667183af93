// The picker's record and filter, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/CertificatePicker.h"

TEST(CertificatePicker, RecordHasOnlyItsFiveMembersSet) {
    char path[MAX_PATH];
    // Both buffers start with junk, so a member or byte that the function leaves untouched shows
    // up in the checks below.
    std::memset(path, 'x', sizeof path);
    OPENFILENAMEA record;
    std::memset(&record, 0xCC, sizeof record);

    PrepareCertificatePicker(record, path);

    EXPECT_EQ(76u, record.lStructSize);
    EXPECT_EQ(kCertificateFilter, record.lpstrFilter);
    EXPECT_EQ(path, record.lpstrFile);
    EXPECT_EQ(260u, record.nMaxFile);
    EXPECT_EQ(static_cast<DWORD>(OFN_FILEMUSTEXIST), record.Flags);
    // The dialog takes the buffer's content as the initial file name, so it must start out empty;
    // here all 260 bytes must be NUL.
    EXPECT_EQ(std::string(MAX_PATH, '\0'), std::string(path, MAX_PATH));

    // With the five expected members zeroed in a copy, every remaining byte must be zero, which
    // covers the other members without naming them.
    OPENFILENAMEA rest = record;
    rest.lStructSize = 0;
    rest.lpstrFilter = nullptr;
    rest.lpstrFile = nullptr;
    rest.nMaxFile = 0;
    rest.Flags = 0;
    const std::string bytes(reinterpret_cast<const char*>(&rest), sizeof rest);
    EXPECT_EQ(std::string(sizeof rest, '\0'), bytes) << "a member other than the five is set";
}

TEST(CertificatePicker, FilterIsTwoPairsEndedByAnEmptyString) {
    // PFXファイル(*.pfx), *.pfx, すべてのファイル(*.*), *.* in code page 932, then the closing NUL.
    const std::string expected = "PFX\x83\x74\x83\x40\x83\x43\x83\x8B(*.pfx)" + std::string(1, '\0') + "*.pfx" +
                                 std::string(1, '\0') +
                                 "\x82\xB7\x82\xD7\x82\xC4\x82\xCC\x83\x74\x83\x40\x83\x43\x83\x8B(*.*)" +
                                 std::string(1, '\0') + "*.*" + std::string(2, '\0');
    // The size is passed because the filter has NULs inside: built from the pointer alone, the
    // string would end after the first "(*.pfx)".
    EXPECT_EQ(expected, std::string(kCertificateFilter, kCertificateFilterSize));
}
