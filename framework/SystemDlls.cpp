// The executable's folder is searched for a DLL before the system directory: a Downloads folder or
// a share can hold a DLL of anyone's under a system DLL's name.
#include "framework/SystemDlls.h"

namespace {

// System DLLs that are no KnownDLLs and that the file dialog and the message boxes load by bare
// name, found with WINEDEBUG=+loaddll under Wine and by installer builders on Windows. Loaded here
// by full path, they are in place before anything asks for them by name: a Windows without
// SetDefaultDllDirectories would search the executable's folder first, and even with it Wine's
// file dialog still does. Each comes after the ones that it loads itself.
const LPCSTR kLoadedByBareName[] = {
    "msimg32.dll",    // the file dialog (Wine)
    "dwmapi.dll",     // uxtheme (7 without KB2533623)
    "uxtheme.dll",    // comctl32's start-up and a process's first window (Wine), OLE's start-up (Vista)
    "setupapi.dll",   // the shell's list of drives, which the file dialog shows (XP)
    "profapi.dll",    // userenv, and crypt32 under OLE (7)
    "userenv.dll",    // the shell's profile folders (Vista)
    "apphelp.dll",    // the shell's check of the objects it lists (Vista)
    "propsys.dll",    // the shell's property bags (Vista)
    "cryptbase.dll",  // OLE's start-up, for the random numbers of its UUIDs (7 without KB2533623)
    "comres.dll",     // the COM catalogue's resources (XP)
    "clbcatq.dll",    // the COM catalogue, which the file-name box's autocompletion reads (XP SP2, SP3)
    "ntmarta.dll",    // the shell's access-control calls (7 without KB2533623)
    "oleacc.dll",     // the shell's accessibility texts (Vista)
    "version.dll",    // version resources that the shell reads (no KnownDLL on 10)
    "comctl32.dll",   // the file dialog's own import (Wine)
};

typedef BOOL(WINAPI* SetDefaultDllDirectoriesCall)(DWORD);

}  // namespace

void AfxLoadDllsOnlyFromSystem() {
    // Windows XP, Vista and 7 without KB2533623 lack SetDefaultDllDirectories. On Vista, COM then
    // fails to create the shell's objects, as installer builders found, and its file dialog is made
    // of them: there the current folder alone leaves the search, and the list above does the rest.
    const SetDefaultDllDirectoriesCall setDefaultDllDirectories =
        AfxGetCall<SetDefaultDllDirectoriesCall>(::GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories");
    const WORD version = LOWORD(::GetVersion());
    const bool vista = LOBYTE(version) == 6 && HIBYTE(version) == 0;
    if (vista || !setDefaultDllDirectories || !setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32))
        ::SetDllDirectoryA("");
    for (LPCSTR name : kLoadedByBareName) AfxLoadSystemDll(name);
}

HMODULE AfxLoadSystemDll(LPCSTR name) {
    char path[MAX_PATH];
    const UINT length = ::GetSystemDirectoryA(path, MAX_PATH);
    if (length == 0 || length + 1 + ::lstrlenA(name) >= MAX_PATH) return nullptr;
    path[length] = '\\';
    ::lstrcpyA(path + length + 1, name);
    // A DLL's own imports are looked for as if by bare name, the executable's folder first where the
    // search is not restricted (XP, Vista, 7 without KB2533623); with the altered search path they
    // are looked for beside the DLL, in the system directory, first.
    return ::LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
