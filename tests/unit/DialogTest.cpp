// Modal dialogs on the real templates: who owns them, where they open, and the exception boundary.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

#include "app/CertSetupApp.h"
#include "app/CommandButtons.h"
#include "app/CommandLock.h"
#include "base64/ShowBase64Dlg.h"
#include "framework/Dialog.h"
#include "framework/DialogPlacement.h"
#include "framework/MessageBox.h"
#include "res/resource.h"
#include "tests/unit/MessageBoxRecorder.h"

namespace {

// Records where it opened and who owns it, then ends itself.
class CProbeDialog : public CDialog {
public:
    using CDialog::CDialog;

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        ::GetWindowRect(m_hWnd, &m_rect);
        m_owner = ::GetWindow(m_hWnd, GW_OWNER);
        ::PostMessageA(m_hWnd, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    }

    RECT m_rect{};
    HWND m_owner = nullptr;
};

// A visible top-level window to stand in for the main window.
class TopLevelWindow {
public:
    TopLevelWindow(int x, int y, int width, int height) {
        wnd.m_hWnd = ::CreateWindowExA(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE | WS_CAPTION, x, y, width, height,
                                       nullptr, nullptr, nullptr, nullptr);
    }
    ~TopLevelWindow() { ::DestroyWindow(wnd.m_hWnd); }
    RECT Rect() const {
        RECT rect;
        ::GetWindowRect(wnd.m_hWnd, &rect);
        return rect;
    }

    CWnd wnd;
};

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override { message_boxes::Reset(); }
    void TearDown() override { theApp.m_pMainWnd = nullptr; }
};

void ExpectCentredOver(const RECT& reference, const RECT& window) {
    EXPECT_NEAR((reference.left + reference.right) / 2, (window.left + window.right) / 2, 1);
    EXPECT_NEAR((reference.top + reference.bottom) / 2, (window.top + window.bottom) / 2, 1);
}

RECT WorkArea() {
    RECT work;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

}  // namespace

using DialogOwner = MainWindowTest;

TEST_F(DialogOwner, WithoutMainWindowOrParentOpensCentredOnTheScreen) {
    CProbeDialog dialog(IDD_SHOWBASE64_DIALOG);
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ(nullptr, dialog.m_owner);
    ExpectCentredOver(WorkArea(), dialog.m_rect);
}

TEST_F(DialogOwner, WithoutParentTheMainWindowOwnsItAndItOpensCentredOverIt) {
    TopLevelWindow main(40, 60, 700, 500);
    theApp.m_pMainWnd = &main.wnd;
    CProbeDialog dialog(IDD_SHOWBASE64_DIALOG);
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ(main.wnd.m_hWnd, dialog.m_owner);
    ExpectCentredOver(main.Rect(), dialog.m_rect);
    EXPECT_EQ(&main.wnd, theApp.m_pMainWnd);
}

// Over a minimised window it would open where the window's icon is, or off the screen.
TEST_F(DialogOwner, WhileTheMainWindowIsMinimisedItOpensCentredOnTheScreen) {
    TopLevelWindow main(40, 60, 700, 500);
    ::ShowWindow(main.wnd.m_hWnd, SW_MINIMIZE);
    ASSERT_TRUE(::IsIconic(main.wnd.m_hWnd));
    theApp.m_pMainWnd = &main.wnd;
    CProbeDialog dialog(IDD_SHOWBASE64_DIALOG);
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ(main.wnd.m_hWnd, dialog.m_owner);
    ExpectCentredOver(WorkArea(), dialog.m_rect);
}

TEST_F(DialogOwner, AGivenParentOwnsIt) {
    TopLevelWindow main(40, 60, 700, 500);
    TopLevelWindow parent(300, 200, 600, 500);
    theApp.m_pMainWnd = &main.wnd;
    CProbeDialog dialog(IDD_SHOWBASE64_DIALOG, &parent.wnd);
    dialog.DoModal();
    EXPECT_EQ(parent.wnd.m_hWnd, dialog.m_owner);
    ExpectCentredOver(parent.Rect(), dialog.m_rect);
}

TEST_F(DialogOwner, TheMainWindowItselfHasNoOwnerAndStopsBeingItWhenItEnds) {
    CProbeDialog dialog(IDD_CERTSETUP_DIALOG);
    theApp.m_pMainWnd = &dialog;
    dialog.DoModal();
    EXPECT_EQ(nullptr, dialog.m_owner);
    ExpectCentredOver(WorkArea(), dialog.m_rect);
    EXPECT_EQ(nullptr, theApp.m_pMainWnd) << "the ended dialog is still the main window";
    EXPECT_EQ(nullptr, dialog.m_hWnd) << "the ended dialog still names its destroyed window";
}

namespace {

// Its command throws while the command lock is engaged.
class CThrowingDialog : public CDialog {
public:
    explicit CThrowingDialog(std::function<void()> fail) : CDialog(IDD_CERTSETUP_DIALOG), m_fail(std::move(fail)) {}

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        ::PostMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_START, BN_CLICKED), 0);
        ::PostMessageA(m_hWnd, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    }

    bool m_buttonsEnabledAfterwards = false;

protected:
    void OnStart() {
        CCommandLock lock(*this, m_commandRunning);
        m_fail();
    }
    void OnCancel() override {
        m_buttonsEnabledAfterwards = true;
        for (int id : kCommandButtons)
            m_buttonsEnabledAfterwards = m_buttonsEnabledAfterwards && ::IsWindowEnabled(::GetDlgItem(m_hWnd, id));
        CDialog::OnCancel();
    }

    std::function<void()> m_fail;
    bool m_commandRunning = false;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThrowingDialog, CDialog)
    ON_BN_CLICKED(IDC_START, &CThrowingDialog::OnStart)
END_MESSAGE_MAP()

}  // namespace

TEST_F(MainWindowTest, AnythingThrownInAHandlerShowsAMessageAndTheDialogGoesOn) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        const char* message;
    };
    const char* const unexpected = "予期しないエラーのため、操作を完了できませんでした。";
    const Case cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); }, "メモリが不足しているため、操作を完了できませんでした。"},
        {"another std::exception", [] { throw std::logic_error("bug"); }, unexpected},
        {"not a std::exception", [] { throw 42; }, unexpected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        message_boxes::Reset();
        CThrowingDialog dialog(c.fail);
        theApp.m_pMainWnd = &dialog;
        EXPECT_EQ(IDCANCEL, dialog.DoModal()) << "the dialog did not survive the exception";
        EXPECT_TRUE(dialog.m_buttonsEnabledAfterwards) << "the command lock was not released";
        ASSERT_EQ(1u, message_boxes::Shown().size());
        EXPECT_EQ(c.message, message_boxes::Shown()[0].text);
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONSTOP), message_boxes::Shown()[0].style);
    }
}

TEST_F(MainWindowTest, MessageBoxesAreOwnedByTheMainWindowAndCaptionedWithTheProgramName) {
    struct Case {
        UINT type;
        UINT style;
    };
    const Case cases[] = {
        {MB_OK, MB_OK | MB_ICONEXCLAMATION},
        {MB_YESNO, MB_YESNO | MB_ICONQUESTION},
        {MB_OK | MB_ICONINFORMATION, MB_OK | MB_ICONINFORMATION},
    };
    TopLevelWindow main(0, 0, 300, 200);
    theApp.m_pMainWnd = &main.wnd;
    for (const Case& c : cases) AfxMessageBox("本文", c.type, 0);

    ASSERT_EQ(3u, message_boxes::Shown().size());
    for (size_t i = 0; i < 3; ++i) {
        const RecordedMessageBox& box = message_boxes::Shown()[i];
        EXPECT_EQ(main.wnd.m_hWnd, box.owner);
        // The executable's name without its extension, as there is no title string.
        EXPECT_EQ("CertSetupTests", box.caption);
        EXPECT_EQ("本文", box.text);
        EXPECT_EQ(cases[i].style, box.style) << i;
    }
}

namespace {

// Counts how often it is set up; once open, it can get what another program could post.
template <class Base>
class CInitCounter : public Base {
public:
    using Base::Base;

    BOOL OnInitDialog() override {
        ++m_inits;
        const BOOL result = Base::OnInitDialog();
        if (m_post) {
            m_post = false;
            ::PostMessageA(this->m_hWnd, WM_INITDIALOG, 0, m_posted);
            ::PostMessageA(this->m_hWnd, WM_COMMAND, IDCANCEL, 0);
        }
        return result;
    }

    // Once open, WM_INITDIALOG with this parameter is posted to it, then Cancel.
    void PostOnceOpen(LPARAM posted) {
        m_post = true;
        m_posted = posted;
    }

    int m_inits = 0;

private:
    bool m_post = false;
    LPARAM m_posted = 0;
};

template <class Dialog>
void ExpectAPostedInitDialogChangesNothing(Dialog& dialog, LPARAM posted) {
    dialog.PostOnceOpen(posted);
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ(1, dialog.m_inits) << "set up again";
}

}  // namespace

// The parameter of a posted WM_INITDIALOG is no object: a dialog neither takes it for its own nor is
// set up again. Given another object first, a dialog that took it fails here; given 0, it would crash.
TEST(DialogProcedure, APostedInitDialogChangesNothing) {
    {
        SCOPED_TRACE("the main dialog, given another dialog object");
        CInitCounter<CDialog> other(IDD_CERTSETUP_DIALOG);
        CInitCounter<CDialog> main(IDD_CERTSETUP_DIALOG);
        ExpectAPostedInitDialogChangesNothing(main, reinterpret_cast<LPARAM>(&other));
        EXPECT_EQ(0, other.m_inits) << "the posted object was taken for the dialog";
    }
    {
        SCOPED_TRACE("the main dialog, given 0");
        CInitCounter<CDialog> main(IDD_CERTSETUP_DIALOG);
        ExpectAPostedInitDialogChangesNothing(main, 0);
    }
    {
        SCOPED_TRACE("the result dialog, given 0");
        CInitCounter<CShowBase64Dlg> result;
        ExpectAPostedInitDialogChangesNothing(result, 0);
    }
}

namespace {

std::vector<BYTE> ExtendedTemplateHeader(DWORD style, short x, short y) {
    std::vector<BYTE> bytes(26, 0);
    const WORD version = 1;
    const WORD signature = 0xFFFF;
    std::memcpy(&bytes[0], &version, 2);
    std::memcpy(&bytes[2], &signature, 2);
    std::memcpy(&bytes[12], &style, 4);
    std::memcpy(&bytes[18], &x, 2);
    std::memcpy(&bytes[20], &y, 2);
    return bytes;
}

std::vector<BYTE> PlainTemplateHeader(DWORD style, short x, short y) {
    std::vector<BYTE> bytes(18, 0);
    std::memcpy(&bytes[0], &style, 4);
    std::memcpy(&bytes[10], &x, 2);
    std::memcpy(&bytes[12], &y, 2);
    return bytes;
}

}  // namespace

TEST(DialogPlacement, OnlyTemplatesAtTheOriginWithoutACentringStyleAreCentred) {
    const DWORD popup = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    struct Case {
        std::vector<BYTE> header;
        bool unplaced;
    };
    const Case cases[] = {
        {ExtendedTemplateHeader(popup, 0, 0), true},
        {ExtendedTemplateHeader(popup | DS_CENTER, 0, 0), false},
        {ExtendedTemplateHeader(popup | DS_CENTERMOUSE, 0, 0), false},
        {ExtendedTemplateHeader(popup, 0, 7), false},
        {ExtendedTemplateHeader(popup, 7, 0), false},
        {PlainTemplateHeader(popup, 0, 0), true},
        {PlainTemplateHeader(popup, 0, 7), false},
        {PlainTemplateHeader(popup, 7, 0), false},
        {PlainTemplateHeader(popup, 10, 20), false},
        {PlainTemplateHeader(WS_CHILD, 0, 0), false},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        EXPECT_EQ(cases[i].unplaced, IsUnplacedTemplateHeader(cases[i].header.data())) << i;
}

TEST(DialogPlacement, CentresOverTheReferenceWithinTheWorkArea) {
    struct Case {
        SIZE window;
        RECT reference;
        POINT expected;
    };
    const RECT work{0, 0, 1000, 800};
    const Case cases[] = {
        {{200, 100}, {0, 0, 1000, 800}, {400, 350}},     {{200, 100}, {100, 100, 500, 300}, {200, 150}},
        {{200, 100}, {900, 750, 1100, 850}, {800, 700}},  // pulled back inside on the right and bottom
        {{200, 100}, {-500, -400, -300, -300}, {0, 0}},   // and on the left and top
        {{1200, 900}, {0, 0, 1000, 800}, {0, 0}},         // too large: the caption stays on screen
    };
    for (const Case& c : cases) {
        const POINT origin = CenteredOrigin(c.window, c.reference, work);
        EXPECT_EQ(c.expected.x, origin.x) << c.reference.left << "," << c.reference.top;
        EXPECT_EQ(c.expected.y, origin.y) << c.reference.left << "," << c.reference.top;
    }
}
