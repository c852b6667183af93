// The placeholder search over real folders made for each test: what matches, in what order, what each answer does.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "app/CertSetupDlg.h"
#include "tests/common/FileBytes.h"
#include "tests/common/FolderTree.h"
#include "tests/common/UserInteraction.h"
#include "tests/common/Widen.h"
#include "tests/unit/CountedListings.h"
#include "tests/unit/MessageBoxRecorder.h"

namespace {

const std::string kCertificate = std::string("certificate bytes\0\x01\xFF", 21);
const std::string kPlaceholder = "placeholder written by the product";

std::wstring Wide(const std::string& path) { return Widen(path, CP_ACP); }

// The \\?\ form reaches paths that the ANSI calls refuse, so the fixture can build and remove
// trees beyond the limit that the search has to respect.
std::wstring Unlimited(const std::string& path) { return L"\\\\?\\" + Wide(path); }

bool IsQuestion(const std::string& text) {
    const std::string ending = QuestionText("");
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

class PlaceholderSearch : public testing::Test {
protected:
    void SetUp() override {
        static int serial = 0;
        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        m_base = std::string(temp) + "certsetup-" + std::to_string(::GetCurrentProcessId()) + "-" +
                 std::to_string(++serial) + "\\";
        ASSERT_TRUE(::CreateDirectoryA(m_base.c_str(), nullptr)) << m_base;
        m_tree = m_base + "tree\\";
        ASSERT_TRUE(::CreateDirectoryA(m_tree.c_str(), nullptr));
        m_source = m_base + "chosen.pfx";
        Write(m_source, kCertificate);
        // Outside the searched tree: reached only if ".." were followed.
        Write(m_base + "CERTKEY.PFX", kPlaceholder);
        message_boxes::Reset();
        counted_listings::Reset();
    }

    void TearDown() override {
        EXPECT_EQ(0, counted_listings::Open()) << "the search left a directory listing open";
        const std::wstring base = Unlimited(m_base.substr(0, m_base.size() - 1));
        EmptyFolderTree(base);
        ::RemoveDirectoryW(base.c_str());
    }

    std::string Path(const std::string& relative) const { return m_tree + relative; }
    void Folder(const std::string& relative) const {
        ASSERT_TRUE(::CreateDirectoryW(Unlimited(Path(relative)).c_str(), nullptr)) << relative;
    }
    void Placeholder(const std::string& relative) const { Write(Path(relative), kPlaceholder); }

    static void Write(const std::string& path, const std::string& bytes) { WriteBytes(Unlimited(path), bytes); }
    static std::string Read(const std::string& path) { return ReadBytes(Unlimited(path)); }

    bool Search(const std::string& directory) const {
        CCertSetupDlg dialog;
        return dialog.ReplacePlaceholders("CERTKEY.PFX", m_source.c_str(), directory.c_str());
    }
    bool Search() const { return Search(m_tree); }

    // Answers yes to the questions about these paths and no to every other.
    static void AnswerYesTo(std::vector<std::string> paths) {
        message_boxes::OnShow([paths](const RecordedMessageBox& box) {
            if (!IsQuestion(box.text)) return 0;
            for (const std::string& path : paths)
                if (box.text == QuestionText(path)) return IDYES;
            return IDNO;
        });
    }

    // The texts shown, in order; each box must have the whole style of its kind.
    static std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const RecordedMessageBox& box : message_boxes::Shown()) {
            EXPECT_EQ(IsQuestion(box.text) ? kQuestionStyle : kNoticeStyle, box.style) << box.text;
            texts.push_back(box.text);
        }
        return texts;
    }

    std::string m_base;
    std::string m_tree;
    std::string m_source;
};

TEST_F(PlaceholderSearch, EveryFileWhoseFullPathHoldsThePatternExactlyIsAskedAbout) {
    struct Entry {
        const char* relative;
        bool placeholder;
    };
    const Entry entries[] = {
        {"CERTKEY.PFX", true},
        {"old CERTKEY.PFX", true},  // text before
        {"CERTKEY.PFX.bak", true},  // text after
        {"CERTKEY.PF", false},
        {"lower\\certkey.pfx", false},  // the comparison is case-sensitive
        {"mixed\\CertKey.PFX", false},
        {"in\\CERTKEY.PFX", true},
        {"CERTKEY.PFX.d\\notes.txt", true},  // any file below a directory named after the pattern
        {"CERTKEY.PFX.d\\deeper\\key", true},
        {"hidden\\CERTKEY.PFX", true},
        {".config\\CERTKEY.PFX", true},           // only "." and ".." are skipped
        {"CERTKEY.PFX link\\report.doc", false},  // behind a link, perhaps on another drive
        {"linked CERTKEY.PFX", false},
        {"d\\CERTKEY.PFX", true},  // once, though d holds a name that leads back into it
        {"yen CERTKEY.PFX", false},
        {"ampersand yen CERTKEY.PFX", false},
        {"slash CERTKEY.PFX", false},
        {"colon CERTKEY.PFX", false},
        {"表\\CERTKEY.PFX", true},  // a 0x5C that ends a double-byte character is no separator
        {"ソCERTKEY.PFX", true},
        // Names that Windows reads as a device, made as files through the \\?\ form.
        {"LPT1.CERTKEY.PFX", false},
        {"nul.CERTKEY.PFX", false},
        {"CON.CERTKEY.PFX", false},
        {"PRN  .CERTKEY.PFX", false},  // spaces before the first dot are dropped
        {"COM0.CERTKEY.PFX", false},
        {"lpt9.CERTKEY.PFX", false},
        {"CERTKEY.PFX.d\\NUL", false},
        {"CERTKEY.PFX.d\\COM1", false},
        {"CERTKEY.PFX.d\\aux", false},
        {"CERTKEY.PFX.d\\CONIN$", false},
        {"CERTKEY.PFX.d\\conout$.txt", false},
        {"AUX\\CERTKEY.PFX", false},  // nor is a folder so named entered
        {"CERTKEY.PFX.NUL", true},    // only the part before the first dot counts
        {"COM10.CERTKEY.PFX", true},
        {"CONSOLE CERTKEY.PFX", true},  // the whole stem must be the device's name, not just its start
        {"COMｹ.CERTKEY.PFX", true},     // B9, a superscript one in 1252, is ｹ in 932
        // Names whose trailing dot or space Windows drops, so that they lead to another entry.
        {"CERTKEY.PFX.", false},
        {"CERTKEY.PFX ", false},
        {"in.\\CERTKEY.PFX", false},  // in\CERTKEY.PFX
        {"in \\CERTKEY.PFX", false},
        {"CERTKEY.PFX.d\\nameless", false},  // an empty name would be the folder itself
    };
    for (const char* folder : {"lower", "mixed", "in", "CERTKEY.PFX.d", "CERTKEY.PFX.d\\deeper", "hidden", ".config",
                               "empty", "AUX", "in.", "in "})
        Folder(folder);
    for (const char* folder : {"CERTKEY.PFX link", "d", "d\\up", "表"}) Folder(folder);
    // Listed as the system lists what a test cannot make.
    const struct {
        const char* name;
        const char* shownName;
        DWORD attributes;
    } shown[] = {
        {"CERTKEY.PFX link", "CERTKEY.PFX link", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT},
        {"linked CERTKEY.PFX", "linked CERTKEY.PFX", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_REPARSE_POINT},
        // Names with U+00A5 (¥), which comes back as 0x5C, the backslash's byte.
        {"up", "..\\d", FILE_ATTRIBUTE_DIRECTORY},
        {"yen CERTKEY.PFX", "x\\CERTKEY.PFX", FILE_ATTRIBUTE_ARCHIVE},
        {"ampersand yen CERTKEY.PFX", "＆\\CERTKEY.PFX", FILE_ATTRIBUTE_ARCHIVE},  // 81 95 5C: ＆ ends at 95
        // The other separators, which a crafted directory entry or another code page's best fit may give.
        {"slash CERTKEY.PFX", "x/CERTKEY.PFX", FILE_ATTRIBUTE_ARCHIVE},
        {"colon CERTKEY.PFX", "x:CERTKEY.PFX", FILE_ATTRIBUTE_ARCHIVE},  // a stream of the file x
        // No name at all, which a crafted directory entry may give.
        {"nameless", "", FILE_ATTRIBUTE_ARCHIVE},
    };
    for (const auto& entry : shown) counted_listings::ShowAs(entry.name, entry.shownName, entry.attributes);
    std::vector<std::string> expected;
    for (const Entry& entry : entries) {
        Placeholder(entry.relative);
        if (entry.placeholder) expected.push_back(QuestionText(Path(entry.relative)));
    }
    ::SetFileAttributesA(Path("hidden\\CERTKEY.PFX").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);

    EXPECT_TRUE(Search()) << "answering no still counts as found";

    std::vector<std::string> asked = Texts();
    std::sort(asked.begin(), asked.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, asked) << "only questions, one per placeholder, and no notice after a no";
    for (const Entry& entry : entries) EXPECT_EQ(kPlaceholder, Read(Path(entry.relative))) << entry.relative;
}

// A Windows of a Western language ignores the manifest's code page and lists a superscript one, two
// or three as a byte of its own; 932 gives the digit by best fit, which the rows above hold.
TEST_F(PlaceholderSearch, UnderCodePage1252SuperscriptDigitsAfterComOrLptNameADevice) {
    counted_listings::ListInCodePage(1252);
    const struct {
        const char* name;
        const char* shownName;
        bool placeholder;
    } entries[] = {
        {"a CERTKEY.PFX", "COM\xB9.CERTKEY.PFX", false},
        {"b CERTKEY.PFX", "lpt\xB2 .CERTKEY.PFX", false},
        {"c CERTKEY.PFX", "LPT\xB3.CERTKEY.PFX", false},
        {"d CERTKEY.PFX", "COM\xBC.CERTKEY.PFX", true},  // one quarter is no digit
    };
    std::vector<std::string> expected;
    for (const auto& entry : entries) {
        Placeholder(entry.name);
        counted_listings::ShowAs(entry.name, entry.shownName, FILE_ATTRIBUTE_ARCHIVE);
        if (entry.placeholder) expected.push_back(QuestionText(Path(entry.shownName)));
    }

    EXPECT_TRUE(Search());
    EXPECT_EQ(expected, Texts());
}

TEST_F(PlaceholderSearch, ATreeWithoutPlaceholdersGivesFalseAndShowsNothing) {
    Folder("sub");
    Folder("sub\\CERTKEY");
    Placeholder("sub\\CERTKEY\\PFX");
    Placeholder("CERTKEY_PFX");
    EXPECT_FALSE(Search());
    EXPECT_TRUE(message_boxes::Shown().empty());
}

TEST_F(PlaceholderSearch, AFolderThatCannotBeListedGivesFalseAndShowsNothing) {
    // Like an empty drive root, which lists no "." or ".." either.
    EXPECT_FALSE(Search(Path("missing\\")));
    EXPECT_TRUE(message_boxes::Shown().empty());
}

// The order a depth-first walk in listing order gives, found with the listing itself.
void ListingOrder(const std::string& directory, std::vector<std::string>& questions) {
    WIN32_FIND_DATAA entry;
    HANDLE listing = ::FindFirstFileA((directory + "*").c_str(), &entry);
    ASSERT_NE(INVALID_HANDLE_VALUE, listing);
    do {
        const std::string name = entry.cFileName;
        if (name == "." || name == "..") continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            ListingOrder(directory + name + "\\", questions);
        } else {
            questions.push_back(QuestionText(directory + name));
        }
    } while (::FindNextFileA(listing, &entry));
    ::FindClose(listing);
}

TEST_F(PlaceholderSearch, EachSubTreeIsWalkedWhollyWhereItStandsInTheListing) {
    for (const char* folder : {"a", "a\\x", "a\\y", "b", "b\\z", "b\\z\\w", "c"}) Folder(folder);
    for (const char* file :
         {"1 CERTKEY.PFX", "2 CERTKEY.PFX", "a\\CERTKEY.PFX", "a\\x\\CERTKEY.PFX", "a\\y\\CERTKEY.PFX",
          "a\\y\\2 CERTKEY.PFX", "b\\CERTKEY.PFX", "b\\z\\w\\CERTKEY.PFX", "c\\CERTKEY.PFX", "3 CERTKEY.PFX"})
        Placeholder(file);
    std::vector<std::string> expected;
    ListingOrder(m_tree, expected);

    EXPECT_TRUE(Search());
    EXPECT_EQ(expected, Texts());
}

TEST_F(PlaceholderSearch, RunningOutOfMemoryAtAnyQuestionClosesTheListingOfEveryLevel) {
    // One placeholder on each of five levels: failing at each question in turn fails once at each depth.
    std::string folder;
    for (int level = 0; level < 5; ++level) {
        Placeholder(folder + "CERTKEY.PFX");
        folder += "d\\";
        Folder(folder);
    }
    for (size_t failing = 1; failing <= 5; ++failing) {
        SCOPED_TRACE(testing::Message() << "out of memory at question " << failing);
        message_boxes::Reset();
        message_boxes::OnShow([failing](const RecordedMessageBox&) -> int {
            if (message_boxes::Shown().size() == failing) throw std::bad_alloc();
            return 0;
        });
        EXPECT_THROW(Search(), std::bad_alloc);
        EXPECT_EQ(failing, message_boxes::Shown().size());
        EXPECT_EQ(0, counted_listings::Open());
        counted_listings::Reset();
    }
}

TEST_F(PlaceholderSearch, EachYesCopiesAndIsFollowedByItsNoticeBeforeTheNextEntry) {
    Folder("keep");
    Folder("sub");
    for (const char* file : {"CERTKEY.PFX", "keep\\CERTKEY.PFX", "sub\\xCERTKEY.PFXy", "sub\\other.txt"})
        Placeholder(file);
    AnswerYesTo({Path("CERTKEY.PFX"), Path("sub\\xCERTKEY.PFXy")});

    EXPECT_TRUE(Search());

    const std::vector<RecordedMessageBox>& shown = message_boxes::Shown();
    int questions = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        ASSERT_EQ(kQuestionStyle, shown[i].style) << "a notice with no question before it";
        ++questions;
        const std::string path = shown[i].text.substr(0, shown[i].text.size() - QuestionText("").size());
        if (path == Path("keep\\CERTKEY.PFX")) continue;
        ASSERT_LT(i + 1, shown.size());
        EXPECT_EQ(CopiedText(path), shown[i + 1].text);
        EXPECT_EQ(kNoticeStyle, shown[i + 1].style);
        ++i;
    }
    EXPECT_EQ(3, questions);
    EXPECT_EQ(kCertificate, Read(Path("CERTKEY.PFX")));
    EXPECT_EQ(kCertificate, Read(Path("sub\\xCERTKEY.PFXy")));
    EXPECT_EQ(kPlaceholder, Read(Path("keep\\CERTKEY.PFX")));
    EXPECT_EQ(kPlaceholder, Read(Path("sub\\other.txt")));
}

TEST_F(PlaceholderSearch, ARefusedCopyIsReportedWithItsErrorAndTheSearchGoesOn) {
    Folder("held");
    Folder("later");
    Placeholder("held\\CERTKEY.PFX");
    Placeholder("later\\CERTKEY.PFX");
    // Opened without sharing, as another program may hold the card's file.
    HANDLE held = ::CreateFileA(Path("held\\CERTKEY.PFX").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    AnswerYesTo({Path("held\\CERTKEY.PFX"), Path("later\\CERTKEY.PFX")});

    const bool found = Search();
    ::CloseHandle(held);

    EXPECT_TRUE(found);
    const std::vector<std::string> texts = Texts();
    ASSERT_EQ(4u, texts.size());
    const auto failure =
        std::find(texts.begin(), texts.end(), CopyFailedText(ERROR_SHARING_VIOLATION, Path("held\\CERTKEY.PFX")));
    ASSERT_NE(texts.end(), failure);
    EXPECT_EQ(QuestionText(Path("held\\CERTKEY.PFX")), *(failure - 1));
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), CopiedText(Path("later\\CERTKEY.PFX"))));
    EXPECT_EQ(kPlaceholder, Read(Path("held\\CERTKEY.PFX")));
    EXPECT_EQ(kCertificate, Read(Path("later\\CERTKEY.PFX")));
}

// The answer may come long after the listing. Links made meanwhile are shown through the listing
// seam, as no test can make one; the other changes are real.
TEST_F(PlaceholderSearch, AYesCopiesOnlyIfThePathStillLeadsThroughNoLinkToAPlainFile) {
    constexpr DWORD kFolderLink = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    const struct {
        const char* change;
        std::function<void(const std::string& row)> make;  // the row's folder, with its backslash
        DWORD error;                                       // 0: copied
    } rows[] = {
        {"none", [](const std::string&) {}, ERROR_SUCCESS},
        {"SETUP made a link", [](const std::string& row) { counted_listings::ShowPathAs(row + "SETUP", kFolderLink); },
         kStoppedOnLink},
        {"sub made a link",
         [](const std::string& row) { counted_listings::ShowPathAs(row + "SETUP\\sub", kFolderLink); }, kStoppedOnLink},
        {"the file made a link",
         [](const std::string& row) {
             counted_listings::ShowPathAs(row + "SETUP\\sub\\CERTKEY.PFX",
                                          FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_REPARSE_POINT);
         },
         kStoppedOnLink},
        // The folders above the searched one stand for the card's root and stay checked.
        {"a folder above made a link",
         [this](const std::string&) { counted_listings::ShowPathAs(m_base.substr(0, m_base.size() - 1), kFolderLink); },
         kStoppedOnLink},
        {"the drive's root made a link",
         [this](const std::string&) { counted_listings::ShowPathAs(m_base.substr(0, 3), kFolderLink); },
         kStoppedOnLink},
        {"the file made a folder",
         [](const std::string& row) {
             const std::string file = row + "SETUP\\sub\\CERTKEY.PFX";
             ::DeleteFileA(file.c_str());
             ::CreateDirectoryA(file.c_str(), nullptr);
         },
         kStoppedOnLink},
        {"the file gone", [](const std::string& row) { ::DeleteFileA((row + "SETUP\\sub\\CERTKEY.PFX").c_str()); },
         ERROR_FILE_NOT_FOUND},
    };
    int serial = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.change);
        const std::string folder = std::to_string(++serial) + "\\";
        Folder(folder);
        Folder(folder + "SETUP");
        Folder(folder + "SETUP\\sub");
        Placeholder(folder + "SETUP\\sub\\CERTKEY.PFX");
        const std::string file = Path(folder + "SETUP\\sub\\CERTKEY.PFX");
        message_boxes::Reset();
        counted_listings::Reset();
        message_boxes::OnShow([&](const RecordedMessageBox& box) {
            if (!IsQuestion(box.text)) return 0;
            row.make(Path(folder));
            return IDYES;
        });

        EXPECT_TRUE(Search(Path(folder)));

        const std::string notice = row.error == ERROR_SUCCESS ? CopiedText(file) : CopyFailedText(row.error, file);
        EXPECT_EQ((std::vector<std::string>{QuestionText(file), notice}), Texts());
        EXPECT_EQ(row.error == ERROR_SUCCESS, Read(file) == kCertificate) << "a file made anew counts as a copy";
    }
}

TEST_F(PlaceholderSearch, TheChosenCertificateItselfIsAskedAboutAndLeftWhole) {
    m_source = Path("CERTKEY.PFX");
    Write(m_source, kCertificate);
    AnswerYesTo({m_source});

    EXPECT_TRUE(Search());
    EXPECT_EQ((std::vector<std::string>{QuestionText(m_source), CopyFailedText(ERROR_SHARING_VIOLATION, m_source)}),
              Texts());
    EXPECT_EQ(kCertificate, Read(m_source));
}

// Wine run by root overwrites read-only files; this one runs as an ordinary user too (unit_as_user).
TEST_F(PlaceholderSearch, ReadOnlyPlaceholderGetsTheRefusalNotice) {
    const std::string probe = m_base + "probe";
    Write(probe, kPlaceholder);
    ::SetFileAttributesA(probe.c_str(), FILE_ATTRIBUTE_READONLY);
    if (::CopyFileA(m_source.c_str(), probe.c_str(), FALSE)) GTEST_SKIP() << "this user overwrites read-only files";

    Placeholder("CERTKEY.PFX");
    ASSERT_TRUE(::SetFileAttributesA(Path("CERTKEY.PFX").c_str(), FILE_ATTRIBUTE_READONLY));
    AnswerYesTo({Path("CERTKEY.PFX")});

    EXPECT_TRUE(Search());
    EXPECT_EQ((std::vector<std::string>{QuestionText(Path("CERTKEY.PFX")),
                                        CopyFailedText(ERROR_ACCESS_DENIED, Path("CERTKEY.PFX"))}),
              Texts());
    EXPECT_EQ(kPlaceholder, Read(Path("CERTKEY.PFX")));
}

TEST_F(PlaceholderSearch, JoinedPathsOfUpTo259BytesAreHandledAndLongerOnesSkippedSilently) {
    // Names padded so that the full paths come out at the lengths given.
    const auto padded = [&](char pad, size_t length, const std::string& tail) {
        return std::string(length - m_tree.size() - tail.size(), pad) + tail;
    };
    const std::string file259 = padded('a', 259, "CERTKEY.PFX");
    const std::string file260 = padded('b', 260, "CERTKEY.PFX");
    // A folder whose own path, backslash included, is 258 bytes: its listing pattern just fits.
    const std::string folder258 = padded('c', 257, "CERTKEY.PFX");
    // One byte more, and nothing in it can be listed.
    const std::string folder259 = padded('d', 258, "CERTKEY.PFX");
    Placeholder(file259);
    Placeholder(file260);
    Folder(folder258);
    Placeholder(folder258 + "\\1");
    Placeholder(folder258 + "\\12");
    Folder(folder259);
    Placeholder(folder259 + "\\1");
    ASSERT_EQ(259u, Path(file259).size());
    ASSERT_EQ(259u, Path(folder258 + "\\1").size());
    AnswerYesTo({Path(file259), Path(folder258 + "\\1")});

    EXPECT_TRUE(Search());

    std::vector<std::string> texts = Texts();
    std::sort(texts.begin(), texts.end());
    std::vector<std::string> expected = {QuestionText(Path(file259)), CopiedText(Path(file259)),
                                         QuestionText(Path(folder258 + "\\1")), CopiedText(Path(folder258 + "\\1"))};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, texts);
    EXPECT_EQ(kCertificate, Read(Path(file259)));
    EXPECT_EQ(kCertificate, Read(Path(folder258 + "\\1")));
    for (const std::string& skipped : {file260, folder258 + "\\12", folder259 + "\\1"})
        EXPECT_EQ(kPlaceholder, Read(Path(skipped))) << skipped.size();
}

TEST_F(PlaceholderSearch, ATreeAsDeepAsThePathLimitAllowsIsWalkedToItsEnd) {
    std::string deepest;
    std::string folder;
    while (Path(folder + "d\\CERTKEY.PFX").size() <= 259) {
        folder += "d\\";
        Folder(folder);
    }
    deepest = folder + "CERTKEY.PFX";
    Placeholder(deepest);
    // Below the limit the tree goes on, out of reach.
    for (int level = 0; level < 10; ++level) {
        folder += "d\\";
        Folder(folder);
    }
    Placeholder(folder + "CERTKEY.PFX");

    EXPECT_TRUE(Search());
    EXPECT_EQ(std::vector<std::string>{QuestionText(Path(deepest))}, Texts());
}

TEST_F(PlaceholderSearch, NamesWithA0x5CTrailByteAreJoinedShownAndCopiedTo) {
    // 表 is 95 5C and ソ is 83 5C in code page 932: the second byte is the backslash's.
    const std::string folders[] = {"表", "表\\ソフト", "CERTKEY.PFX表"};
    const std::string files[] = {"表\\ソフト\\CERTKEY.PFX", "表\\能CERTKEY.PFX", "CERTKEY.PFX表\\ソ"};
    for (const std::string& folder : folders) Folder(folder);
    std::vector<std::string> yes;
    for (const std::string& file : files) {
        Placeholder(file);
        yes.push_back(Path(file));
    }
    AnswerYesTo(yes);

    EXPECT_TRUE(Search());

    std::vector<std::string> texts = Texts();
    std::sort(texts.begin(), texts.end());
    std::vector<std::string> expected;
    for (const std::string& path : yes) {
        expected.push_back(QuestionText(path));
        expected.push_back(CopiedText(path));
        EXPECT_EQ(kCertificate, Read(path)) << path;
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, texts);
}

}  // namespace
