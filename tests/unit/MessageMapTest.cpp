// Dispatch through message maps: derived entries first, then the base's, then the application's
// commands; and the program's own maps driven to their handlers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CertSetupApp.h"
#include "app/CertSetupDlg.h"
#include "framework/Dialog.h"
#include "res/resource.h"
#include "tests/common/UserInteraction.h"
#include "tests/unit/DrivenMainDialog.h"
#include "tests/unit/MessageBoxRecorder.h"
#include "tests/unit/ScriptedDrives.h"
#include "tests/unit/TempFile.h"

namespace {

std::vector<std::string> g_calls;

class CBaseTarget : public CWnd {
public:
    // Exposed so that the test can feed messages without a window.
    bool Dispatch(UINT message, WPARAM wParam, INT_PTR& result) { return OnWndMsg(message, wParam, 0, result); }

protected:
    void OnFirst() { g_calls.push_back("base first"); }
    void OnSecond() { g_calls.push_back("base second"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTarget, CWnd)
    ON_BN_CLICKED(10, &CBaseTarget::OnFirst)
    ON_BN_CLICKED(11, &CBaseTarget::OnSecond)
END_MESSAGE_MAP()

class CDerivedTarget : public CBaseTarget {
public:
    bool m_nestedPaintHandled = true;

protected:
    void OnSecond() { g_calls.push_back("derived second"); }
    // As a command whose modal loop delivers a paint of the same window while it runs.
    void OnNestedLoop() {
        g_calls.push_back("nested loop");
        INT_PTR result = 0;
        m_nestedPaintHandled = OnWndMsg(WM_PAINT, 0, 0, result);
    }
    void OnPaint() {
        g_calls.push_back("paint");
        CWnd::OnPaint();
    }
    HCURSOR OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(0x1234); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
    ON_BN_CLICKED(11, &CDerivedTarget::OnSecond)
    ON_BN_CLICKED(13, &CDerivedTarget::OnNestedLoop)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

// A message of a shape that the program's maps do not know: one thunk cracks its parameters for the
// handler, and one entry names it.
template <class T, class Owner, void (Owner::*Handler)(UINT, int, int)>
INT_PTR CallSizeHandler(CCmdTarget& target, WPARAM wParam, LPARAM lParam) {
    (AfxHandlerTarget<T, Owner>(target).*Handler)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
    return TRUE;
}

// A real dialog, so that the parameters come through the dialog procedure.
class CSizedDialog : public CDialog {
public:
    CSizedDialog() : CDialog(IDD_SHOWBASE64_DIALOG) {}

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        ::SendMessageA(m_hWnd, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(120, 340));
        EndDialog(IDOK);
        return TRUE;
    }

    std::string m_sized;

protected:
    void OnSize(UINT type, int cx, int cy) {
        m_sized = std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSizedDialog, CDialog)
    {WM_SIZE, 0, 0, AFX_HANDLER(CallSizeHandler, &CSizedDialog::OnSize)},
END_MESSAGE_MAP()

}  // namespace

TEST(MessageMap, AHandlerGetsTheParametersThatTheDialogProcedureGot) {
    CSizedDialog dialog;
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ("2 120x340", dialog.m_sized);
}

TEST(MessageMap, DerivedEntriesComeFirstAndTheBaseMapIsChained) {
    g_calls.clear();
    CDerivedTarget target;
    INT_PTR result = 0;
    // A handled command tells the dialog manager so.
    for (WORD id : {11, 10}) {
        result = -1;
        EXPECT_TRUE(target.Dispatch(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), result));
        EXPECT_EQ(TRUE, result) << id;
    }
    EXPECT_FALSE(target.Dispatch(WM_COMMAND, MAKEWPARAM(10, BN_SETFOCUS), result)) << "another notification";
    EXPECT_FALSE(target.Dispatch(WM_COMMAND, MAKEWPARAM(12, BN_CLICKED), result));
    EXPECT_EQ((std::vector<std::string>{"derived second", "base first"}), g_calls);
}

TEST(MessageMap, ResultsAndDefaultProcessing) {
    g_calls.clear();
    CDerivedTarget target;
    INT_PTR result = 0;
    EXPECT_TRUE(target.Dispatch(WM_QUERYDRAGICON, 0, result));
    EXPECT_EQ(0x1234, result) << "the cursor is the dialog procedure's result";
    // A handler that ends in the base's default processing leaves the message to the platform.
    EXPECT_FALSE(target.Dispatch(WM_PAINT, 0, result));
    EXPECT_EQ(std::vector<std::string>{"paint"}, g_calls);
    EXPECT_FALSE(target.Dispatch(WM_TIMER, 0, result));
}

TEST(MessageMap, AHandlerThatDispatchesAPaintToItsOwnWindowStaysHandled) {
    g_calls.clear();
    CDerivedTarget target;
    INT_PTR result = 0;
    EXPECT_TRUE(target.Dispatch(WM_COMMAND, MAKEWPARAM(13, BN_CLICKED), result))
        << "the nested paint's default processing was taken for the click's";
    EXPECT_FALSE(target.m_nestedPaintHandled) << "the paint itself still goes to default processing";
    EXPECT_EQ((std::vector<std::string>{"nested loop", "paint"}), g_calls);
    EXPECT_FALSE(target.Dispatch(WM_PAINT, 0, result)) << "a later paint";
}

TEST(MessageMap, CommandsNoWindowHandlesReachTheApplication) {
    CBaseTarget target;
    INT_PTR result = 0;
    EXPECT_TRUE(target.Dispatch(WM_COMMAND, MAKEWPARAM(ID_HELP, 0), result));
    // Only commands: another message whose first parameter happens to be the command's id is not Help.
    EXPECT_FALSE(target.Dispatch(WM_TIMER, ID_HELP, result));
}

TEST(MessageMap, TheMainDialogGivesItsIconWhenDraggedAndLeavesHelpToTheApplication) {
    CDrivenCertSetupDlg dialog({}, "");
    INT_PTR result = 0;
    EXPECT_TRUE(dialog.Dispatch(WM_QUERYDRAGICON, 0, result));
    EXPECT_EQ(reinterpret_cast<INT_PTR>(::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME))),
              result);
    EXPECT_TRUE(dialog.Dispatch(WM_COMMAND, MAKEWPARAM(ID_HELP, 0), result));
}

TEST(MessageMap, EachButtonOfTheMainDialogReachesItsCommandAndOkEndsIt) {
    message_boxes::Reset();
    scripted_drives::Reset();
    const TempFile certificate("abc");
    CDrivenCertSetupDlg dialog({IDC_START, IDC_BASE64}, certificate.Path());
    const INT_PTR ended = dialog.DoModal();

    EXPECT_EQ(IDOK, ended);
    // The Start command finds no removable drive; the Base64 command shows the file's text.
    EXPECT_EQ((std::vector<std::string>{"picker, locked", "picker, locked", "result YWJj, locked"}), dialog.m_steps);
    ASSERT_EQ(1u, message_boxes::Shown().size());
    EXPECT_EQ(kNotFoundText, message_boxes::Shown()[0].text);
    EXPECT_EQ(kNoticeStyle, message_boxes::Shown()[0].style);
}

TEST(RuntimeClass, DialogRecordsChainToTheRoot) {
    const CRuntimeClass* record = RUNTIME_CLASS(CDialog);
    std::vector<std::string> names;
    for (; record; record = record->m_pBaseClass) names.push_back(record->m_lpszClassName);
    EXPECT_EQ((std::vector<std::string>{"CDialog", "CWnd", "CCmdTarget", "CObject"}), names);
    CDialog dialog(IDD_SHOWBASE64_DIALOG);
    EXPECT_EQ(RUNTIME_CLASS(CDialog), dialog.GetRuntimeClass());
}
