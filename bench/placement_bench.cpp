// Times the placeholder search over a wide tree against a bare listing of it,
// and walks the deepest tree the path limit allows.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/CertSetupDlg.h"
#include "framework/WinApp.h"
#include "platform/MessageBoxShow.h"

namespace {

// Builds two trees under the drive root given on the command line and runs the dialog's
// ReplacePlaceholders over them without showing a window. On the wide tree main alternates timed
// listings and searches; on the deep one it searches once. Questions asked by the search arrive at
// AfxShowMessageBox below, which leaves the longest text and its stack use in globals. From these
// main decides whether the deepest reachable placeholder was found, and that sets the exit code.
constexpr int kDirectories = 2000;
constexpr int kFilesPerDirectory = 50;
// Odd, so that the sorted times have a middle one: index 7 / 2 = 3 of 0 to 6.
constexpr int kRounds = 7;

// The benchmark's own message box, linked in place of the system's: every question is answered no;
// the deepest one asked and the stack in use then are kept.
std::string g_deepestQuestion;
const char* g_stackBase;
size_t g_stackAtDeepest;

}  // namespace

// Defined outside the unnamed namespaces because other translation units must link to it. Text
// length stands in for depth: the question carries the file's path, so a longer one comes from
// further down. The subtraction relies on a stack that grows towards lower addresses.
int AfxShowMessageBox(HWND, LPCSTR lpszText, LPCSTR, UINT nStyle) {
    const char here = 0;
    if (std::strlen(lpszText) > g_deepestQuestion.size()) {
        g_deepestQuestion = lpszText;
        g_stackAtDeepest = static_cast<size_t>(g_stackBase - &here);
    }
    return (nStyle & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
}

namespace {

bool WriteEmptyFile(const std::string& path) {
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(file);
    return true;
}

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Made once; the marker beside the tree says it is complete.
bool MakeWideTree(const std::string& tree) {
    // "T:\wide\" gives "T:\wide.complete", outside the tree and so never counted. It is written
    // last, so an interrupted run is made again. After changing either count above, delete the
    // marker and the tree, because the marker alone is checked.
    const std::string marker = tree.substr(0, tree.size() - 1) + ".complete";
    if (Exists(marker)) return true;
    std::printf("making %d files in %d directories under %s ...\n", kDirectories * kFilesPerDirectory, kDirectories,
                tree.c_str());
    ::CreateDirectoryA(tree.c_str(), nullptr);
    char name[32];
    for (int d = 0; d < kDirectories; ++d) {
        std::snprintf(name, sizeof name, "d%04d\\", d);
        const std::string directory = tree + name;
        ::CreateDirectoryA(directory.c_str(), nullptr);
        for (int f = 0; f < kFilesPerDirectory; ++f) {
            std::snprintf(name, sizeof name, "file-%02d.dat", f);
            if (!WriteEmptyFile(directory + name)) return false;
        }
    }
    return WriteEmptyFile(marker);
}

// "d\" as often as the limit allows with a placeholder at the bottom, then ten levels more out of reach.
std::string MakeDeepTree(const std::string& tree) {
    ::CreateDirectoryA(tree.c_str(), nullptr);
    std::string folder = tree;
    // The test leaves room for one more level plus the file name, 13 characters, within 259 and a
    // NUL. From "T:\deep\" (8 characters) it stops at 248, 120 levels down, and the placeholder's
    // path is exactly 259 long.
    while (folder.size() + std::strlen("d\\CERTKEY.PFX") <= MAX_PATH - 1) {
        folder += "d\\";
        ::CreateDirectoryA(folder.c_str(), nullptr);
    }
    const std::string placeholder = folder + "CERTKEY.PFX";
    WriteEmptyFile(placeholder);
    std::wstring beyond(folder.begin(), folder.end());
    // This prefix, understood by the wide-character calls, lifts the MAX_PATH limit for the levels
    // below.
    beyond = L"\\\\?\\" + beyond;
    for (int level = 0; level < 10; ++level) {
        beyond += L"d\\";
        ::CreateDirectoryW(beyond.c_str(), nullptr);
    }
    ::CloseHandle(
        ::CreateFileW((beyond + L"CERTKEY.PFX").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    return placeholder;
}

// The baseline: the listing alone, with no more than recursion needs.
long CountFiles(const std::string& directory) {
    WIN32_FIND_DATAA entry;
    HANDLE listing = ::FindFirstFileA((directory + "*").c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE) return 0;
    long count = 0;
    do {
        const char* name = entry.cFileName;
        // Without this skip the recursion would re-enter the same directory or its parent. In a
        // do-while, continue still evaluates the condition, so the listing moves on.
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            count += CountFiles(directory + name + "\\");
        } else {
            ++count;
        }
    } while (::FindNextFileA(listing, &entry));
    ::FindClose(listing);
    return count;
}

double Seconds(const LARGE_INTEGER& start, const LARGE_INTEGER& end) {
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

template <class Run>
double Time(Run run) {
    LARGE_INTEGER start;
    LARGE_INTEGER end;
    ::QueryPerformanceCounter(&start);
    run();
    ::QueryPerformanceCounter(&end);
    return Seconds(start, end);
}

// Counts the backslashes after the prefix, so path must begin with below:
// "T:\deep\d\d\CERTKEY.PFX" below "T:\deep\" is level 2.
int Levels(const std::string& path, const std::string& below) {
    return static_cast<int>(std::count(path.begin() + below.size(), path.end(), '\\'));
}

}  // namespace

int main(int argc, char** argv) {
    // Its address marks the top of the measured stack, so it must be taken in main, before any
    // search runs.
    const char stackBase = 0;
    g_stackBase = &stackBase;
    AfxWinInit(::GetModuleHandleA(nullptr));
    if (argc != 2) {
        std::fprintf(stderr, "usage: placement_bench DRIVE-ROOT (for example T:\\)\n");
        return 2;
    }
    // Must end in a backslash, since the names below are appended to it directly.
    const std::string root = argv[1];
    if (::GetDriveTypeA(root.c_str()) != DRIVE_REMOVABLE)
        std::printf("note: %s is not a removable drive (type %u)\n", root.c_str(), ::GetDriveTypeA(root.c_str()));
    const std::string source = root + "chosen.pfx";
    WriteEmptyFile(source);
    const std::string wide = root + "wide\\";
    if (!MakeWideTree(wide)) {
        std::fprintf(stderr, "cannot make the tree under %s (error %lu)\n", wide.c_str(), ::GetLastError());
        return 1;
    }

    CCertSetupDlg dialog;
    std::vector<double> listing;
    std::vector<double> search;
    long files = CountFiles(wide);
    bool found = dialog.ReplacePlaceholders("CERTKEY.PFX", source.c_str(), wide.c_str());
    // Alternating rounds, after the warm-up above, so that both see the same caches.
    for (int round = 0; round < kRounds; ++round) {
        listing.push_back(Time([&] { files = CountFiles(wide); }));
        search.push_back(
            Time([&] { found = dialog.ReplacePlaceholders("CERTKEY.PFX", source.c_str(), wide.c_str()); }));
    }
    // Ascending order puts the best time at index 0 and the median at kRounds / 2.
    std::sort(listing.begin(), listing.end());
    std::sort(search.begin(), search.end());
    std::printf("tree: %ld files in %d directories on %s\n", files, kDirectories, root.c_str());
    std::printf("bare FindFirstFileA/FindNextFileA count: best %.3f s, median %.3f s\n", listing[0],
                listing[kRounds / 2]);
    // The wide tree holds only file-NN.dat names, so a match here means that the pattern occurs
    // elsewhere in a path, such as in the root.
    std::printf("ReplacePlaceholders, no placeholder:     best %.3f s, median %.3f s%s\n", search[0],
                search[kRounds / 2], found ? " (found one?)" : "");
    std::printf("search / listing: %.3f best, %.3f median (goal <= 1.10)\n", search[0] / listing[0],
                search[kRounds / 2] / listing[kRounds / 2]);

    const std::string deep = root + "deep\\";
    const std::string deepest = MakeDeepTree(deep);
    // Drops anything kept from the wide tree; the first question of the deep search then replaces
    // both the text and the stack figure.
    g_deepestQuestion.clear();
    dialog.ReplacePlaceholders("CERTKEY.PFX", source.c_str(), deep.c_str());
    // Cuts the question down to the path, which must therefore come first in its text; the 4 keeps
    // ".PFX" itself.
    const std::string asked = g_deepestQuestion.substr(0, g_deepestQuestion.find(".PFX") + 4);
    std::printf("deep tree: deepest placeholder asked at level %d below %s (%zu bytes); the limit allows level %d%s\n",
                Levels(asked, deep), deep.c_str(), asked.size(), Levels(deepest, deep),
                asked == deepest ? "" : " -- NOT REACHED");
    std::printf("stack in use at that question: %zu bytes (%zu per level)\n", g_stackAtDeepest,
                g_stackAtDeepest / std::max(1, Levels(asked, deep)));
    // Only reaching the deepest placeholder counts here; the timing goals are printed and do not
    // affect the result.
    return asked == deepest ? 0 : 1;
}
