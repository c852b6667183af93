// The application object registers itself when it is constructed, during static initialisation.
#include "framework/WinApp.h"

#include "framework/MessageBox.h"
#include "framework/SystemDlls.h"

namespace {
CWinApp* g_app = nullptr;

CString NameFromModule(HINSTANCE module) {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(module, path, MAX_PATH);
    // Stepping with CharNextA keeps a double-byte character whose trail byte is a backslash whole.
    char* name = path;
    char* extension = nullptr;
    for (char* p = path; *p; p = ::CharNextA(p)) {
        if (*p == '\\' || *p == '/') {
            name = p + 1;
            extension = nullptr;
        } else if (*p == '.') {
            extension = p;
        }
    }
    if (extension) *extension = '\0';
    return CString(name);
}

// DEP for good, whatever the header's NX_COMPAT does on the system: Windows XP SP3 and Vista SP1
// added the call for programs to opt in at run time. Where DEP was fixed when the process was
// created, or the system's policy is always on or off, it fails harmlessly.
void EnableDataExecutionPrevention() {
    typedef BOOL(WINAPI * SetProcessDEPPolicyCall)(DWORD);
    const SetProcessDEPPolicyCall setPolicy =
        AfxGetCall<SetProcessDEPPolicyCall>(::GetModuleHandleA("kernel32.dll"), "SetProcessDEPPolicy");
    // PROCESS_DEP_ENABLE, which the headers declare only for Vista and later.
    const DWORD enable = 0x1;
    if (setPolicy) setPolicy(enable);
}

}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR lpszAppName) : m_strAppName(lpszAppName) { g_app = this; }

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey) { m_strRegistryKey = CString(lpszRegistryKey); }

// There is no help file to open.
void CWinApp::OnHelp() {}

CWinApp* AfxGetApp() { return g_app; }

void AfxWinInit(HINSTANCE hInstance) {
    CWinApp* app = AfxGetApp();
    app->m_hInstance = hInstance;
    if (app->m_strAppName.IsEmpty()) app->m_strAppName = NameFromModule(hInstance);
}

int AfxWinMain(HINSTANCE hInstance) {
    // Before any window and any other DLL.
    AfxLoadDllsOnlyFromSystem();
    EnableDataExecutionPrevention();
    // A drive without a medium (an empty card slot or optical drive) then fails its queries
    // silently instead of raising the system's "no disk" box. Windows XP has no GetErrorMode, so
    // the inherited mode comes from the first call and is kept.
    const UINT inherited = ::SetErrorMode(SEM_FAILCRITICALERRORS);
    ::SetErrorMode(inherited | SEM_FAILCRITICALERRORS);
    AfxWinInit(hInstance);
    try {
        AfxGetApp()->InitInstance();
    } catch (...) {
        // Nothing thrown may end the process without a word to the user.
        AfxReportCurrentException();
    }
    return 0;
}

HINSTANCE AfxFindResourceHandle(LPCSTR, LPCSTR) { return ::GetModuleHandleA(nullptr); }
