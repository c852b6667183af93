// The system's read call, kept apart so that tests can link one that fails on purpose in its place.
#include "platform/InputFileRead.h"

BOOL ReadInputFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD read) {
    return ::ReadFile(file, buffer, count, read, nullptr);
}
