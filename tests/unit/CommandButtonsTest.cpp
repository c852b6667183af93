// The main dialog's command buttons, from their one list (app/CommandButtons.h): each has a handler
// and takes the command lock, and the lock copes with a template that lacks one of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CertSetupDlg.h"
#include "app/CommandButtons.h"
#include "app/CommandLock.h"
#include "res/resource.h"

namespace {

// The main dialog with one listed button gone, as a template that lacks it would give it; it
// engages the lock and notes what each button showed, then releases it and notes that again.
class CDialogWithoutAButton : public CDialog {
public:
    explicit CDialogWithoutAButton(int missing) : CDialog(IDD_CERTSETUP_DIALOG), m_missing(missing) {}

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        ::DestroyWindow(::GetDlgItem(m_hWnd, m_missing));
        CCommandLock lock(*this);
        m_whileLocked = EnabledButtons();
        lock.Release();
        m_afterwards = EnabledButtons();
        EndDialog(IDOK);
        return TRUE;
    }

    std::vector<int> m_whileLocked;
    std::vector<int> m_afterwards;

private:
    std::vector<int> EnabledButtons() const {
        std::vector<int> enabled;
        for (int id : kCommandButtons)
            if (::IsWindowEnabled(::GetDlgItem(m_hWnd, id))) enabled.push_back(id);
        return enabled;
    }

    int m_missing;
};

}  // namespace

// A button that is not there cannot be clicked: the lock holds the others, and the command runs.
TEST(CommandLock, HoldsTheButtonsThatAreThereWhenTheTemplateLacksOne) {
    for (int missing : kCommandButtons) {
        SCOPED_TRACE("without button " + std::to_string(missing));
        CDialogWithoutAButton dialog(missing);
        ASSERT_EQ(IDOK, dialog.DoModal());
        std::vector<int> others;
        for (int id : kCommandButtons)
            if (id != missing) others.push_back(id);
        EXPECT_EQ(std::vector<int>{}, dialog.m_whileLocked);
        EXPECT_EQ(others, dialog.m_afterwards);
    }
}
