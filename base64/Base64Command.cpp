// "Base64表示": pick a file and show its bytes as one line of Base64 text.
#include "../app/CertSetupDlg.h"
#include "../app/CertificatePicker.h"
#include "../app/CommandLock.h"

void CCertSetupDlg::OnBnClickedBase64() {
    CCommandLock lock(*this);
    char path[MAX_PATH];
    if (!PickCertificate(path)) {
        lock.Release();
        return;
    }
    lock.Release();
}
