// "Base64表示": pick a file and show its bytes as one line of Base64 text.
#include "app/CertSetupDlg.h"
#include "app/CertificatePicker.h"
#include "app/CommandLock.h"
#include "base64/Base64FileText.h"
#include "base64/InputFile.h"
#include "base64/ShowBase64Dlg.h"

void CCertSetupDlg::OnBnClickedBase64() {
    CCommandLock lock(*this, m_commandRunning);
    if (!lock.IsEngaged()) return;
    char path[MAX_PATH];
    if (!PickCertificate(path)) return;
    CShowBase64Dlg dlg;
    bool show = true;
    // A file that cannot be opened, such as one another program holds, shows an empty box.
    CInputFile file(path);
    if (file.IsOpen()) {
        const Base64ReadResult outcome = ReadBase64Text(file, *this, dlg, kMaxBase64ShownBytes);
        file.Close();
        // The text of only some of the file must never pass for the whole of it.
        show = outcome.status == Base64Read::Complete;
        if (!show) ReportBase64ReadFailure(outcome, path);
    }
    if (show) dlg.DoModal();
    // The buttons come back before the result dialog object and its text go; declared after the
    // lock, the dialog would otherwise be destroyed first.
    lock.Release();
}
