// The read call of the picked file; the program links the system's, the tests a stand-in that can
// make a read fail part-way through a file.
#pragma once

#include <windows.h>

// As ReadFile with no overlapped record.
BOOL ReadInputFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD read);
