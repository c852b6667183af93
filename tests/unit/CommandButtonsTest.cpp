// The main dialog's command buttons, from their one list (app/CommandButtons.h): the lock copes with
// a template that lacks one of them, and each has a handler and takes the lock.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/CertSetupDlg.h"
#include "app/CommandButtons.h"
#include "app/CommandLock.h"
#include "res/resource.h"
#include "tests/unit/DrivenMainDialog.h"
#include "tests/unit/MessageBoxRecorder.h"
#include "tests/unit/ScriptedDrives.h"

namespace {

bool TookTheLock(const std::string& step) {
    const std::string locked = ", locked";
    return step.size() >= locked.size() && step.compare(step.size() - locked.size(), locked.size(), locked) == 0;
}

// The main dialog with one listed button gone, as a template that lacks it would give it; it
// engages the lock and notes what each button showed, then releases it and notes that again.
class CDialogWithoutAButton : public CDialog {
public:
    explicit CDialogWithoutAButton(int missing) : CDialog(IDD_CERTSETUP_DIALOG), m_missing(missing) {}

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        ::DestroyWindow(::GetDlgItem(m_hWnd, m_missing));
        bool running = false;
        CCommandLock lock(*this, running);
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

// Runs the check once the main dialog's window exists, then ends the dialog.
class CDialogThatRuns : public CDialog {
public:
    explicit CDialogThatRuns(std::function<void(CDialog&)> run)
        : CDialog(IDD_CERTSETUP_DIALOG), m_run(std::move(run)) {}

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_run(*this);
        EndDialog(IDOK);
        return TRUE;
    }

private:
    std::function<void(CDialog&)> m_run;
};

}  // namespace

// A later Release, or the end of the lock's scope, must not give back the buttons of a lock engaged since.
TEST(CommandLock, OnlyTheFirstReleaseGivesTheButtonsBack) {
    bool lockedAfterwards = false;
    CDialogThatRuns dialog([&](CDialog& main) {
        bool running = false;
        CCommandLock first(main, running);
        first.Release();
        CCommandLock second(main, running);
        first.Release();
        lockedAfterwards = second.IsEngaged() && running && CommandItemsAre(main.m_hWnd, false);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_TRUE(lockedAfterwards) << "a second Release gave the buttons back";
}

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

// Each listed button clicked on the real dialog, every picker cancelled: 終了 ends the dialog, and
// any other runs a command that shows something, a picker or a message box, only while the lock
// holds every button, and gives them back at its end.
class EachCommandButton : public testing::TestWithParam<int> {};

TEST_P(EachCommandButton, HasAHandlerAndEndsTheDialogOrTakesTheLock) {
    const int id = GetParam();
    CDrivenCertSetupDlg dialog({id}, nullptr);
    EXPECT_TRUE(dialog.FindMessageEntry(WM_COMMAND, BN_CLICKED, id))
        << "button " << id << " has no entry in the main dialog's message map";
    message_boxes::Reset();
    scripted_drives::Reset();
    message_boxes::OnShow([&dialog](const RecordedMessageBox& box) {
        dialog.m_steps.push_back("message box " + box.text +
                                 (dialog.CommandButtonsLocked() ? ", locked" : ", not locked"));
        return 0;
    });
    const INT_PTR ended = dialog.DoModal();
    message_boxes::Reset();

    if (id == IDCANCEL) {
        EXPECT_EQ(IDCANCEL, ended) << "終了 did not end the dialog";
        EXPECT_EQ(std::vector<std::string>{}, dialog.m_steps);
        return;
    }
    EXPECT_EQ(IDOK, ended) << "the dialog did not come back to OK: " << testing::PrintToString(dialog.m_steps);
    EXPECT_FALSE(dialog.m_steps.empty()) << "clicking button " << id << " showed nothing";
    for (const std::string& step : dialog.m_steps) EXPECT_TRUE(TookTheLock(step)) << step;
}

INSTANTIATE_TEST_SUITE_P(MainDialog, EachCommandButton, testing::ValuesIn(kCommandButtons),
                         [](const testing::TestParamInfo<int>& info) { return "Button" + std::to_string(info.param); });

// As another program could post them: a command that arrives while one runs does nothing, so no second
// picker opens and the buttons stay locked behind the first.
TEST(CommandLock, CommandsPostedWhileAPickerIsOpenDoNothing) {
    for (int id : {IDC_START, IDC_BASE64}) {
        SCOPED_TRACE("while the picker of button " + std::to_string(id) + " is open");
        message_boxes::Reset();
        scripted_drives::Reset();
        CDrivenCertSetupDlg dialog({id}, nullptr);
        dialog.m_postWhilePicking = {IDC_START, IDC_BASE64};
        EXPECT_EQ(IDOK, dialog.DoModal());
        EXPECT_EQ((std::vector<std::string>{"picker, locked", "picker, locked"}), dialog.m_steps);
        EXPECT_TRUE(message_boxes::Shown().empty());
    }
}
