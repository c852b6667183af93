// "開始": pick the certificate and put it over the placeholders of the first removable drive that has any.
#include "app/CertSetupDlg.h"
#include "app/CertificatePicker.h"
#include "app/CommandLock.h"
#include "framework/MessageBox.h"
#include "placement/RemovableDrives.h"

void CCertSetupDlg::OnBnClickedStart() {
    CCommandLock lock(*this, m_commandRunning);
    if (!lock.IsEngaged()) return;
    char sourcePath[MAX_PATH];
    if (!PickCertificate(sourcePath)) return;
    // A drive that held a placeholder ends the command whatever the answers and the copies gave.
    const bool found =
        SearchRemovableDrives([&](const char* root) { return ReplacePlaceholders("CERTKEY.PFX", sourcePath, root); });
    if (!found) AfxMessageBox("リムーバブルドライブに\nCERTKEY.PFXが見つかりませんでした。", MB_OK, 0);
}
