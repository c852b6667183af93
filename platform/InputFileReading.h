// The calls that read the picked file, its size and its bytes; the program links the system's, the
// tests a stand-in that can make reads short, make one fail part-way through a file, and give
// another size.
#pragma once

#include <windows.h>

// As GetFileSize.
DWORD QueryInputFileSize(HANDLE file, LPDWORD sizeHigh);
// As ReadFile with no overlapped record.
BOOL ReadInputFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD read);
