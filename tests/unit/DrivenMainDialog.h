// The main dialog on its real template, driven through its message maps as a user would drive it.
#pragma once

#include <string>
#include <vector>

#include "app/CertSetupDlg.h"

// Whenever its thread waits for input, the next step runs: a picker gets the file, or is cancelled
// when there is none, a result dialog is noted and closed, and an idle main dialog gets the next
// click, then OK. A script that goes wrong ends the dialog with IDABORT after about ten seconds
// instead of hanging the test.
class CDrivenCertSetupDlg : public CCertSetupDlg {
public:
    CDrivenCertSetupDlg(std::vector<int> clicks, const char* file);

    // The application's main window while it runs, as the program's entry makes it, so that the
    // dialogs and boxes it opens get the same default owner as in the program.
    INT_PTR DoModal() override;

    bool Dispatch(UINT message, WPARAM wParam, INT_PTR& result) { return OnWndMsg(message, wParam, 0, result); }
    // Every command button disabled, as the command lock leaves them.
    bool CommandButtonsLocked() const;

    // What each step saw, in order: "picker, locked", "result <text>, locked", "no button <id>",
    // "gave up".
    std::vector<std::string> m_steps;
    // Clicks posted to the main dialog when the first picker shows, as another program could post
    // them; the picker is looked at again on the next step before it is answered.
    std::vector<int> m_postWhilePicking;

protected:
    BOOL OnInitDialog() override;

private:
    static void CALLBACK OnTimer(HWND dialog, UINT, UINT_PTR, DWORD);
    void Step();
    void GiveUpWhenOverdue();
    HWND OtherDialog() const;
    void Answer(HWND other, bool locked);
    void ClickNext();
    void PostClick(int id);

    std::vector<int> m_clicks;
    const char* m_file;
    size_t m_next = 0;
    int m_ticks = 0;
    bool m_gaveUp = false;
};
