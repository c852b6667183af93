// The Base64 command from the click to the buttons' return, on the real main dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base64/Base64FileText.h"
#include "res/resource.h"
#include "tests/unit/DrivenMainDialog.h"
#include "tests/unit/MessageBoxRecorder.h"
#include "tests/unit/ScriptedReads.h"
#include "tests/unit/TempFile.h"

// The text of only some of the file must never pass for the whole of it, nor a file too large for the
// box be given to it.
TEST(Base64Command, AFileNotReadWholeShowsOneNoticeNoResultAndGivesTheButtonsBack) {
    struct Case {
        const char* name;
        void (*arrange)();
        size_t reads;
        const char* notice;  // before the file's name
    };
    const Case cases[] = {
        {"a read that fails part-way", [] { scripted_reads::FailAfter(2, ERROR_CRC); }, 3,
         "ファイルの読み込みに失敗しました。(23)\n\n("},
        {"a file cut short while it is read", [] { scripted_reads::SizeIs(1001); }, 5,
         "ファイルの読み込みに失敗しました。(38)\n\n("},
        {"a file larger than the box shows", [] { scripted_reads::SizeIs(kMaxBase64ShownBytes + 1); }, 0,
         "ファイルが大きすぎるため、Base64表示できません。\n\n("},
    };
    const TempFile certificate(std::string(1000, 'c'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        message_boxes::Reset();
        scripted_reads::Reset();
        c.arrange();
        CDrivenCertSetupDlg dialog({IDC_BASE64}, certificate.Path());
        const INT_PTR ended = dialog.DoModal();
        const size_t reads = scripted_reads::Requests().size();
        scripted_reads::Reset();

        EXPECT_EQ(IDOK, ended) << "the buttons did not come back";
        EXPECT_EQ(std::vector<std::string>{"picker, locked"}, dialog.m_steps) << "a result dialog opened";
        EXPECT_EQ(c.reads, reads) << "the command read on after the read that ended it";
        ASSERT_EQ(1u, message_boxes::Shown().size());
        EXPECT_EQ(c.notice + std::string(certificate.Path()) + ") ", message_boxes::Shown()[0].text);
    }
}
