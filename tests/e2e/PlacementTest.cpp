// "開始" end to end: which drive is searched, what the user is asked and told, and what lands on the card.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/common/UserInteraction.h"
#include "tests/e2e/Driver.h"

using namespace e2e;

namespace {

const std::string kCertificate = std::string("PKCS12 bytes\0\x30\x82\xFF", 16);
const std::string kPlaceholder = "placeholder written by the product";
// More boxes than any card here holds placeholders for: a walk that does not end. The user could not
// stop it (終了 is locked); the test stops the program there.
constexpr size_t kMostBoxes = 20;

class Placement : public testing::Test {
protected:
    void SetUp() override {
        for (char drive : {'e', 'f', 'g'}) EmptyFolder(DriveRoot(drive));
        m_scratch = ScratchFolder();
        m_certificate = m_scratch + "\\chosen.pfx";
        WriteBytes(m_certificate, kCertificate);
    }

    static void Placeholder(const std::string& path) { WriteBytes(path, kPlaceholder); }

    // Runs "開始" with the certificate, answers each question with answer(text) and each notice
    // with OK, and gives the texts in the order shown. Every box must find the buttons locked.
    std::vector<std::string> Start(const std::function<int(const std::string&)>& answer = {}) {
        std::vector<std::string> texts;
        RunningCertSetup app;
        if (!app.MainDialog()) return texts;
        if (!app.PickFile(IDC_START, m_certificate)) return texts;
        for (HWND box; (box = app.NextMessageBox()) != nullptr;) {
            texts.push_back(MessageBoxText(box));
            if (texts.size() > kMostBoxes) {
                ADD_FAILURE() << "more than " << kMostBoxes << " boxes; the last: " << texts.back();
                return texts;
            }
            EXPECT_TRUE(app.ButtonsAre(false)) << texts.back();
            EXPECT_FALSE(::IsWindowEnabled(app.MainDialog())) << "the box is not modal to the main dialog";
            const bool question = HasButton(box, IDYES);
            EXPECT_EQ(question, HasButton(box, IDNO)) << texts.back();
            EXPECT_NE(question, HasButton(box, IDOK)) << texts.back();
            EXPECT_EQ(question ? IDYES : IDOK, DefaultButton(box)) << texts.back();
            AnswerMessageBox(box, question ? (answer ? answer(texts.back()) : IDNO) : IDOK);
            EXPECT_TRUE(app.WaitForClose(box));
        }
        EXPECT_TRUE(app.StaysWithOnlyMainDialog()) << "a box after the command had ended";
        EXPECT_TRUE(app.ButtonsAre(true));
        return texts;
    }

    // Answers yes to every question: only the placeholder is asked about, and it gets the certificate.
    void ExpectOnlyReplaced(const std::string& placeholder) {
        EXPECT_EQ((std::vector<std::string>{QuestionText(placeholder), CopiedText(placeholder)}),
                  Start([](const std::string&) { return IDYES; }));
        EXPECT_EQ(kCertificate, ReadBytes(placeholder));
    }

    std::string m_scratch;
    std::string m_certificate;
};

TEST_F(Placement, APlaceholderOnlyOnTheFixedDriveIsNotFound) {
    // E: stays empty, as a freshly formatted card's root.
    WriteBytes(DriveRoot('F') + "readme.txt", "not a placeholder");
    Placeholder(DriveRoot('G') + "CERTKEY.PFX");

    EXPECT_EQ(std::vector<std::string>{kNotFoundText}, Start());
    EXPECT_EQ(kPlaceholder, ReadBytes(DriveRoot('G') + "CERTKEY.PFX"));
}

// "表" ends in the byte of a backslash, 0x5C: the path stays whole in the search, in both texts
// and in the copy.
TEST_F(Placement, APlaceholderBelowAFolderWithAJapaneseNameGetsTheCertificate) {
    const std::string folder = DriveRoot('E') + "設定表";
    MakeFolder(folder);
    const std::string placeholder = folder + "\\CERTKEY.PFX";
    Placeholder(placeholder);

    EXPECT_EQ((std::vector<std::string>{QuestionText(placeholder), CopiedText(placeholder)}),
              Start([](const std::string&) { return IDYES; }));
    EXPECT_EQ(kCertificate, ReadBytes(placeholder));
}

// Wine shows a Unix link to a folder as Windows shows a link (a reparse point); a link to a file it
// shows as a plain file, so links to files are left to the unit tests.
TEST_F(Placement, LinksBackToTheCardsRootAreNotFollowed) {
    const std::string root = DriveRoot('E');
    const UnixLink loop(root + "loop", root);
    const UnixLink secondLoop(root + "loop again", root);
    ASSERT_TRUE(loop.Made() && secondLoop.Made());
    MakeFolder(root + "SETUP");
    Placeholder(root + "SETUP\\CERTKEY.PFX");

    ExpectOnlyReplaced(root + "SETUP\\CERTKEY.PFX");
}

TEST_F(Placement, AFolderLinkNamedLikeThePlaceholderLeavesTheDriveItLeadsToAlone) {
    const std::string document = DriveRoot('G') + "docs\\report.doc";
    MakeFolder(DriveRoot('G') + "docs");
    WriteBytes(document, "a document on the fixed drive");
    const UnixLink away(DriveRoot('E') + "CERTKEY.PFX", DriveRoot('G') + "docs");
    ASSERT_TRUE(away.Made());
    MakeFolder(DriveRoot('E') + "SETUP");
    Placeholder(DriveRoot('E') + "SETUP\\CERTKEY.PFX");

    ExpectOnlyReplaced(DriveRoot('E') + "SETUP\\CERTKEY.PFX");
    EXPECT_EQ("a document on the fixed drive", ReadBytes(document));
}

// Created with the UTF-16 calls, names with U+00A5 (¥) come back from the byte-string listing with
// 0x5C, the backslash's byte, in its place: "..¥d" in d reads as a way back into d, and
// "x¥CERTKEY.PFX" as x\CERTKEY.PFX.
TEST_F(Placement, NamesThatReadAsPathsThroughTheCodePageAreLeftAlone) {
    MakeFolder(DriveRoot('E') + "d");
    MakeFolder(L"E:\\d\\..\u00A5d");
    const std::wstring yenName = L"E:\\x\u00A5CERTKEY.PFX";
    WriteBytes(yenName, "a file named with a yen sign");
    MakeFolder(DriveRoot('E') + "x");  // where a copy to x\CERTKEY.PFX would land
    Placeholder(DriveRoot('E') + "d\\CERTKEY.PFX");

    ExpectOnlyReplaced(DriveRoot('E') + "d\\CERTKEY.PFX");
    EXPECT_EQ("a file named with a yen sign", ReadBytes(yenName));
}

// Placeholders under names that the plain calls read otherwise, made and read through the \\?\ form.
void Craft(const std::vector<std::wstring>& names) {
    for (const std::wstring& name : names) WriteBytes(L"\\\\?\\" + name, kPlaceholder);
}

void ExpectUnchanged(const std::vector<std::wstring>& crafted) {
    for (const std::wstring& name : crafted) EXPECT_EQ(kPlaceholder, ReadBytes(L"\\\\?\\" + name));
}

// Windows XP to 10 open a device for LPT1.CERTKEY.PFX, or for NUL in any folder. Wine does too,
// and tests/e2e/run.sh leads its LPT1 to a capture file. LPT¹ comes back from the listing as LPT1
// by best fit.
TEST_F(Placement, DeviceNamesAreLeftAlone) {
    const std::string capture = PrinterPortCapture();
    WriteBytes(L"LPT1", "probe");
    ASSERT_EQ("probe", ReadBytes(capture)) << "LPT1 does not lead to the capture";
    MakeFolder(DriveRoot('E') + "CERTKEY.PFX");
    const std::vector<std::wstring> crafted = {L"E:\\LPT1.CERTKEY.PFX", L"E:\\nul.CERTKEY.PFX",
                                               L"E:\\LPT\u00B9 .CERTKEY.PFX", L"E:\\CERTKEY.PFX\\NUL",
                                               L"E:\\CERTKEY.PFX\\lpt1"};
    Craft(crafted);
    MakeFolder(DriveRoot('E') + "SETUP");
    Placeholder(DriveRoot('E') + "SETUP\\CERTKEY.PFX");

    ExpectOnlyReplaced(DriveRoot('E') + "SETUP\\CERTKEY.PFX");
    ExpectUnchanged(crafted);
    EXPECT_EQ("probe", ReadBytes(capture)) << "the printer port got something";
}

// Windows drops a trailing dot or space: a yes to SETUP.\CERTKEY.PFX would write SETUP\CERTKEY.PFX,
// and one to OLD\CERTKEY.PFX. would make OLD\CERTKEY.PFX.
TEST_F(Placement, NamesEndingInADotOrASpaceAreLeftAlone) {
    for (const char* folder : {"SETUP", "OLD"}) MakeFolder(DriveRoot('E') + folder);
    MakeFolder(L"\\\\?\\E:\\SETUP.");
    const std::vector<std::wstring> crafted = {L"E:\\SETUP.\\CERTKEY.PFX", L"E:\\OLD\\CERTKEY.PFX.",
                                               L"E:\\OLD\\CERTKEY.PFX "};
    Craft(crafted);
    Placeholder(DriveRoot('E') + "SETUP\\CERTKEY.PFX");

    ExpectOnlyReplaced(DriveRoot('E') + "SETUP\\CERTKEY.PFX");
    ExpectUnchanged(crafted);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA("E:\\OLD\\CERTKEY.PFX"));
}

// The listing saw a plain folder; while the question is open, SETUP becomes a link to a folder on
// the fixed drive, where a yes would follow it.
TEST_F(Placement, AFolderSwappedForALinkWhileAskedGetsNoCopy) {
    const std::string root = DriveRoot('E');
    const std::string document = DriveRoot('G') + "docs\\CERTKEY.PFX";
    MakeFolder(DriveRoot('G') + "docs");
    WriteBytes(document, "a document on the fixed drive");
    MakeFolder(root + "SETUP");
    Placeholder(root + "SETUP\\CERTKEY.PFX");
    std::unique_ptr<UnixLink> swapped;

    const std::vector<std::string> texts = Start([&](const std::string&) {
        EXPECT_TRUE(MoveOnTheUnixSide(root + "SETUP", root + "SETUP before"));
        swapped = std::make_unique<UnixLink>(root + "SETUP", DriveRoot('G') + "docs");
        return IDYES;
    });

    EXPECT_EQ((std::vector<std::string>{QuestionText(root + "SETUP\\CERTKEY.PFX"),
                                        CopyFailedText(kStoppedOnLink, root + "SETUP\\CERTKEY.PFX")}),
              texts);
    EXPECT_EQ("a document on the fixed drive", ReadBytes(document));
    EXPECT_EQ(kPlaceholder, ReadBytes(root + "SETUP before\\CERTKEY.PFX"));
}

struct TwoCards {
    bool onE;
    bool onF;
    char asked;
};

class PlacementOnTwoCards : public Placement, public testing::WithParamInterface<TwoCards> {};

TEST_P(PlacementOnTwoCards, OnlyTheFirstCardWithAPlaceholderIsSearched) {
    if (GetParam().onE) Placeholder(DriveRoot('E') + "CERTKEY.PFX");
    if (GetParam().onF) Placeholder(DriveRoot('F') + "CERTKEY.PFX");

    // A no ends the command as well: the drive held a placeholder.
    EXPECT_EQ(std::vector<std::string>{QuestionText(DriveRoot(GetParam().asked) + "CERTKEY.PFX")}, Start());
}

INSTANTIATE_TEST_SUITE_P(Placement, PlacementOnTwoCards,
                         testing::Values(TwoCards{true, true, 'E'}, TwoCards{false, true, 'F'}));

TEST_F(Placement, MixedAnswersReplaceExactlyTheAgreedPlaceholders) {
    const std::string root = DriveRoot('E');
    MakeFolder(root + "keep");
    MakeFolder(root + "SETUP");
    const std::string agreed[] = {root + "CERTKEY.PFX", root + "SETUP\\old-CERTKEY.PFX.1"};
    const std::string refused = root + "keep\\CERTKEY.PFX";
    for (const std::string& path : agreed) Placeholder(path);
    Placeholder(refused);
    WriteBytes(root + "SETUP\\other.txt", "other");

    const std::vector<std::string> texts =
        Start([&](const std::string& question) { return question == QuestionText(refused) ? IDNO : IDYES; });

    ASSERT_EQ(5u, texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] == QuestionText(refused)) continue;
        bool isAgreedQuestion = false;
        for (const std::string& path : agreed) {
            if (texts[i] != QuestionText(path)) continue;
            isAgreedQuestion = true;
            ASSERT_LT(i + 1, texts.size());
            EXPECT_EQ(CopiedText(path), texts[i + 1]);
        }
        EXPECT_TRUE(isAgreedQuestion) << texts[i];
        ++i;
    }
    for (const std::string& path : agreed) EXPECT_EQ(kCertificate, ReadBytes(path)) << path;
    EXPECT_EQ(kPlaceholder, ReadBytes(refused));
    EXPECT_EQ("other", ReadBytes(root + "SETUP\\other.txt"));
}

// Wine run by root overwrites read-only files; this runs as an ordinary user too (e2e_as_user).
TEST_F(Placement, AReadOnlyPlaceholderGetsTheFailureNotice) {
    const std::string probe = m_scratch + "\\probe";
    WriteBytes(probe, kPlaceholder);
    ::SetFileAttributesA(probe.c_str(), FILE_ATTRIBUTE_READONLY);
    if (::CopyFileA(m_certificate.c_str(), probe.c_str(), FALSE))
        GTEST_SKIP() << "this user overwrites read-only files";
    const std::string placeholder = DriveRoot('E') + "CERTKEY.PFX";
    Placeholder(placeholder);
    ::SetFileAttributesA(placeholder.c_str(), FILE_ATTRIBUTE_READONLY);

    EXPECT_EQ((std::vector<std::string>{QuestionText(placeholder), CopyFailedText(ERROR_ACCESS_DENIED, placeholder)}),
              Start([](const std::string&) { return IDYES; }));
    EXPECT_EQ(kPlaceholder, ReadBytes(placeholder));
}

}  // namespace
