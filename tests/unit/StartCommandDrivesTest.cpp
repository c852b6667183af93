// Which drives the Start command searches, in what order, and when it stops; the drives are scripted.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "placement/DriveQueries.h"
#include "placement/RemovableDrives.h"

namespace {

struct ScriptedDrive {
    const char* root;
    BOOL sizeQuerySucceeds;
    ULONGLONG totalBytes;
    UINT type;
};

std::vector<ScriptedDrive> g_drives;
std::vector<std::string> g_calls;
DWORD g_listLength;
bool g_listBufferWasZero;

const ScriptedDrive& Drive(LPCSTR root) {
    for (const ScriptedDrive& drive : g_drives)
        if (std::strcmp(drive.root, root) == 0) return drive;
    ADD_FAILURE() << "query for a root not in the list: " << root;
    static const ScriptedDrive none{"", FALSE, 0, DRIVE_NO_ROOT_DIR};
    return none;
}

}  // namespace

DWORD ListLogicalDrives(DWORD length, LPSTR buffer) {
    g_listLength = length;
    g_listBufferWasZero = std::string(buffer, 256) == std::string(256, '\0');
    std::string list;
    for (const ScriptedDrive& drive : g_drives) list.append(drive.root).push_back('\0');
    std::memcpy(buffer, list.data(), list.size());
    return static_cast<DWORD>(list.size());
}

BOOL QueryDiskSize(LPCSTR root, PULARGE_INTEGER freeBytesForCaller, PULARGE_INTEGER totalBytes) {
    g_calls.push_back(std::string("size ") + root);
    const ScriptedDrive& drive = Drive(root);
    freeBytesForCaller->QuadPart = drive.totalBytes / 2;
    totalBytes->QuadPart = drive.totalBytes;
    return drive.sizeQuerySucceeds;
}

UINT QueryDriveType(LPCSTR root) {
    g_calls.push_back(std::string("type ") + root);
    return Drive(root).type;
}

namespace {

// Runs the walk over the drives; search reports a placeholder on the roots named in found.
bool Walk(std::vector<ScriptedDrive> drives, std::vector<std::string> found = {}) {
    g_drives = std::move(drives);
    g_calls.clear();
    g_listLength = 0;
    g_listBufferWasZero = false;
    return SearchRemovableDrives([&](const char* root) {
        g_calls.push_back(std::string("search ") + root);
        for (const std::string& holder : found)
            if (holder == root) return true;
        return false;
    });
}

constexpr ULONGLONG kCard = 2ull << 30;

}  // namespace

TEST(StartCommandDrives, AsksForTheListWithOneByteLessThanAZeroedBuffer) {
    Walk({});
    EXPECT_EQ(255u, g_listLength);
    EXPECT_TRUE(g_listBufferWasZero);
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
    EXPECT_EQ(expected, g_calls);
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
    EXPECT_EQ(expected, g_calls);
}

TEST(StartCommandDrives, APlaceholderOnAFixedDiskIsNotFound) {
    EXPECT_FALSE(Walk({{"C:\\", TRUE, kCard, DRIVE_FIXED}}, {"C:\\"}));
    EXPECT_EQ((std::vector<std::string>{"size C:\\", "type C:\\"}), g_calls);
}

TEST(StartCommandDrives, AnEmptyListQueriesNothing) {
    EXPECT_FALSE(Walk({}));
    EXPECT_TRUE(g_calls.empty());
}
