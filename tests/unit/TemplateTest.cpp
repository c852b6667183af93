// The compiled resources, read back from the executable: both dialog templates, the icon group,
// the version block and the language of every resource, the manifest's included.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/CommandButtons.h"
#include "res/resource.h"

namespace {

// Reads a template the way the dialog manager does.
class TemplateReader {
public:
    explicit TemplateReader(const BYTE* bytes) : m_bytes(bytes) {}

    template <class T>
    T Take() {
        T value;
        std::memcpy(&value, m_bytes + m_offset, sizeof value);
        m_offset += sizeof value;
        return value;
    }
    // A name or an ordinal: ordinals come back as "#n", strings in code page 932.
    std::string NameOrOrdinal() {
        if (Peek() == 0xFFFF) {
            Take<WORD>();
            return "#" + std::to_string(Take<WORD>());
        }
        return Text();
    }
    std::string Text() {
        std::wstring wide;
        for (WORD c = Take<WORD>(); c; c = Take<WORD>()) wide += static_cast<wchar_t>(c);
        if (wide.empty()) return {};
        char text[1024] = {};
        ::WideCharToMultiByte(932, 0, wide.c_str(), static_cast<int>(wide.size()), text, sizeof text - 1, nullptr,
                              nullptr);
        return text;
    }
    void AlignToDword() { m_offset = (m_offset + 3) & ~size_t{3}; }

private:
    WORD Peek() const {
        WORD value;
        std::memcpy(&value, m_bytes + m_offset, sizeof value);
        return value;
    }

    const BYTE* m_bytes;
    size_t m_offset = 0;
};

struct Item {
    DWORD helpId, exStyle, style;
    short x, y, cx, cy;
    DWORD id;
    std::string className, text;
    WORD extraCount;

    auto Tie() const { return std::tie(helpId, exStyle, style, x, y, cx, cy, id, className, text, extraCount); }
    bool operator==(const Item& other) const { return Tie() == other.Tie(); }
};

struct Template {
    WORD version, signature;
    DWORD helpId, exStyle, style;
    short x, y, cx, cy;
    std::string menu, windowClass, caption;
    WORD pointSize, weight;
    BYTE italic, charset;
    std::string typeface;
    std::vector<Item> items;

    auto Tie() const {
        return std::tie(version, signature, helpId, exStyle, style, x, y, cx, cy, menu, windowClass, caption, pointSize,
                        weight, italic, charset, typeface, items);
    }
    bool operator==(const Template& other) const { return Tie() == other.Tie(); }
};

void PrintTo(const Item& i, std::ostream* os) {
    *os << "{id " << i.id << ", " << i.className << ", style 0x" << std::hex << i.style << std::dec << ", " << i.x
        << "," << i.y << " " << i.cx << "x" << i.cy << ", ex 0x" << std::hex << i.exStyle << ", help " << i.helpId
        << std::dec << ", extra " << i.extraCount << "}";
}

void PrintTo(const Template& t, std::ostream* os) {
    *os << "style 0x" << std::hex << t.style << " ex 0x" << t.exStyle << std::dec << " at " << t.x << "," << t.y << " "
        << t.cx << "x" << t.cy << " font " << t.pointSize << " " << t.typeface << " " << t.weight << "/"
        << int(t.italic) << "/" << int(t.charset) << " menu '" << t.menu << "' class '" << t.windowClass << "'";
    for (const Item& item : t.items) PrintTo(item, os);
}

const BYTE* ResourceBytes(LPCSTR type, UINT id, DWORD* size = nullptr) {
    HMODULE module = ::GetModuleHandleA(nullptr);
    HRSRC resource = ::FindResourceExA(module, type, MAKEINTRESOURCEA(id), MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT));
    if (!resource) return nullptr;
    if (size) *size = ::SizeofResource(module, resource);
    return static_cast<const BYTE*>(::LockResource(::LoadResource(module, resource)));
}

Template ReadTemplate(UINT id) {
    const BYTE* bytes = ResourceBytes(RT_DIALOG, id);
    if (!bytes) {
        ADD_FAILURE() << "no Japanese dialog " << id;
        return {};
    }
    TemplateReader r(bytes);
    Template t{};
    t.version = r.Take<WORD>();
    t.signature = r.Take<WORD>();
    t.helpId = r.Take<DWORD>();
    t.exStyle = r.Take<DWORD>();
    t.style = r.Take<DWORD>();
    const WORD count = r.Take<WORD>();
    t.x = r.Take<short>();
    t.y = r.Take<short>();
    t.cx = r.Take<short>();
    t.cy = r.Take<short>();
    t.menu = r.NameOrOrdinal();
    t.windowClass = r.NameOrOrdinal();
    t.caption = r.Text();
    t.pointSize = r.Take<WORD>();
    t.weight = r.Take<WORD>();
    t.italic = r.Take<BYTE>();
    t.charset = r.Take<BYTE>();
    t.typeface = r.Text();
    for (WORD i = 0; i < count; ++i) {
        r.AlignToDword();
        Item item{};
        item.helpId = r.Take<DWORD>();
        item.exStyle = r.Take<DWORD>();
        item.style = r.Take<DWORD>();
        item.x = r.Take<short>();
        item.y = r.Take<short>();
        item.cx = r.Take<short>();
        item.cy = r.Take<short>();
        item.id = r.Take<DWORD>();
        item.className = r.NameOrOrdinal();
        item.text = r.Text();
        item.extraCount = r.Take<WORD>();
        t.items.push_back(item);
    }
    return t;
}

const DWORD kStatic = 0xFFFFFFFF;  // -1 as the template stores it

}  // namespace

TEST(Templates, MainDialogIsExactlyAsDesigned) {
    // clang-format off
    const Template expected{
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
    for (const Item& item : ReadTemplate(IDD_CERTSETUP_DIALOG).items) {
        std::string name = item.className;
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const DWORD type = item.style & BS_TYPEMASK;
        if ((name == "#128" || name == "button") && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON))
            pushButtons.push_back(item.id);
    }
    EXPECT_EQ(std::vector<DWORD>(std::begin(kCommandButtons), std::end(kCommandButtons)), pushButtons);
}

TEST(Templates, ResultDialogIsExactlyAsDesigned) {
    // clang-format off
    const Template expected{1, 0xFFFF, 0, 0, 0x80C800C8, 0, 0, 186, 182, "", "", "Base64エンコード結果",
                            8, 400, 0, 1, "MS Shell Dlg",
                            {
                                {0, 0, 0x50010001, 65, 161, 50, 14, IDOK, "#128", "OK", 0},
                                {0, 0, 0x50A10944, 7, 7, 172, 148, IDC_BASE64_TEXT, "#129", "", 0},
                            }};
    // clang-format on
    EXPECT_EQ(expected, ReadTemplate(IDD_SHOWBASE64_DIALOG));
}

namespace {

using ResourceKey = std::tuple<ULONG_PTR, ULONG_PTR, WORD>;  // type, name, language

BOOL CALLBACK AddLanguage(HMODULE, LPCSTR type, LPCSTR name, WORD language, LONG_PTR found) {
    reinterpret_cast<std::set<ResourceKey>*>(found)->insert(
        {reinterpret_cast<ULONG_PTR>(type), reinterpret_cast<ULONG_PTR>(name), language});
    return TRUE;
}

BOOL CALLBACK AddName(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR found) {
    EXPECT_TRUE(IS_INTRESOURCE(name)) << "a resource named by text: " << name;
    ::EnumResourceLanguagesA(module, type, name, &AddLanguage, found);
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
    EXPECT_EQ(expected, found);
}

TEST(Resources, IconGroupHoldsNineImagesInSizeAndDepthOrder) {
    DWORD size = 0;
    const BYTE* group = ResourceBytes(RT_GROUP_ICON, IDR_MAINFRAME, &size);
    ASSERT_TRUE(group);
    WORD header[3];
    std::memcpy(header, group, sizeof header);
    EXPECT_EQ(1, header[1]);
    ASSERT_EQ(9, header[2]);
    ASSERT_EQ(6u + 9 * 14, size);

    const int sizes[] = {48, 32, 16};
    const int depths[] = {4, 8, 24};
    for (int i = 0; i < 9; ++i) {
        const BYTE* entry = group + 6 + i * 14;
        const int pixels = sizes[i % 3];
        const int depth = depths[i / 3];
        WORD bitCount;
        WORD id;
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
        const DWORD palette = depth <= 8 ? (1u << depth) * 4 : 0;
        const DWORD colourRow = ((pixels * depth + 31) / 32) * 4;
        const DWORD maskRow = ((pixels + 31) / 32) * 4;
        EXPECT_EQ(40 + palette + (colourRow + maskRow) * pixels, imageSize) << i;
    }
}

TEST(Resources, VersionBlockNamesVersionOneZeroZeroOneInJapanese) {
    char path[MAX_PATH];
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::vector<char> block(::GetFileVersionInfoSizeA(path, nullptr));
    ASSERT_FALSE(block.empty());
    ASSERT_TRUE(::GetFileVersionInfoA(path, 0, static_cast<DWORD>(block.size()), block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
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
        ASSERT_TRUE(::VerQueryValueA(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length)) << name;
        EXPECT_STREQ("1.0.0.1", value) << name;
    }
    WORD* translation = nullptr;
    ASSERT_TRUE(
        ::VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
    ASSERT_EQ(4u, length);
    EXPECT_EQ(0x0411, translation[0]);
    EXPECT_EQ(932, translation[1]);
}
