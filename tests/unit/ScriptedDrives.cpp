// Takes the place of the system's drive queries in the test build.
#include "tests/unit/ScriptedDrives.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/DriveQueries.h"

namespace {

std::vector<ScriptedDrive> g_drives;
std::vector<std::string> g_calls;
DWORD g_listLength;
bool g_listBufferWasZero;

const ScriptedDrive& Drive(LPCSTR root) {
    for (const ScriptedDrive& drive : g_drives)
        if (std::strcmp(drive.root, root) == 0) return drive;
    ADD_FAILURE() << "query for a root not in the list: " << root;
    static const ScriptedDrive none{"", FALSE, 0, 0, DRIVE_NO_ROOT_DIR};
    return none;
}

}  // namespace

namespace scripted_drives {

void Reset(std::vector<ScriptedDrive> drives) {
    g_drives = std::move(drives);
    g_calls.clear();
    g_listLength = 0;
    g_listBufferWasZero = false;
}

std::vector<std::string>& Calls() { return g_calls; }
DWORD ListLength() { return g_listLength; }
bool ListBufferWasZero() { return g_listBufferWasZero; }

}  // namespace scripted_drives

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
    freeBytesForCaller->QuadPart = drive.freeBytesForCaller;
    totalBytes->QuadPart = drive.totalBytes;
    return drive.sizeQuerySucceeds;
}

UINT QueryDriveType(LPCSTR root) {
    g_calls.push_back(std::string("type ") + root);
    return Drive(root).type;
}
