// A file of the given bytes in the Windows temporary folder, for tests that need a real one.
#pragma once

#include <windows.h>

#include <string>

// Removed when this goes.
class TempFile {
public:
    explicit TempFile(const std::string& bytes) {
        char folder[MAX_PATH];
        ::GetTempPathA(MAX_PATH, folder);
        ::GetTempFileNameA(folder, "b64", 0, m_path);
        HANDLE file = ::CreateFileA(m_path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        ::CloseHandle(file);
    }
    ~TempFile() { ::DeleteFileA(m_path); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const char* Path() const { return m_path; }

private:
    char m_path[MAX_PATH];
};
