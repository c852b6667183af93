// The picked file, opened for reading with no sharing; closed at the latest when this goes.
#pragma once

#include <windows.h>

class CInputFile {
public:
    // No sharing: the open fails while another program holds the file, and none can open it while this does.
    explicit CInputFile(LPCSTR lpszPath);
    ~CInputFile();
    CInputFile(const CInputFile&) = delete;
    CInputFile& operator=(const CInputFile&) = delete;

    bool IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }
    // Only the first call does anything.
    void Close();

    // As GetFileSize and ReadFile on the open file; a failure leaves its number for GetLastError.
    DWORD GetFileSize(LPDWORD lpFileSizeHigh);
    BOOL ReadFile(LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead);

private:
    HANDLE m_hFile;
};
