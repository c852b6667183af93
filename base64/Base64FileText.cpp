// The reading step of "Base64表示": the text's size is known before the first read, so it is reserved once.
#include "base64/Base64FileText.h"

#include <algorithm>
#include <cstring>

#include "app/CertSetupDlg.h"
#include "base64/Base64Encode.h"
#include "base64/ShowBase64Dlg.h"
#include "framework/MessageBox.h"

namespace {

// A multiple of 3: when every read delivers what was asked, nothing is ever carried.
constexpr DWORD kChunkBytes = 255;

int EncodedLength(DWORD size) { return static_cast<int>((size + 2) / 3 * 4); }

}  // namespace

Base64ReadResult ReadBase64Text(CInputFile& file, CCertSetupDlg& encoder, CShowBase64Dlg& result, DWORD maxBytes) {
    DWORD high = 0;
    const DWORD size = file.GetFileSize(&high);
    // With the high part asked for, 0xFFFFFFFF is also a valid low part: only the error number tells.
    if (size == INVALID_FILE_SIZE) {
        const DWORD error = ::GetLastError();
        if (error != NO_ERROR) return {Base64Read::Failed, error};
    }
    // maxBytes keeps the text's length within a string's, an int.
    if (high != 0 || size > maxBytes) return {Base64Read::TooLarge, 0};
    result.ReserveText(EncodedLength(size));

    unsigned char input[kChunkBytes + 1];
    char output[kChunkBytes / 3 * 4 + 1];
    DWORD left = size;
    DWORD held = 0;  // bytes at the front of input that wait for the rest of their group
    bool ended = size == 0;
    while (!ended) {
        DWORD read = 0;
        const BOOL ok = file.ReadFile(input + held, std::min(left, kChunkBytes - held), &read);
        // A read of 0 bytes before the size is reached: the file was cut short while it was read.
        if (!ok || read == 0) {
            const DWORD error = ok ? ERROR_HANDLE_EOF : ::GetLastError();
            // The text of only some of the file is never shown, so none is kept.
            result.m_strText = CString();
            return {Base64Read::Failed, error};
        }
        left -= read;
        held += read;
        ended = left == 0;
        const DWORD ready = ended ? held : held - held % 3;
        if (ready == 0) continue;
        encoder.EncodeBase64(output, input, ready);
        result.AppendText(output);
        held -= ready;
        std::memmove(input, input + ready, held);
    }
    return {Base64Read::Complete, 0};
}

void ReportBase64ReadFailure(const Base64ReadResult& failure, LPCSTR lpszPath) {
    CString text;
    if (failure.status == Base64Read::TooLarge)
        text.Format("ファイルが大きすぎるため、Base64表示できません。\n\n(%s) ", lpszPath);
    else
        text.Format("ファイルの読み込みに失敗しました。(%d)\n\n(%s) ", static_cast<int>(failure.error), lpszPath);
    AfxMessageBox(text, MB_OK, 0);
}
