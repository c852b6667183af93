// The picker has no owner window: only the command lock guards the main dialog meanwhile.
#include "app/CertificatePicker.h"

#include <cstring>

#include "framework/SystemDlls.h"

const char kCertificateFilter[] = "PFXファイル(*.pfx)\0*.pfx\0すべてのファイル(*.*)\0*.*\0";
const size_t kCertificateFilterSize = sizeof kCertificateFilter;

void PrepareCertificatePicker(OPENFILENAMEA& record, char (&path)[MAX_PATH]) {
    std::memset(path, 0, sizeof path);
    std::memset(&record, 0, sizeof record);
    // The size of the record without its three trailing members.
    record.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    record.lpstrFilter = kCertificateFilter;
    record.lpstrFile = path;
    record.nMaxFile = MAX_PATH;
    record.Flags = OFN_FILEMUSTEXIST;
}

// COMDLG32 is loaded from the system directory, not imported: loaded with the executable, its own
// import of COMCTL32 would be looked for beside the executable (Wine does) before start-up has
// set anything up.
bool PickCertificate(char (&path)[MAX_PATH]) {
    typedef BOOL(WINAPI * GetOpenFileNameCall)(OPENFILENAMEA*);
    static const GetOpenFileNameCall getOpenFileName =
        AfxGetCall<GetOpenFileNameCall>(AfxLoadSystemDll("comdlg32.dll"), "GetOpenFileNameA");
    OPENFILENAMEA record;
    PrepareCertificatePicker(record, path);
    return getOpenFileName && getOpenFileName(&record) != FALSE;
}
