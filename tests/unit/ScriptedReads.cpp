// Takes the place of the system's calls that read the picked file in the test build, and passes them
// on as far as the script allows.
#include "tests/unit/ScriptedReads.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "platform/InputFileReading.h"

namespace {
std::vector<scripted_reads::Request> g_requests;
const char* g_firstBuffer = nullptr;
std::vector<DWORD> g_deliveries;
int g_failAfter = INT_MAX;
DWORD g_readError = NO_ERROR;
bool g_sizeScripted = false;
DWORD g_sizeLow = 0;
DWORD g_sizeHigh = 0;
DWORD g_sizeError = NO_ERROR;
}  // namespace

namespace scripted_reads {

void Reset() {
    g_requests.clear();
    g_firstBuffer = nullptr;
    g_deliveries.clear();
    g_failAfter = INT_MAX;
    g_sizeScripted = false;
}

void DeliverAtMost(std::vector<DWORD> counts) { g_deliveries = std::move(counts); }

void FailAfter(int reads, DWORD error) {
    g_failAfter = reads;
    g_readError = error;
}

void SizeIs(DWORD low, DWORD high, DWORD error) {
    g_sizeScripted = true;
    g_sizeLow = low;
    g_sizeHigh = high;
    g_sizeError = error;
}

const std::vector<Request>& Requests() { return g_requests; }

}  // namespace scripted_reads

DWORD QueryInputFileSize(HANDLE file, LPDWORD sizeHigh) {
    if (!g_sizeScripted) return ::GetFileSize(file, sizeHigh);
    *sizeHigh = g_sizeHigh;
    ::SetLastError(g_sizeError);
    return g_sizeError != NO_ERROR ? INVALID_FILE_SIZE : g_sizeLow;
}

BOOL ReadInputFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD read) {
    const char* at = static_cast<const char*>(buffer);
    if (!g_firstBuffer) g_firstBuffer = at;
    const int index = static_cast<int>(g_requests.size());
    g_requests.push_back({static_cast<std::size_t>(at - g_firstBuffer), count});
    if (index >= g_failAfter) {
        *read = 0;
        ::SetLastError(g_readError);
        return FALSE;
    }
    if (!g_deliveries.empty()) count = std::min(count, g_deliveries[index % g_deliveries.size()]);
    return ::ReadFile(file, buffer, count, read, nullptr);
}
