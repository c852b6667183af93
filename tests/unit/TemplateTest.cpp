// The compiled resources, read back from the executable: every dialog template, the icon group,
// the version block, and every resource against the resource script, in Japanese.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/CommandButtons.h"
#include "framework/SystemDlls.h"
#include "res/resource.h"
#include "tests/common/DialogTemplate.h"

namespace {

// MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT) is 0x11 | 1 << 10, or 0x0411, the language the tests
// below expect of every resource. When nothing is found the result is null and *size keeps its old
// value, so callers start it at 0 and check the pointer first. The bytes belong to the loaded
// module and are not freed.
const BYTE* ResourceBytes(LPCSTR type, UINT id, DWORD* size = nullptr) {
    HMODULE module = ::GetModuleHandleA(nullptr);
    HRSRC resource = ::FindResourceExA(module, type, MAKEINTRESOURCEA(id), MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT));
    if (!resource) return nullptr;
    if (size) *size = ::SizeofResource(module, resource);
    return static_cast<const BYTE*>(::LockResource(::LoadResource(module, resource)));
}

DialogTemplate ReadTemplate(UINT id) { return ReadDialogTemplate(::GetModuleHandleA(nullptr), id); }

// A vector, so that EXPECT_EQ compares the order of the ids as well as the ids themselves.
std::vector<DWORD> CommandButtons() { return {std::begin(kCommandButtons), std::end(kCommandButtons)}; }

std::string Hex(DWORD value) {
    std::ostringstream text;
    text << std::hex << value;
    return text.str();
}

// Each dialog's design, as far as the rules below cannot say it: its style, caption and font, and
// each control's number, class, style and text, in template order. Where each control lies is the
// pictures' to show (docs/screenshots, checked against the walk-through); that it lies well, the
// rules'. Each template of the exe needs its design here.
std::vector<std::string> Design(const DialogTemplate& t) {
    std::vector<std::string> lines{"style 0x" + Hex(t.style) + " ex 0x" + Hex(t.exStyle) + " \"" + t.caption + "\" " +
                                   std::to_string(t.pointSize) + " " + t.typeface + " charset " +
                                   std::to_string(t.charset)};
    for (const DialogItem& item : t.items)
        lines.push_back(std::to_string(static_cast<int>(item.id)) + " " + item.className + " 0x" + Hex(item.style) +
                        " \"" + item.text + "\"");
    return lines;
}

const std::map<UINT, std::vector<std::string>>& Designs() {
    static const std::map<UINT, std::vector<std::string>> designs{
        {IDD_CERTSETUP_DIALOG,
         {"style 0x90c000c0 ex 0x40000 \"クライアント証明書設定ツール for ホルネッタ\" 10 MS UI Gothic charset 128",
          "1002 #128 0x50010000 \"開始\"", "1004 #128 0x50010000 \"Base64表示\"", "2 #128 0x50010000 \"終了\"",
          "-1 #130 0x50020000 \"ホルネッタ for ナレフカ Officeで\n\nCERTKEY.PFXファイルが作成されたSDカードを接続後\n\n"
          "開始ボタンからクライアント証明書を選択してください。\"",
          "-1 #128 0x50000007 \"SDカードを利用する\"", "-1 #128 0x50000007 \"SDカードを利用しない\"",
          "-1 #130 0x50020000 \"Base64表示ボタンを押して\n\nクライアント証明書を選択してください。\""}},
        {IDD_SHOWBASE64_DIALOG,
         {"style 0x80c800c8 ex 0x0 \"Base64エンコード結果\" 8 MS Shell Dlg charset 1", "1 #128 0x50010001 \"OK\"",
          "1005 #129 0x50a10944 \"\""}},
    };
    return designs;
}

BOOL CALLBACK AddDialog(HMODULE, LPCSTR, LPSTR name, LONG_PTR found) {
    if (IS_INTRESOURCE(name)) reinterpret_cast<std::vector<UINT>*>(found)->push_back(LOWORD(name));
    return TRUE;
}

// Every dialog template of the exe, as the resource table lists them.
std::vector<UINT> DialogTemplates() {
    std::vector<UINT> found;
    ::EnumResourceNamesA(::GetModuleHandleA(nullptr), RT_DIALOG, &AddDialog, reinterpret_cast<LONG_PTR>(&found));
    return found;
}

}  // namespace

// A push button left out of the table would stay clickable while a command runs.
TEST(Templates, TheMainDialogsPushButtonsAreExactlyTheOnesTheCommandLockHolds) {
    std::vector<DWORD> pushButtons;
    for (const DialogItem& item : ReadTemplate(IDD_CERTSETUP_DIALOG).items)
        if (IsPushButton(item)) pushButtons.push_back(item.id);
    // Order counts here too: the push buttons must stand in the template as they do in
    // kCommandButtons, not merely be the same set.
    EXPECT_EQ(CommandButtons(), pushButtons);
}

// Only the buttons take the focus, and Tab visits them in template order, which is the lock's.
TEST(Templates, TheMainDialogsTabStopsAreTheCommandButtonsInTheirOrder) {
    EXPECT_EQ(CommandButtons(), TabStops(ReadTemplate(IDD_CERTSETUP_DIALOG)));
}

// An icon control names its icon by ordinal, where other controls have a text; a failure prints the
// texts, so that two templates that differ only there do not print the same.
TEST(Templates, TheReaderTakesATitleGivenByOrdinalAndPrintsTexts) {
    const WORD bytes[] = {1,  0xFFFF, 0,    0, 0,      0,    DS_SETFONT, 0x9000,        1,      0,
                          0,  100,    50,   0, 0,      0,    9,          400,           0x8000, 'A',
                          0,  0,      0,    0, 0,      0,    SS_ICON,    0x5000,        4,      4,
                          20, 20,     1006, 0, 0xFFFF, 0x82, 0xFFFF,     IDR_MAINFRAME, 0};
    const DialogTemplate read = ReadDialogTemplate(reinterpret_cast<const BYTE*>(bytes));
    ASSERT_EQ(1u, read.items.size());
    EXPECT_EQ("#130", read.items[0].className);
    EXPECT_EQ("#" + std::to_string(IDR_MAINFRAME), read.items[0].text);
    EXPECT_EQ(1006u, read.items[0].id);
    EXPECT_EQ(0, read.items[0].extraCount);
    EXPECT_NE(std::string::npos, testing::PrintToString(ReadTemplate(IDD_CERTSETUP_DIALOG).items[0]).find("開始"));
}

namespace {

// In dialog units, with right and bottom just past the last unit covered: an item at 66,65 of size
// 50x14 becomes 66, 65, 116, 79.
struct Box {
    int left, top, right, bottom;
};

Box BoxOf(const DialogItem& item) { return {item.x, item.y, item.x + item.cx, item.y + item.cy}; }

// The comparisons are strict, so boxes that only share an edge do not overlap: one that ends at 79
// and one that starts at 79 pass.
bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Unlike Overlap, this counts shared edges as inside, so a control may reach right up to the
// border of its dialog or group box.
bool Holds(const Box& outer, const Box& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The control as a failure names it: its first line of text, its number and its place.
std::string Describe(const DialogItem& item) {
    // Without a line break find gives npos, and substr then takes the whole text. The cast to int
    // shows a static control's id as -1 instead of 4294967295.
    return "\"" + item.text.substr(0, item.text.find('\n')) + "\" (" + std::to_string(static_cast<int>(item.id)) +
           ") at " + std::to_string(item.x) + "," + std::to_string(item.y) + " " + std::to_string(item.cx) + "x" +
           std::to_string(item.cy);
}

}  // namespace

// Rules of every dialog template of the exe, whatever its design: what one template says of its
// own controls, so that no copy of the design is needed to hold them.
class DialogLayout : public testing::TestWithParam<UINT> {};

TEST_P(DialogLayout, HasItsDesignStated) {
    const auto design = Designs().find(GetParam());
    ASSERT_NE(Designs().end(), design) << "dialog " << GetParam() << " has no design in Designs()";
    EXPECT_EQ(design->second, Design(ReadTemplate(GetParam())));
}

TEST_P(DialogLayout, EveryControlLiesInsideTheDialog) {
    const DialogTemplate dialog = ReadTemplate(GetParam());
    // With no items the loop would check nothing and the test would pass on an unread template.
    ASSERT_FALSE(dialog.items.empty());
    for (const DialogItem& item : dialog.items)
        EXPECT_TRUE(Holds({0, 0, dialog.cx, dialog.cy}, BoxOf(item)))
            << Describe(item) << " reaches beyond the dialog's " << dialog.cx << "x" << dialog.cy;
}

// Only a group box holds other controls, and those wholly: anything else on top of another hides it.
TEST_P(DialogLayout, NoTwoControlsOverlap) {
    const std::vector<DialogItem> items = ReadTemplate(GetParam()).items;
    for (size_t i = 0; i < items.size(); ++i) {
        // Starting at i + 1 takes each pair once and never sets a control against itself. The
        // group box may therefore be either of the two, which is why framed asks both ways round.
        for (size_t j = i + 1; j < items.size(); ++j) {
            const Box a = BoxOf(items[i]);
            const Box b = BoxOf(items[j]);
            // In the main dialog the group box 7,97 to 181,165 wholly holds the button 66,144 to
            // 116,158, so that overlap is allowed. A control that crosses the frame is not held
            // and fails.
            const bool framed = (IsGroupBox(items[i]) && Holds(a, b)) || (IsGroupBox(items[j]) && Holds(b, a));
            EXPECT_FALSE(Overlap(a, b) && !framed) << Describe(items[i]) << " and " << Describe(items[j]) << " overlap";
        }
    }
}

// Tab reaches every control that takes input from the keyboard, and nothing that only shows.
TEST_P(DialogLayout, TabStopsAreExactlyTheControlsThatTakeInput) {
    for (const DialogItem& item : ReadTemplate(GetParam()).items) {
        const bool showsOnly = IsGroupBox(item) || ::lstrcmpiA(ClassOfItem(item).c_str(), "Static") == 0;
        EXPECT_EQ(!showsOnly, (item.style & WS_TABSTOP) != 0) << Describe(item);
    }
}

// The controls' texts are drawn in the template's font, and a font of another character set shows
// Japanese as boxes or mojibake. The caption is drawn in the system's caption font, not this one.
TEST_P(DialogLayout, JapaneseTextsHaveAJapaneseFont) {
    const DialogTemplate dialog = ReadTemplate(GetParam());
    for (const DialogItem& item : dialog.items) {
        const bool japanese = std::any_of(item.text.begin(), item.text.end(), [](char c) { return c & 0x80; });
        if (japanese)
            EXPECT_EQ(SHIFTJIS_CHARSET, dialog.charset) << Describe(item) << " is Japanese, in " << dialog.typeface
                                                        << " of character set " << int(dialog.charset);
    }
}

// What no dialog of the program uses: help ids, a menu, a class of its own, controls' extended
// styles and creation data; and every one opens where the framework places it.
TEST_P(DialogLayout, IsAPlainExtendedTemplate) {
    const DialogTemplate t = ReadTemplate(GetParam());
    EXPECT_EQ(std::make_tuple(1, 0xFFFF, 0u, 0, 0, "", "", 400, 0),
              std::make_tuple(t.version, t.signature, t.helpId, t.x, t.y, t.menu, t.windowClass, t.weight, t.italic));
    for (const DialogItem& item : t.items)
        EXPECT_EQ(std::make_tuple(0u, 0u, 0), std::make_tuple(item.helpId, item.exStyle, item.extraCount))
            << Describe(item);
}

INSTANTIATE_TEST_SUITE_P(Templates, DialogLayout, testing::ValuesIn(DialogTemplates()),
                         [](const testing::TestParamInfo<UINT>& info) {
                             return "Dialog" + std::to_string(info.param);
                         });

namespace {

using ResourceKey = std::tuple<ULONG_PTR, ULONG_PTR, WORD>;  // type, name, language

// The innermost of three nested enumerations: types, then names, then languages. The set's address
// travels through all of them as the LONG_PTR.
BOOL CALLBACK AddLanguage(HMODULE, LPCSTR type, LPCSTR name, WORD language, LONG_PTR found) {
    reinterpret_cast<std::set<ResourceKey>*>(found)->insert(
        {reinterpret_cast<ULONG_PTR>(type), reinterpret_cast<ULONG_PTR>(name), language});
    return TRUE;
}

BOOL CALLBACK AddName(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR found) {
    // A numeric name is an id below 0x10000 carried in the pointer itself, so it is printed as
    // text only when this check fails. EXPECT is needed, since ASSERT returns no value and cannot
    // stand in a BOOL function.
    EXPECT_TRUE(IS_INTRESOURCE(name)) << "a resource named by text: " << name;
    ::EnumResourceLanguagesA(module, type, name, &AddLanguage, found);
    // TRUE keeps the enumeration going; FALSE would end it early and leave resources out of the
    // set.
    return TRUE;
}

BOOL CALLBACK AddType(HMODULE module, LPSTR type, LONG_PTR found) {
    EXPECT_TRUE(IS_INTRESOURCE(type)) << "a resource type named by text: " << type;
    ::EnumResourceNamesA(module, type, &AddName, found);
    return TRUE;
}

// A value of res/resource.h as the resource compiler takes it: a decimal or hexadecimal number, or
// a negative one in brackets. False for any other shape, so that none is read as something else.
bool ReadValue(std::string text, ULONG_PTR* value) {
    if (text.size() > 2 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
    const bool hex = text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0;
    const std::string digits = text.substr(hex ? 2 : text.rfind('-', 0) == 0 ? 1 : 0);
    // A leading 0 would make it octal to the preprocessor.
    if (digits.empty() || (!hex && digits.size() > 1 && digits[0] == '0') ||
        digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
        return false;
    *value = static_cast<ULONG_PTR>(std::strtoll(text.c_str(), nullptr, hex ? 16 : 10));
    return true;
}

// What a resource script declares with the values of its header: each resource in the language
// that the script gives it, and each line of a kind not read here, so that none is missed.
struct Declarations {
    std::set<ResourceKey> resources;
    std::vector<std::string> unread;
};

Declarations ReadDeclarations(std::istream& header, std::istream& script) {
    Declarations read;
    std::map<std::string, ULONG_PTR> values{{"CREATEPROCESS_MANIFEST_RESOURCE_ID", 1}, {"VS_VERSION_INFO", 1}};
    for (std::string line; std::getline(header, line);) {
        std::istringstream words(line);
        std::string define, name, value, more;
        words >> define >> name >> value >> more;
        if (define != "#define") continue;
        if (more.empty() && ReadValue(value, &values[name])) continue;
        values.erase(name);
        read.unread.push_back("res/resource.h: " + line);
    }
    const std::map<std::string, ULONG_PTR> types{
        {"ICON", 14}, {"DIALOGEX", 5}, {"VERSIONINFO", 16}, {"RT_MANIFEST", 24}};
    const std::set<std::string> dialogOptions{"STYLE", "EXSTYLE", "CAPTION", "FONT"};
    WORD language = 0;
    int depth = 0;
    bool strings = false;
    for (std::string line; std::getline(script, line);) {
        std::istringstream words(line);
        std::string first, second;
        words >> first >> second;
        if (first == "BEGIN") ++depth;
        if (first == "END" && --depth == 0) strings = false;
        if (first.empty() || first == "BEGIN" || first == "END" || first.rfind("//", 0) == 0) continue;
        if (strings && depth == 1) {
            // ID, "text" or ID "text": the table's block of sixteen strings is one resource.
            const std::string name = first.substr(0, first.find(','));
            const size_t text = line.find('"');
            if (values.count(name) && text != std::string::npos && line.back() == '"')
                read.resources.insert({6, values.at(name) / 16 + 1, language});
            else
                read.unread.push_back("res/CertSetup.rc: " + line);
            continue;
        }
        if (depth > 0 || std::isspace(static_cast<unsigned char>(line[0])) || first[0] == '#' ||
            dialogOptions.count(first))
            continue;
        if (line == "LANGUAGE LANG_JAPANESE, SUBLANG_DEFAULT") {
            language = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
        } else if (first == "STRINGTABLE" && second.empty()) {
            strings = true;
        } else if (types.count(second) && values.count(first)) {
            read.resources.insert({types.at(second), values.at(first), language});
        } else {
            read.unread.push_back("res/CertSetup.rc: " + line);
        }
    }
    return read;
}

// The resources that the resource script declares; the icon group brings the images it lists.
std::set<ResourceKey> DeclaredResources() {
    std::ifstream header(CERTSETUP_SOURCE_DIR "/res/resource.h");
    std::ifstream script(CERTSETUP_SOURCE_DIR "/res/CertSetup.rc");
    EXPECT_TRUE(header.is_open() && script.is_open()) << CERTSETUP_SOURCE_DIR "/res";
    const Declarations read = ReadDeclarations(header, script);
    for (const std::string& line : read.unread) ADD_FAILURE() << "a statement that this test does not read: " << line;
    std::set<ResourceKey> declared = read.resources;
    for (const ResourceKey& key : read.resources) {
        if (std::get<0>(key) != 14) continue;
        DWORD size = 0;
        const BYTE* group = ResourceBytes(RT_GROUP_ICON, static_cast<UINT>(std::get<1>(key)), &size);
        for (DWORD entry = 6; group && entry + 14 <= size; entry += 14) {
            WORD id;
            std::memcpy(&id, group + entry + 12, 2);
            declared.insert({3, id, std::get<2>(key)});
        }
    }
    return declared;
}

}  // namespace

TEST(Resources, ExactlyThoseOfTheResourceScriptAllInJapanese) {
    std::set<ResourceKey> found;
    ::EnumResourceTypesA(::GetModuleHandleA(nullptr), &AddType, reinterpret_cast<LONG_PTR>(&found));
    const std::set<ResourceKey> declared = DeclaredResources();
    EXPECT_EQ(declared, found);
    EXPECT_TRUE(declared.count({5, IDD_CERTSETUP_DIALOG, 0x0411})) << "the script was not read as it is laid out";
    for (const ResourceKey& key : found)
        EXPECT_EQ(0x0411, std::get<2>(key)) << "resource " << std::get<1>(key) << " of type " << std::get<0>(key);
}

// The reader takes each shape that the script and its header are written in, and names every line
// it does not read rather than take a value it misreads.
TEST(Resources, TheScriptIsReadInEveryShapeItIsWrittenInAndNothingElse) {
    const std::string japanese = "LANGUAGE LANG_JAPANESE, SUBLANG_DEFAULT\n";
    const std::string dialog =
        japanese + "IDD_A DIALOGEX 0, 0, 9, 9\nFONT 8, \"A\"\nBEGIN\n    LTEXT \"a\", -1, 0, 0, 9, 9\nEND\n";
    struct Case {
        const char* what;
        std::string header, script;
        std::set<ResourceKey> resources;
        std::vector<std::string> unread;
    };
    const Case cases[] = {
        {"a decimal id", "#pragma once\n// the dialog\n#define IDD_A 102\n", dialog, {{5, 102, 0x411}}, {}},
        {"a hexadecimal id", "#define IDD_A 0x0010\n", dialog, {{5, 16, 0x411}}, {}},
        {"a negative id in brackets", "#define IDD_A (-1)\n", dialog, {{5, ULONG_PTR(-1), 0x411}}, {}},
        {"strings in blocks of sixteen",
         "#define IDS_A 16\n#define IDS_B 0x1F\n#define IDS_C 32\n",
         japanese + "STRINGTABLE\nBEGIN\n    // menus\n    IDS_A, \"a\"\n    IDS_B \"b\"\nIDS_C, \"c, d\"\nEND\n",
         {{6, 2, 0x411}, {6, 3, 0x411}},
         {}},
        {"an id that would read as octal",
         "#define IDD_A 010\n",
         dialog,
         {},
         {"res/resource.h: #define IDD_A 010", "res/CertSetup.rc: IDD_A DIALOGEX 0, 0, 9, 9"}},
        {"an id given as a sum",
         "#define IDD_A 100 + 2\n",
         dialog,
         {},
         {"res/resource.h: #define IDD_A 100 + 2", "res/CertSetup.rc: IDD_A DIALOGEX 0, 0, 9, 9"}},
        {"a resource of a kind not read",
         "#define IDR_A 1\n",
         japanese + "IDR_A MENU\nBEGIN\nEND\n",
         {},
         {"res/CertSetup.rc: IDR_A MENU"}},
        {"a string of an unknown id",
         "",
         japanese + "STRINGTABLE\nBEGIN\n    IDS_X, \"x\"\nEND\n",
         {},
         {"res/CertSetup.rc:     IDS_X, \"x\""}},
    };
    for (const Case& c : cases) {
        std::istringstream header(c.header), script(c.script);
        const Declarations read = ReadDeclarations(header, script);
        EXPECT_EQ(c.resources, read.resources) << c.what;
        EXPECT_EQ(c.unread, read.unread) << c.what;
    }
}

TEST(Resources, IconGroupHoldsNineImagesInSizeAndDepthOrder) {
    DWORD size = 0;
    const BYTE* group = ResourceBytes(RT_GROUP_ICON, IDR_MAINFRAME, &size);
    ASSERT_TRUE(group);
    WORD header[3];
    std::memcpy(header, group, sizeof header);
    EXPECT_EQ(1, header[1]);
    // These must be ASSERTs: the loop below reads nine entries from the group without checking its
    // end.
    ASSERT_EQ(9, header[2]);
    // A header of three WORDs, then 14 bytes for each image: 6 + 126 = 132.
    ASSERT_EQ(6u + 9 * 14, size);

    const int sizes[] = {48, 32, 16};
    const int depths[] = {4, 8, 24};
    for (int i = 0; i < 9; ++i) {
        const BYTE* entry = group + 6 + i * 14;
        // The size changes fastest and the depth every third image: i = 5 gives sizes[2] and
        // depths[1], 16 pixels at 8 bits.
        const int pixels = sizes[i % 3];
        const int depth = depths[i / 3];
        WORD bitCount;
        WORD id;
        // The entry keeps its bit count at offset 6 and, at offset 12, the id of the RT_ICON
        // resource with the pixels.
        std::memcpy(&bitCount, entry + 6, 2);
        std::memcpy(&id, entry + 12, 2);
        EXPECT_EQ(pixels, entry[0]) << i;
        EXPECT_EQ(pixels, entry[1]) << i;
        EXPECT_EQ(depth, bitCount) << i;

        DWORD imageSize = 0;
        const BYTE* image = ResourceBytes(RT_ICON, id, &imageSize);
        ASSERT_TRUE(image) << i;
        BITMAPINFOHEADER dib;
        std::memcpy(&dib, image, sizeof dib);
        EXPECT_EQ(40u, dib.biSize) << "not a DIB: " << i;
        EXPECT_EQ(pixels, dib.biWidth) << i;
        EXPECT_EQ(2 * pixels, dib.biHeight) << "colour image and mask: " << i;
        EXPECT_EQ(depth, dib.biBitCount) << i;
        // Four bytes for each colour: 64 at 4 bits and 1024 at 8; at 24 bits the pixels hold their
        // colours themselves.
        const DWORD palette = depth <= 8 ? (1u << depth) * 4 : 0;
        // Rows are padded to whole groups of 32 bits: 16 pixels at 4 bits are 64 bits, so 8 bytes,
        // while the mask's 16 bits still take 4.
        const DWORD colourRow = ((pixels * depth + 31) / 32) * 4;
        const DWORD maskRow = ((pixels + 31) / 32) * 4;
        // For 16 pixels at 4 bits: 40 + 64 + (8 + 4) * 16 = 296 bytes.
        EXPECT_EQ(40 + palette + (colourRow + maskRow) * pixels, imageSize) << i;
    }
}

TEST(Resources, VersionBlockNamesVersionOneZeroZeroOneInJapanese) {
    // version.dll is no KnownDLL, so the tests take it as the program must: from the system folder,
    // not imported.
    HMODULE version = AfxLoadSystemDll("version.dll");
    const auto infoSize = AfxGetCall<decltype(&::GetFileVersionInfoSizeA)>(version, "GetFileVersionInfoSizeA");
    const auto readInfo = AfxGetCall<decltype(&::GetFileVersionInfoA)>(version, "GetFileVersionInfoA");
    const auto queryValue = AfxGetCall<decltype(&::VerQueryValueA)>(version, "VerQueryValueA");
    ASSERT_TRUE(infoSize && readInfo && queryValue);
    char path[MAX_PATH];
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::vector<char> block(infoSize(path, nullptr));
    ASSERT_FALSE(block.empty());
    ASSERT_TRUE(readInfo(path, 0, static_cast<DWORD>(block.size()), block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(queryValue(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(0x00010000u, fixed->dwFileVersionMS);
    EXPECT_EQ(0x00000001u, fixed->dwFileVersionLS);
    EXPECT_EQ(0x00010000u, fixed->dwProductVersionMS);
    EXPECT_EQ(0x00000001u, fixed->dwProductVersionLS);
    EXPECT_EQ(0x3Fu, fixed->dwFileFlagsMask);
    EXPECT_EQ(0u, fixed->dwFileFlags);
    EXPECT_EQ(static_cast<DWORD>(VOS__WINDOWS32), fixed->dwFileOS);
    EXPECT_EQ(static_cast<DWORD>(VFT_APP), fixed->dwFileType);
    EXPECT_EQ(0u, fixed->dwFileSubtype);
    EXPECT_EQ(0u, fixed->dwFileDateMS | fixed->dwFileDateLS);

    for (const char* name : {"FileVersion", "ProductVersion"}) {
        char* value = nullptr;
        const std::string query = std::string("\\StringFileInfo\\041103a4\\") + name;
        ASSERT_TRUE(queryValue(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length)) << name;
        EXPECT_STREQ("1.0.0.1", value) << name;
    }
    WORD* translation = nullptr;
    ASSERT_TRUE(
        queryValue(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
    ASSERT_EQ(4u, length);
    EXPECT_EQ(0x0411, translation[0]);
    EXPECT_EQ(932, translation[1]);
}
