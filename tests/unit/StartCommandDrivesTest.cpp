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
constexpr ULONGLONG kFree = kCard / 2;

}  // namespace

TEST(StartCommandDrives, AsksForTheListWithOneByteLessThanAZeroedBuffer) {
    Walk({});
    EXPECT_EQ(255u, scripted_drives::ListLength());
    EXPECT_TRUE(scripted_drives::ListBufferWasZero());
}

TEST(StartCommandDrives, QueriesTypeThenSizeOfRemovableDrivesOnlyAndSearchesThoseWithASize) {
    const bool found = Walk(
        {
            {"C:\\", TRUE, kFree, kCard, DRIVE_FIXED},
            {"D:\\", TRUE, kFree, kCard, DRIVE_REMOTE},  // an unreachable server would block the size query
            {"E:\\", TRUE, kFree, kCard, DRIVE_CDROM},   // the size query would spin the disc up
            {"F:\\", TRUE, kFree, kCard, DRIVE_RAMDISK},
            {"G:\\", FALSE, kFree, kCard, DRIVE_REMOVABLE},      // an empty slot: the size query fails
            {"H:\\", TRUE, 0, 0, DRIVE_REMOVABLE},               // no size
            {"I:\\", TRUE, kFree, 1ull << 32, DRIVE_REMOVABLE},  // only the high half of the total is set
            {"J:\\", TRUE, kFree, kCard, DRIVE_REMOVABLE},
            {"K:\\", TRUE, 0, kCard, DRIVE_REMOVABLE},  // a full card: its placeholder can still be overwritten
        },
        {});
    EXPECT_FALSE(found);
    const std::vector<std::string> expected = {
        "type C:\\", "type D:\\",   "type E:\\", "type F:\\", "type G:\\",   "size G:\\",
        "type H:\\", "size H:\\",   "type I:\\", "size I:\\", "search I:\\", "type J:\\",
        "size J:\\", "search J:\\", "type K:\\", "size K:\\", "search K:\\",
    };
    EXPECT_EQ(expected, scripted_drives::Calls());
}

TEST(StartCommandDrives, StopsAfterTheFirstDriveThatHeldAPlaceholder) {
    const bool found = Walk(
        {
            {"E:\\", TRUE, kFree, kCard, DRIVE_REMOVABLE},
            {"F:\\", TRUE, kFree, kCard, DRIVE_REMOVABLE},
            {"G:\\", TRUE, kFree, kCard, DRIVE_REMOVABLE},
        },
        {"F:\\", "G:\\"});
    EXPECT_TRUE(found);
    const std::vector<std::string> expected = {"type E:\\", "size E:\\", "search E:\\",
                                               "type F:\\", "size F:\\", "search F:\\"};
    EXPECT_EQ(expected, scripted_drives::Calls());
}

TEST(StartCommandDrives, APlaceholderOnAFixedDiskIsNotFound) {
    EXPECT_FALSE(Walk({{"C:\\", TRUE, kFree, kCard, DRIVE_FIXED}}, {"C:\\"}));
    EXPECT_EQ(std::vector<std::string>{"type C:\\"}, scripted_drives::Calls());
}

TEST(StartCommandDrives, AnEmptyListQueriesNothing) {
    EXPECT_FALSE(Walk({}));
    EXPECT_TRUE(scripted_drives::Calls().empty());
}
