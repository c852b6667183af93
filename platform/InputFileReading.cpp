// The system's calls, kept apart so that tests can link scripted ones in their place.
#include "platform/InputFileReading.h"

DWORD QueryInputFileSize(HANDLE file, LPDWORD sizeHigh) { return ::GetFileSize(file, sizeHigh); }

BOOL ReadInputFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD read) {
    return ::ReadFile(file, buffer, count, read, nullptr);
}
