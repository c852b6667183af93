// The picked file, opened for reading with no sharing; closed at the latest when this goes.
#pragma once

#include "base64/FileReader.h"

class CInputFile : public CFileReader {
public:
    // No sharing: the open fails while another program holds the file, and none can open it while this does.
    explicit CInputFile(LPCSTR lpszPath);
    ~CInputFile();
    CInputFile(const CInputFile&) = delete;
    CInputFile& operator=(const CInputFile&) = delete;

    bool IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }
    // Only the first call does anything.
    void Close();

    DWORD GetFileSize(LPDWORD lpFileSizeHigh) override;
    BOOL ReadFile(LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead) override;

private:
    HANDLE m_hFile;
};
