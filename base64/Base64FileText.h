// Reading the picked file into the result dialog's text, and the notice when it cannot be shown whole.
#pragma once

#include "base64/InputFile.h"

class CCertSetupDlg;
class CShowBase64Dlg;

enum class Base64Read { Complete, Failed, TooLarge };

// The largest file that "Base64表示" shows: a client certificate is a few KB, one with a long chain
// under 10 KB. Wine's result box takes a time that grows with the square of its text, about 8 s
// for this file's, minutes for 1 MB's, and dies on a file of 200 MB.
constexpr DWORD kMaxBase64ShownBytes = 64 * 1024;

struct Base64ReadResult {
    Base64Read status;
    DWORD error;  // the platform's error number of the size query or read that failed
};

// Appends the standard Base64 text of every byte read to result.m_strText, encoding through encoder,
// in reads of at most 255 bytes. Bytes that do not complete a group of three wait for the next read,
// so a short read never leaves padding inside the text. A file larger than maxBytes, at most
// kMaxBase64InputBytes, is not read; a file that ends before its size is a failed read
// (ERROR_HANDLE_EOF). A failure leaves the text empty. When the text does not fit in memory,
// std::bad_alloc comes out before the first read.
Base64ReadResult ReadBase64Text(CInputFile& file, CCertSetupDlg& encoder, CShowBase64Dlg& result, DWORD maxBytes);

// Tells the user, naming the file, why its text is not shown.
void ReportBase64ReadFailure(const Base64ReadResult& failure, LPCSTR lpszPath);
