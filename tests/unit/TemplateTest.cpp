// The compiled resources, read back from the executable: both dialog templates, the icon group,
// the version block and the language of every resource, the manifest's included.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/CommandButtons.h"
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

const DWORD kStatic = 0xFFFFFFFF;  // -1 as the template stores it

// A vector, so that EXPECT_EQ compares the order of the ids as well as the ids themselves.
std::vector<DWORD> CommandButtons() { return {std::begin(kCommandButtons), std::end(kCommandButtons)}; }

}  // namespace

// The design, stated once: the layout rules below and both tiers' dialog tests derive from the template.
TEST(Templates, MainDialogIsExactlyAsDesigned) {
    // clang-format off
    const DialogTemplate expected{
        1, 0xFFFF, 0, 0x00040000, 0x90C000C0, 0, 0, 191, 198, "", "", "クライアント証明書設定ツール for ホルネッタ",
        10, 400, 0, 128, "MS UI Gothic",
        {
            {0, 0, 0x50010000, 66, 65, 50, 14, IDC_START, "#128", "開始", 0},
            {0, 0, 0x50010000, 66, 144, 50, 14, IDC_BASE64, "#128", "Base64表示", 0},
            {0, 0, 0x50010000, 129, 172, 50, 16, IDCANCEL, "#128", "終了", 0},
            {0, 0, 0x50020000, 12, 17, 162, 42, kStatic, "#130",
             "ホルネッタ for ナレフカ Officeで\n\nCERTKEY.PFXファイルが作成されたSDカードを接続後\n\n"
             "開始ボタンからクライアント証明書を選択してください。",
             0},
            {0, 0, 0x50000007, 6, 4, 174, 82, kStatic, "#128", "SDカードを利用する", 0},
            {0, 0, 0x50000007, 7, 97, 174, 68, kStatic, "#128", "SDカードを利用しない", 0},
            {0, 0, 0x50020000, 12, 110, 162, 31, kStatic, "#130",
             "Base64表示ボタンを押して\n\nクライアント証明書を選択してください。", 0},
        }};
    // clang-format on
    EXPECT_EQ(expected, ReadTemplate(IDD_CERTSETUP_DIALOG));
}

// A push button left out of the list would stay clickable while a command runs.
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

// The edit box runs from 7,7 to 179,155 and the OK button from 65,161 to 115,175, so both stay
// inside 186x182 and clear of each other, as the layout rules below demand. A change of design has
// to be made here as well as in the resource.
TEST(Templates, ResultDialogIsExactlyAsDesigned) {
    // clang-format off
    const DialogTemplate expected{1, 0xFFFF, 0, 0, 0x80C800C8, 0, 0, 186, 182, "", "", "Base64エンコード結果",
                            8, 400, 0, 1, "MS Shell Dlg",
                            {
                                {0, 0, 0x50010001, 65, 161, 50, 14, IDOK, "#128", "OK", 0},
                                {0, 0, 0x50A10944, 7, 7, 172, 148, IDC_BASE64_TEXT, "#129", "", 0},
                            }};
    // clang-format on
    EXPECT_EQ(expected, ReadTemplate(IDD_SHOWBASE64_DIALOG));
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

// Rules of every dialog of the program, whatever its design: what one template says of its own
// controls, so that no copy of the design is needed to hold them.
class DialogLayout : public testing::TestWithParam<UINT> {};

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

// Both rules run once for each id listed; a new dialog is covered only after its id is added here.
INSTANTIATE_TEST_SUITE_P(Templates, DialogLayout, testing::Values(IDD_CERTSETUP_DIALOG, IDD_SHOWBASE64_DIALOG));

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

}  // namespace

TEST(Resources, OnlyIconsDialogsVersionAndManifestAllInJapanese) {
    std::set<ResourceKey> found;
    ::EnumResourceTypesA(::GetModuleHandleA(nullptr), &AddType, reinterpret_cast<LONG_PTR>(&found));
    const WORD japanese = 0x0411;
    std::set<ResourceKey> expected{{14, 128, japanese},  // RT_GROUP_ICON; 5 is RT_DIALOG, 16 RT_VERSION, 3 RT_ICON
                                   {5, 102, japanese},
                                   {5, 129, japanese},
                                   {16, 1, japanese},
                                   {24, 1, japanese}};  // RT_MANIFEST, the one the loader reads at start
    for (ULONG_PTR icon = 1; icon <= 9; ++icon) expected.insert({3, icon, japanese});
    // Whole sets are compared, so a surplus resource, or a second language of a known one, fails
    // just as a lacking one does.
    EXPECT_EQ(expected, found);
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
    char path[MAX_PATH];
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::vector<char> block(::GetFileVersionInfoSizeA(path, nullptr));
    // The size is 0 when the version block cannot be found, which leaves the vector empty.
    ASSERT_FALSE(block.empty());
    ASSERT_TRUE(::GetFileVersionInfoA(path, 0, static_cast<DWORD>(block.size()), block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // VerQueryValueA returns a pointer into block and copies nothing, so block has to outlive
    // fixed, value and translation.
    ASSERT_TRUE(::VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    // Each DWORD packs two parts of the version, the higher one in the high word: 0x00010000 is
    // 1.0 and 0x00000001 is 0.1, together 1.0.0.1.
    EXPECT_EQ(0x00010000u, fixed->dwFileVersionMS);
    EXPECT_EQ(0x00000001u, fixed->dwFileVersionLS);
    EXPECT_EQ(0x00010000u, fixed->dwProductVersionMS);
    EXPECT_EQ(0x00000001u, fixed->dwProductVersionLS);
    EXPECT_EQ(0x3Fu, fixed->dwFileFlagsMask);
    EXPECT_EQ(0u, fixed->dwFileFlags);
    EXPECT_EQ(static_cast<DWORD>(VOS__WINDOWS32), fixed->dwFileOS);
    EXPECT_EQ(static_cast<DWORD>(VFT_APP), fixed->dwFileType);
    EXPECT_EQ(0u, fixed->dwFileSubtype);
    // The OR is zero only when both halves of the date are.
    EXPECT_EQ(0u, fixed->dwFileDateMS | fixed->dwFileDateLS);

    for (const char* name : {"FileVersion", "ProductVersion"}) {
        char* value = nullptr;
        // The key is the language and the code page in hexadecimal: 0411, then 03a4, which is 932.
        // It has to agree with the translation checked below.
        const std::string query = std::string("\\StringFileInfo\\041103a4\\") + name;
        ASSERT_TRUE(::VerQueryValueA(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length)) << name;
        EXPECT_STREQ("1.0.0.1", value) << name;
    }
    WORD* translation = nullptr;
    ASSERT_TRUE(
        ::VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
    // Four bytes are one pair of WORDs, language and code page, so exactly one translation is
    // declared.
    ASSERT_EQ(4u, length);
    EXPECT_EQ(0x0411, translation[0]);
    EXPECT_EQ(932, translation[1]);
}
