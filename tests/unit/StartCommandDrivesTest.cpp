// Which drives the Start command searches, in what order, and when it stops; the drives are scripted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "placement/RemovableDrives.h"
#include "tests/unit/ScriptedDrives.h"

namespace {

// Runs the walk over the drives; search reports a placeholder on the roots named in found.
bool Walk(std::vector<ScriptedDrive> drives, std::vector<std::string> found = {}) {
    scripted_drives::Reset(std::move(drives));
    return SearchRemovableDrives([&](const char* root) {
        scripted_drives::Calls().push_back(std::string("search ") + root);
        for (const std::string& holder : found)
            if (holder == root) return true;
        return false;
    });
}

constexpr ULONGLONG kCard = 2ull << 30;

}  // namespace

TEST(StartCommandDrives, AsksForTheListWithOneByteLessThanAZeroedBuffer) {
    Walk({});
    EXPECT_EQ(255u, scripted_drives::ListLength());
    EXPECT_TRUE(scripted_drives::ListBufferWasZero());
}

TEST(StartCommandDrives, QueriesSizeThenTypeAndSearchesOnlyRemovableDrivesWithASize) {
    const bool found = Walk(
        {
            {"A:\\", FALSE, kCard, DRIVE_REMOVABLE},  // size query fails: no type query
            {"B:\\", TRUE, 0, DRIVE_REMOVABLE},       // no medium: no type query
            {"C:\\", TRUE, kCard, DRIVE_FIXED},       // not removable
            {"D:\\", TRUE, kCard, DRIVE_CDROM},
            {"E:\\", TRUE, 1ull << 32, DRIVE_REMOVABLE},  // only the high half of the total is set
            {"F:\\", TRUE, kCard, DRIVE_REMOVABLE},
        },
        {});
    EXPECT_FALSE(found);
    const std::vector<std::string> expected = {
        "size A:\\", "size B:\\", "size C:\\",   "type C:\\", "size D:\\", "type D:\\",
        "size E:\\", "type E:\\", "search E:\\", "size F:\\", "type F:\\", "search F:\\",
    };
    EXPECT_EQ(expected, scripted_drives::Calls());
}

TEST(StartCommandDrives, StopsAfterTheFirstDriveThatHeldAPlaceholder) {
    const bool found = Walk(
        {
            {"E:\\", TRUE, kCard, DRIVE_REMOVABLE},
            {"F:\\", TRUE, kCard, DRIVE_REMOVABLE},
            {"G:\\", TRUE, kCard, DRIVE_REMOVABLE},
        },
        {"F:\\", "G:\\"});
    EXPECT_TRUE(found);
    const std::vector<std::string> expected = {"size E:\\", "type E:\\", "search E:\\",
                                               "size F:\\", "type F:\\", "search F:\\"};
    EXPECT_EQ(expected, scripted_drives::Calls());
}

TEST(StartCommandDrives, APlaceholderOnAFixedDiskIsNotFound) {
    EXPECT_FALSE(Walk({{"C:\\", TRUE, kCard, DRIVE_FIXED}}, {"C:\\"}));
    EXPECT_EQ((std::vector<std::string>{"size C:\\", "type C:\\"}), scripted_drives::Calls());
}

TEST(StartCommandDrives, AnEmptyListQueriesNothing) {
    EXPECT_FALSE(Walk({}));
    EXPECT_TRUE(scripted_drives::Calls().empty());
}
