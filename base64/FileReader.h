// The two calls that reading the picked file makes, as an interface so that tests can script short and failed reads.
#pragma once

#include <windows.h>

class CFileReader {
public:
    // As GetFileSize and ReadFile on the open file; a failure leaves its number for GetLastError.
    virtual DWORD GetFileSize(LPDWORD lpFileSizeHigh) = 0;
    virtual BOOL ReadFile(LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead) = 0;

protected:
    ~CFileReader() = default;
};
