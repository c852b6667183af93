// The main dialog: instructions, the two command buttons and the routines behind them.
#pragma once

#include "framework/Dialog.h"

class CCertSetupDlg : public CDialog {
public:
    explicit CCertSetupDlg(CWnd* pParent = nullptr);

    // Overwrites, after asking, every file below the directory whose full path holds the pattern;
    // true when there was at least one, whatever the answers.
    // Defined in placement/ReplacePlaceholders.cpp.
    bool ReplacePlaceholders(const char* pattern, const char* sourcePath, const char* directory);
    // Writes the Base64 text of count bytes and a NUL; returns the number of characters.
    // Defined in base64/Base64EncodeMember.cpp.
    int EncodeBase64(char* output, const unsigned char* input, UINT count);

protected:
    BOOL OnInitDialog() override;
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnBnClickedStart();   // defined in placement/StartCommand.cpp
    void OnBnClickedBase64();  // defined in base64/Base64Command.cpp

    HICON m_hIcon;
    // Whether a command holds the command lock.
    bool m_commandRunning = false;

    DECLARE_MESSAGE_MAP()
};
