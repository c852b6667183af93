// The main dialog's EncodeBase64; the encoder itself stays free of Windows headers so that it also builds natively.
#include "app/CertSetupDlg.h"
#include "base64/Base64Encode.h"

int CCertSetupDlg::EncodeBase64(char* output, const unsigned char* input, UINT count) {
    return Base64Encode(output, input, count);
}
