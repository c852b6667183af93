// Reading the picked file into the result dialog's text, and the notice when it cannot be shown whole.
#pragma once

#include "base64/InputFile.h"

class CCertSetupDlg;
class CShowBase64Dlg;

enum class Base64Read { Complete, Failed, TooLarge };

struct Base64ReadResult {
    Base64Read status;
    DWORD error;  // the platform's error number of the size query or read that failed
};

// Appends the standard Base64 text of every byte read to result.m_strText, encoding through encoder,
// in reads of at most 255 bytes. Bytes that do not complete a group of three wait for the next read,
// so a short read never leaves padding inside the text. A failure leaves the text empty. When the
// text does not fit in memory, std::bad_alloc comes out before the first read.
Base64ReadResult ReadBase64Text(CInputFile& file, CCertSetupDlg& encoder, CShowBase64Dlg& result);

// Tells the user, naming the file, why its text is not shown.
void ReportBase64ReadFailure(const Base64ReadResult& failure, LPCSTR lpszPath);
