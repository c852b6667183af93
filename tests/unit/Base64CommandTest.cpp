// The Base64 command from the click to the buttons' return, on the real main dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CertSetupApp.h"
#include "res/resource.h"
#include "tests/unit/DrivenMainDialog.h"
#include "tests/unit/MessageBoxRecorder.h"
#include "tests/unit/ScriptedReads.h"
#include "tests/unit/TempFile.h"

// The text of only some of the file must never pass for the whole of it.
TEST(Base64Command, AReadThatFailsPartWayShowsOneNoticeNoResultAndGivesTheButtonsBack) {
    message_boxes::Reset();
    scripted_reads::Reset();
    const TempFile certificate(std::string(1000, 'c'));
    scripted_reads::FailAfter(2, ERROR_CRC);
    CDrivenCertSetupDlg dialog({IDC_BASE64}, certificate.Path());
    theApp.m_pMainWnd = &dialog;
    const INT_PTR ended = dialog.DoModal();
    const size_t reads = scripted_reads::Requests().size();
    scripted_reads::Reset();

    EXPECT_EQ(IDOK, ended) << "the buttons did not come back";
    EXPECT_EQ(std::vector<std::string>{"picker, locked"}, dialog.m_steps) << "a result dialog opened";
    EXPECT_EQ(3u, reads) << "the command read on after the failed read";
    ASSERT_EQ(1u, message_boxes::Shown().size());
    EXPECT_EQ(std::string("ファイルの読み込みに失敗しました。(23)\n\n(") + certificate.Path() + ") ",
              message_boxes::Shown()[0].text);
}
