// The in-process driver of the main dialog: one step on each tick of a timer that runs until the dialog has ended.
#include "tests/unit/DrivenMainDialog.h"

#include <utility>

#include "app/CommandButtons.h"
#include "res/resource.h"
#include "tests/common/UserInteraction.h"
#include "tests/unit/WindowText.h"

namespace {

BOOL CALLBACK FindOtherDialog(HWND window, LPARAM param) {
    auto* found = reinterpret_cast<std::pair<HWND, HWND>*>(param);
    char name[16] = {};
    ::GetClassNameA(window, name, sizeof name);
    if (window == found->first || !::IsWindowVisible(window) || std::string(name) != "#32770") return TRUE;
    found->second = window;
    return FALSE;
}

}  // namespace

CDrivenCertSetupDlg::CDrivenCertSetupDlg(std::vector<int> clicks, const char* file)
    : m_clicks(std::move(clicks)), m_file(file) {}

BOOL CDrivenCertSetupDlg::OnInitDialog() {
    const BOOL result = CCertSetupDlg::OnInitDialog();
    ::SetTimer(m_hWnd, 1, 20, &CDrivenCertSetupDlg::OnTimer);
    return result;
}

void CALLBACK CDrivenCertSetupDlg::OnTimer(HWND dialog, UINT, UINT_PTR, DWORD) {
    reinterpret_cast<CDrivenCertSetupDlg*>(::GetWindowLongPtrA(dialog, DWLP_USER))->Step();
}

void CDrivenCertSetupDlg::Step() {
    // A script that goes wrong fails the test instead of hanging it. The timer runs until the dialog
    // has ended, so that whatever opens after the last click, or after giving up, is closed too.
    if (++m_ticks > 500 && !m_gaveUp) {
        m_gaveUp = true;
        m_steps.push_back("gave up");
        EndDialog(IDABORT);
    }
    bool locked = true;
    for (int id : kCommandButtons) locked = locked && !::IsWindowEnabled(::GetDlgItem(m_hWnd, id));
    std::pair<HWND, HWND> other{m_hWnd, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindOtherDialog, reinterpret_cast<LPARAM>(&other));
    if (HWND window = other.second) {
        if (m_gaveUp) {
            ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        const std::string lock = locked ? ", locked" : ", not locked";
        if (HWND field = FileNameField(window)) {
            m_steps.push_back("picker" + lock);
            ::SetWindowTextA(field, m_file);
        } else {
            m_steps.push_back("result " + WindowText(::GetDlgItem(window, IDC_BASE64_TEXT)) + lock);
        }
        ::PostMessageA(::GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
        return;
    }
    if (locked || m_gaveUp || m_next > m_clicks.size()) return;
    // One step past the last click is the OK that ends the dialog.
    if (m_next == m_clicks.size()) {
        ++m_next;
        ::PostMessageA(m_hWnd, WM_COMMAND, IDOK, 0);
        return;
    }
    const int id = m_clicks[m_next++];
    ::PostMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, id)));
}
