// "Base64表示": pick a file and show its bytes as one line of Base64 text.
#include "app/CertSetupDlg.h"
#include "app/CertificatePicker.h"
#include "app/CommandLock.h"
#include "base64/Base64FileText.h"
#include "base64/InputFile.h"
#include "base64/ShowBase64Dlg.h"

void CCertSetupDlg::OnBnClickedBase64() {
    CCommandLock lock(*this);
    char path[MAX_PATH];
    if (!PickCertificate(path)) {
        lock.Release();
        return;
    }
    CShowBase64Dlg dlg;
    // A file that cannot be opened, such as one another program holds, shows an empty box.
    CInputFile file(path);
    if (file.IsOpen()) {
        const Base64ReadResult outcome = ReadBase64Text(file, *this, dlg);
        file.Close();
        // The text of only some of the file must never pass for the whole of it.
        if (outcome.status != Base64Read::Complete) {
            ReportBase64ReadFailure(outcome, path);
            lock.Release();
            return;
        }
    }
    dlg.DoModal();
    lock.Release();
}
