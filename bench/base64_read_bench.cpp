// The Base64 command's reading step over a 16 MiB file: its time against bare 255-byte reads, the floor
// that the reads, the encoding and the text's first writes set below it, and its peak memory.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CertSetupDlg.h"
#include "base64/Base64Encode.h"
#include "base64/Base64FileText.h"
#include "base64/InputFile.h"
#include "base64/ShowBase64Dlg.h"

namespace {

constexpr DWORD kFileBytes = 16 * 1024 * 1024;
constexpr int kTextLength = (kFileBytes + 2) / 3 * 4;
constexpr int kRounds = 5;

// Written in small blocks, so that making the file leaves the process's peak memory where it was.
bool WriteRandomFile(const char* path) {
    HANDLE file = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::vector<unsigned char> block(64 * 1024);
    std::uint32_t state = 2463534242u;
    bool written = true;
    for (DWORD done = 0; written && done < kFileBytes; done += static_cast<DWORD>(block.size())) {
        for (unsigned char& byte : block) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            byte = static_cast<unsigned char>(state);
        }
        DWORD count = 0;
        written =
            ::WriteFile(file, block.data(), static_cast<DWORD>(block.size()), &count, nullptr) && count == block.size();
    }
    ::CloseHandle(file);
    return written;
}

double Now() {
    LARGE_INTEGER frequency;
    LARGE_INTEGER counter;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The baseline: the same reads with nothing done to the bytes.
void ReadBare(const char* path) {
    HANDLE file = ::CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    unsigned char buffer[256];
    DWORD read = 0;
    while (::ReadFile(file, buffer, 255, &read, nullptr) && read > 0) {
    }
    ::CloseHandle(file);
}

// The same reads, each chunk encoded and, with keep, appended at its known length to a plain string
// that has the room for the whole text: all that the reading step does but the result dialog's AppendText.
void ReadEncoding(const char* path, CCertSetupDlg& encoder, bool keep) {
    HANDLE file = ::CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    std::string text;
    if (keep) text.reserve(kTextLength);
    unsigned char input[256];
    char output[341];
    DWORD read = 0;
    while (::ReadFile(file, input, 255, &read, nullptr) && read > 0) {
        const int length = encoder.EncodeBase64(output, input, read);
        if (keep) text.append(output, static_cast<size_t>(length));
    }
    ::CloseHandle(file);
}

// As the command does it, up to the point where the result dialog would be shown, but for the
// command's limit on what the box shows: the file is far larger, so that the step's time stands out.
bool ReadAsTheCommandDoes(const char* path, CCertSetupDlg& encoder, CShowBase64Dlg& result) {
    CInputFile file(path);
    return file.IsOpen() && ReadBase64Text(file, encoder, result, kMaxBase64InputBytes).status == Base64Read::Complete;
}

PROCESS_MEMORY_COUNTERS MemoryCounters() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    return counters;
}

void PrintGrowth(const char* name, SIZE_T baseline, SIZE_T peak) {
    const double growth = peak > baseline ? static_cast<double>(peak - baseline) : 0.0;
    std::printf("%-36s%8.1f MiB above the baseline: %.2f x the text (goal <= 2)\n", name, growth / 1048576.0,
                growth / kTextLength);
}

}  // namespace

int main() {
    char folder[MAX_PATH];
    char path[MAX_PATH];
    ::GetTempPathA(MAX_PATH, folder);
    ::GetTempFileNameA(folder, "b64", 0, path);
    if (!WriteRandomFile(path)) {
        std::fprintf(stderr, "base64_read_bench: cannot write %s\n", path);
        return 1;
    }
    CCertSetupDlg encoder;

    // Memory first, while the process's peaks still come from its start-up alone.
    ReadBare(path);
    const PROCESS_MEMORY_COUNTERS before = MemoryCounters();
    PROCESS_MEMORY_COUNTERS after{};
    bool complete = false;
    {
        CShowBase64Dlg result;
        complete = ReadAsTheCommandDoes(path, encoder, result) && result.m_strText.GetLength() == kTextLength;
        after = MemoryCounters();
    }

    double bare = 1e9;
    double encoding = 1e9;
    double plainAppend = 1e9;
    double step = 1e9;
    for (int round = 0; complete && round < kRounds; ++round) {
        double start = Now();
        ReadBare(path);
        bare = std::min(bare, Now() - start);
        start = Now();
        ReadEncoding(path, encoder, false);
        encoding = std::min(encoding, Now() - start);
        start = Now();
        ReadEncoding(path, encoder, true);
        plainAppend = std::min(plainAppend, Now() - start);
        CShowBase64Dlg result;
        start = Now();
        complete = ReadAsTheCommandDoes(path, encoder, result);
        step = std::min(step, Now() - start);
    }
    ::DeleteFileA(path);
    if (!complete) {
        std::fprintf(stderr, "base64_read_bench: the reading step did not give the whole text\n");
        return 1;
    }

    std::printf("file %u bytes, text %d bytes, best of %d\n", static_cast<unsigned>(kFileBytes), kTextLength, kRounds);
    std::printf("%-36s%8.1f ms\n", "bare 255-byte ReadFile loop:", bare * 1000);
    std::printf("%-36s%8.1f ms: %.2f x\n", "  the same, each chunk encoded:", encoding * 1000, encoding / bare);
    std::printf("%-36s%8.1f ms: %.2f x\n", "  and appended at its known length:", plainAppend * 1000,
                plainAppend / bare);
    std::printf("%-36s%8.1f ms\n", "reading step:", step * 1000);
    std::printf("reading step vs bare reads: %.2f x (goal <= 1.5)\n", step / bare);
    // The floor is all the step does but the result dialog's AppendText, so this ratio is what the
    // step's own code costs.
    std::printf("reading step vs floor: %.2f x (goal <= 1.15)\n", step / plainAppend);
    PrintGrowth("peak private bytes (pagefile usage):", before.PagefileUsage, after.PeakPagefileUsage);
    PrintGrowth("peak working set:", before.WorkingSetSize, after.PeakWorkingSetSize);
    return 0;
}
