// Start-up of the tool: the main dialog is the whole run.
#include "app/CertSetupApp.h"

#include "app/CertSetupDlg.h"
#include "framework/SystemDlls.h"

BEGIN_MESSAGE_MAP(CCertSetupApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CCertSetupApp theApp;

namespace {

// COMCTL32 is no KnownDLL: imported, it would be looked for beside the executable first.
void InitCommonControlsFromSystem() {
    typedef void(WINAPI * InitCommonControlsCall)();
    const InitCommonControlsCall init =
        AfxGetCall<InitCommonControlsCall>(AfxLoadSystemDll("comctl32.dll"), "InitCommonControls");
    if (init) init();
}

}  // namespace

// No name: the framework takes it from the executable, as there is no title string.
CCertSetupApp::CCertSetupApp() : CWinApp(nullptr) {}

BOOL CCertSetupApp::InitInstance() {
    InitCommonControlsFromSystem();
    CWinApp::InitInstance();
    SetRegistryKey("アプリケーション ウィザードで生成されたローカル アプリケーション");

    CCertSetupDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // Returning FALSE ends the process without a message loop of its own.
    return FALSE;
}
