// DLLs from the system directory only: whatever lies beside the executable or in the current
// folder is never loaded.
#pragma once

#include <windows.h>

// Takes the executable's folder and the current folder out of the process's DLL search and loads,
// by full path, the system DLLs that the file dialog and the message boxes load by bare name. The
// first thing at start-up: before any window and any other DLL.
void AfxLoadDllsOnlyFromSystem();

// The DLL of that file name from the system directory; null when it cannot be loaded.
HMODULE AfxLoadSystemDll(LPCSTR name);

// A call of a loaded DLL, looked up by name: for DLLs that are not imported and calls that not
// every supported Windows has. Null when it lacks it.
template <typename Call>
Call AfxGetCall(HMODULE dll, LPCSTR name) {
    return dll ? reinterpret_cast<Call>(reinterpret_cast<void (*)()>(::GetProcAddress(dll, name))) : nullptr;
}
