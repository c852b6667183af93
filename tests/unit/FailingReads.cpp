// Takes the place of the system's read call in the test build, and passes it on until told to fail.
#include "tests/unit/FailingReads.h"

#include <climits>

#include "platform/InputFileRead.h"

namespace {
int g_reads = 0;
int g_failAfter = INT_MAX;
DWORD g_error = NO_ERROR;
}  // namespace

namespace failing_reads {

void Reset() {
    g_reads = 0;
    g_failAfter = INT_MAX;
}

void FailAfter(int reads, DWORD error) {
    g_failAfter = reads;
    g_error = error;
}

int Count() { return g_reads; }

}  // namespace failing_reads

BOOL ReadInputFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD read) {
    if (g_reads++ >= g_failAfter) {
        *read = 0;
        ::SetLastError(g_error);
        return FALSE;
    }
    return ::ReadFile(file, buffer, count, read, nullptr);
}
