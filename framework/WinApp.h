// The one application object: start-up, its name, and the main window that owns every other window.
#pragma once

#include "framework/CmdTarget.h"
#include "framework/String.h"

class CWnd;

// The framework's standard Help command.
#define ID_HELP 0xE146

class CWinApp : public CCmdTarget {
public:
    // A null name leaves the name to be taken from the executable's file name.
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();

    // Names the registry root for profile settings; nothing is read or written under it.
    void SetRegistryKey(LPCSTR lpszRegistryKey);
    void OnHelp();

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    CString m_strAppName;
    CString m_strRegistryKey;

    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();

// Sets the instance and, where the constructor got none, the application's name.
void AfxWinInit(HINSTANCE hInstance);
// Sets the process up (where DLLs come from, the error mode), then runs InitInstance, which is
// the whole program for a dialog application.
int AfxWinMain(HINSTANCE hInstance);

// Resources live in the executable itself.
HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType);
