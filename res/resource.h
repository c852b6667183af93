// Resource identifiers, shared by the resource script and the code.
#pragma once

#define IDR_MAINFRAME 128

// Main dialog
#define IDD_CERTSETUP_DIALOG 102
#define IDC_START 1002
#define IDC_BASE64 1004

// Base64 result dialog
#define IDD_SHOWBASE64_DIALOG 129
#define IDC_BASE64_TEXT 1005

#define IDC_STATIC (-1)
