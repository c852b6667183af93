// The picker has no owner window: only the command lock guards the main dialog meanwhile.
#include "app/CertificatePicker.h"

#include <cstring>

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

bool PickCertificate(char (&path)[MAX_PATH]) {
    OPENFILENAMEA record;
    PrepareCertificatePicker(record, path);
    return ::GetOpenFileNameA(&record) != FALSE;
}
