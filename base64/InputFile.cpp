// The picked file; its size and its bytes are read through a link-time seam.
#include "base64/InputFile.h"

#include "platform/InputFileReading.h"

CInputFile::CInputFile(LPCSTR lpszPath)
    : m_hFile(::CreateFileA(lpszPath, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}

// Also on the way out of an exception, so that the file is not left locked against other programs.
CInputFile::~CInputFile() { Close(); }

void CInputFile::Close() {
    if (!IsOpen()) return;
    ::CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}

DWORD CInputFile::GetFileSize(LPDWORD lpFileSizeHigh) { return QueryInputFileSize(m_hFile, lpFileSizeHigh); }

BOOL CInputFile::ReadFile(LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead) {
    return ReadInputFile(m_hFile, lpBuffer, nNumberOfBytesToRead, lpNumberOfBytesRead);
}
