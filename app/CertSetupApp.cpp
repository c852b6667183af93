// Start-up of the tool: the main dialog is the whole run.
#include "app/CertSetupApp.h"

#include <commctrl.h>

#include "app/CertSetupDlg.h"

BEGIN_MESSAGE_MAP(CCertSetupApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CCertSetupApp theApp;

// No name: the framework takes it from the executable, as there is no title string.
CCertSetupApp::CCertSetupApp() : CWinApp(nullptr) {}

BOOL CCertSetupApp::InitInstance() {
    InitCommonControls();
    CWinApp::InitInstance();
    SetRegistryKey("アプリケーション ウィザードで生成されたローカル アプリケーション");

    CCertSetupDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // Returning FALSE ends the process without a message loop of its own.
    return FALSE;
}
