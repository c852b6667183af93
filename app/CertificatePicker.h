// The file-open dialog in which the user picks the certificate.
#pragma once

#include <windows.h>

#include <commdlg.h>

// Filter pairs, each piece NUL-terminated, the list ended by one more NUL.
extern const char kCertificateFilter[];
extern const size_t kCertificateFilterSize;

// The record as the picker passes it: 76 bytes in size and only five members set.
void PrepareCertificatePicker(OPENFILENAMEA& record, char (&path)[MAX_PATH]);

// True when the user chose an existing file, whose full path is then in path. A cancel and a
// failure (such as a path that does not fit) are not told apart.
bool PickCertificate(char (&path)[MAX_PATH]);
