// The result dialog: the Base64 text of the picked file in a read-only box, to select and copy.
#pragma once

#include "framework/Dialog.h"
#include "framework/String.h"

class CShowBase64Dlg : public CDialog {
    DECLARE_DYNAMIC(CShowBase64Dlg)

public:
    explicit CShowBase64Dlg(CWnd* pParent = nullptr);
    ~CShowBase64Dlg() override;

    // Makes room in m_strText for a text of the given length at once, so that appending up to it
    // allocates nothing more; std::bad_alloc when memory cannot hold it.
    void ReserveText(int length);
    // Adds one chunk's text to the end of m_strText, with nothing in between.
    void AppendText(const char* text);

    // Shown in box 1005 when the dialog opens.
    CString m_strText;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
};
