// The in-process driver of the main dialog: one step on each tick of a timer that runs until the dialog has ended.
#include "tests/unit/DrivenMainDialog.h"

#include <utility>

#include "app/CertSetupApp.h"
#include "app/CommandButtons.h"
#include "res/resource.h"
#include "tests/common/UserInteraction.h"
#include "tests/unit/WindowText.h"

namespace {

// The driver's pace, and how long a script may take before the driver gives up on it.
constexpr UINT kStepMs = 20;
constexpr int kStepsBeforeGivingUp = 10000 / kStepMs;

struct OtherDialogSearch {
    HWND mainDialog;
    HWND found;
};

BOOL CALLBACK FindOtherDialog(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<OtherDialogSearch*>(param);
    char name[16] = {};
    ::GetClassNameA(window, name, sizeof name);
    if (window == search->mainDialog || !::IsWindowVisible(window) || std::string(name) != "#32770") return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

CDrivenCertSetupDlg::CDrivenCertSetupDlg(std::vector<int> clicks, const char* file)
    : m_clicks(std::move(clicks)), m_file(file) {}

INT_PTR CDrivenCertSetupDlg::DoModal() {
    theApp.m_pMainWnd = this;
    return CCertSetupDlg::DoModal();
}

bool CDrivenCertSetupDlg::CommandButtonsLocked() const { return CommandItemsAre(m_hWnd, false); }

BOOL CDrivenCertSetupDlg::OnInitDialog() {
    const BOOL result = CCertSetupDlg::OnInitDialog();
    ::SetTimer(m_hWnd, 1, kStepMs, &CDrivenCertSetupDlg::OnTimer);
    return result;
}

void CALLBACK CDrivenCertSetupDlg::OnTimer(HWND dialog, UINT, UINT_PTR, DWORD) {
    reinterpret_cast<CDrivenCertSetupDlg*>(::GetWindowLongPtrA(dialog, DWLP_USER))->Step();
}

void CDrivenCertSetupDlg::Step() {
    GiveUpWhenOverdue();
    const bool locked = CommandButtonsLocked();
    if (HWND other = OtherDialog()) {
        Answer(other, locked);
        return;
    }
    if (!locked && !m_gaveUp) ClickNext();
}

// A script that goes wrong fails the test instead of hanging it. The timer runs until the dialog has
// ended, so that whatever opens after the last click, or after giving up, is closed too.
void CDrivenCertSetupDlg::GiveUpWhenOverdue() {
    if (++m_ticks <= kStepsBeforeGivingUp || m_gaveUp) return;
    m_gaveUp = true;
    m_steps.push_back("gave up");
    EndDialog(IDABORT);
}

// The picker or result dialog that a command has open, if any.
HWND CDrivenCertSetupDlg::OtherDialog() const {
    OtherDialogSearch search{m_hWnd, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindOtherDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void CDrivenCertSetupDlg::Answer(HWND other, bool locked) {
    if (m_gaveUp) {
        ::PostMessageA(other, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    const std::string lock = locked ? ", locked" : ", not locked";
    if (HWND field = FileNameField(other)) {
        m_steps.push_back("picker" + lock);
        if (!m_postWhilePicking.empty()) {
            for (int id : m_postWhilePicking) PostClick(id);
            m_postWhilePicking.clear();
            return;
        }
        if (!m_file) {
            ::PostMessageA(other, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        ::SetWindowTextA(field, m_file);
    } else {
        m_steps.push_back("result " + WindowText(::GetDlgItem(other, IDC_BASE64_TEXT)) + lock);
    }
    ::PostMessageA(::GetDlgItem(other, IDOK), BM_CLICK, 0, 0);
}

// One step past the last click is the OK that ends the dialog.
void CDrivenCertSetupDlg::ClickNext() {
    if (m_next > m_clicks.size()) return;
    if (m_next == m_clicks.size()) {
        ++m_next;
        ::PostMessageA(m_hWnd, WM_COMMAND, IDOK, 0);
        return;
    }
    const int id = m_clicks[m_next++];
    if (!::GetDlgItem(m_hWnd, id)) {
        m_steps.push_back("no button " + std::to_string(id));
        return;
    }
    PostClick(id);
}

void CDrivenCertSetupDlg::PostClick(int id) {
    ::PostMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, id)));
}
