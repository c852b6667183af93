// "開始": pick the certificate and put it over the placeholders of the first removable drive that has any.
#include "../app/CertSetupDlg.h"
#include "../app/CertificatePicker.h"
#include "../app/CommandLock.h"

void CCertSetupDlg::OnBnClickedStart() {
    CCommandLock lock(*this);
    char sourcePath[MAX_PATH];
    if (!PickCertificate(sourcePath)) {
        lock.Release();
        return;
    }
    lock.Release();
}
