// The placeholder search: walks one tree depth first and offers to copy the certificate over each placeholder.
#include <cstring>

#include "app/CertSetupDlg.h"
#include "framework/MessageBox.h"
#include "framework/String.h"
#include "platform/DirectoryListing.h"

namespace {

// One level's listing, closed on every way out of that level, also when a question or notice
// cannot be formatted: an open listing can keep the card from being removed safely.
class CDirectoryListing {
public:
    CDirectoryListing(const char* pattern, WIN32_FIND_DATAA& entry)
        : m_hListing(OpenDirectoryListing(pattern, &entry)) {}
    ~CDirectoryListing() {
        if (IsOpen()) CloseDirectoryListing(m_hListing);
    }
    CDirectoryListing(const CDirectoryListing&) = delete;
    CDirectoryListing& operator=(const CDirectoryListing&) = delete;

    bool IsOpen() const { return m_hListing != INVALID_HANDLE_VALUE; }
    bool Next(WIN32_FIND_DATAA& entry) { return NextDirectoryEntry(m_hListing, &entry) != FALSE; }

private:
    HANDLE m_hListing;
};

// Joins the parts into path when the result fits in MAX_PATH with its NUL; otherwise leaves path
// alone, so that a shortened path is never listed, asked about or copied to. The platform's ANSI
// calls take nothing longer anyway (Wine's take one byte more, Windows' do not).
bool JoinPath(char (&path)[MAX_PATH], const char* directory, size_t directoryLength, const char* name,
              size_t nameLength, const char* tail) {
    if (directoryLength + nameLength + std::strlen(tail) >= MAX_PATH) return false;
    ::lstrcpyA(path, directory);
    ::lstrcatA(path, name);
    ::lstrcatA(path, tail);
    return true;
}

// Whether the byte opens a double-byte character of the listing's code page, whose second byte may
// be that of a separator (表 is 95 5C in 932) and belongs to it. Lead bytes lie above 0x7F in every
// code page, so a name in ASCII costs no call.
bool LeadsADoubleByte(BYTE c) { return c > 0x7F && ::IsDBCSLeadByteEx(ListingCodePage(), c); }

// The byte-string listing gives a character that the code page lacks as its best fit, and that
// may be a separator: U+00A5 comes back as 0x5C under 932. Joined, such a name leads elsewhere: up
// the tree, into another file, or into a stream of one.
bool HoldsSeparator(const char* name, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        const BYTE c = static_cast<BYTE>(name[i]);
        if (c == '\\' || c == '/' || c == ':') return true;
        if (LeadsADoubleByte(c)) ++i;
    }
    return false;
}

// Windows drops a trailing dot or space from a path part, so such a name leads to another entry or
// to none: a yes would overwrite that one, or make it. An empty name, which a crafted entry may
// give, joins to the folder itself.
bool LosesItsEnd(const char* name, size_t length) {
    return length == 0 || name[length - 1] == '.' || name[length - 1] == ' ';
}

// Whether the name's part before its first dot is the device's name, in ASCII letters of any case.
bool StemIs(const char* name, size_t stemLength, const char* device) {
    if (std::strlen(device) != stemLength) return false;
    for (size_t i = 0; i < stemLength; ++i) {
        const char c = name[i];
        if ((c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c) != device[i]) return false;
    }
    return true;
}

// Windows XP to 10 open a device for a last path part named like one, whatever follows its first
// dot: the part before it, without trailing spaces, is the device's name. COM and LPT take a digit
// or a superscript one, two or three, which the code page gives as a byte of its own (B9, B2, B3 in
// 1252) or, by best fit, as the digit. A folder so named is left alone too: the plain calls cannot
// make one, so a card that holds one was crafted, and walking it would rest on which parts of a
// path a given Windows reads as a device. Never inlined, so that its locals do not sit on every
// level's stack.
__attribute__((noinline)) bool NamesDevice(const char* name, size_t length) {
    size_t stem = 0;
    while (stem < length && name[stem] != '.') ++stem;
    while (stem > 0 && name[stem - 1] == ' ') --stem;
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* device : kDevices)
        if (StemIs(name, stem, device)) return true;
    if (stem != 4 || !(StemIs(name, 3, "COM") || StemIs(name, 3, "LPT"))) return false;
    if (name[3] >= '0' && name[3] <= '9') return true;
    wchar_t digit = 0;
    return ::MultiByteToWideChar(ListingCodePage(), 0, &name[3], 1, &digit, 1) == 1 &&
           (digit == 0x00B9 || digit == 0x00B2 || digit == 0x00B3);
}

// The copy stopped where the path no longer led through the card's own folders to a plain file.
// MinGW's headers lack the name.
#ifndef ERROR_STOPPED_ON_SYMLINK
#define ERROR_STOPPED_ON_SYMLINK 681
#endif

// 0 when the part of the path is there, is no link and has none of the refused attributes; otherwise
// the error to report. A part that is gone gives the system's own error, as the copy would have.
DWORD CheckPart(const char* part, DWORD alsoRefused) {
    const DWORD attributes = PathAttributes(part);
    if (attributes == INVALID_FILE_ATTRIBUTES) return ::GetLastError();
    return attributes & (FILE_ATTRIBUTE_REPARSE_POINT | alsoRefused) ? ERROR_STOPPED_ON_SYMLINK : ERROR_SUCCESS;
}

// The answer may come long after the listing, and CopyFileA resolves the path again: a folder on
// the way, or the file, made a link meanwhile would take the copy off the card. So every folder
// from the drive's root down, and the file, are looked at once more. A file that is gone is not
// made anew: the question was about overwriting one, and its going means the card has changed.
DWORD CheckStillOnTheCard(const char* filePath) {
    char part[MAX_PATH];
    bool root = true;
    for (size_t i = 0; filePath[i] != '\0'; ++i) {
        const BYTE c = static_cast<BYTE>(filePath[i]);
        if (LeadsADoubleByte(c) && filePath[i + 1] != '\0') {
            ++i;
        } else if (c == '\\') {
            // The root keeps its backslash ("E:" is the drive's current folder); a folder drops it,
            // or the look would go through a link to what it leads to.
            const size_t length = root ? i + 1 : i;
            root = false;
            std::memcpy(part, filePath, length);
            part[length] = '\0';
            if (const DWORD error = CheckPart(part, 0)) return error;
        }
    }
    return CheckPart(filePath, FILE_ATTRIBUTE_DIRECTORY);
}

// Never inlined, so that the message text and its formatting do not sit on every level's stack.
__attribute__((noinline)) void OfferCopy(const char* sourcePath, const char* filePath) {
    CString text;
    text.Format("%sを上書きしますか？ ", filePath);
    if (AfxMessageBox(text, MB_YESNO, 0) != IDYES) return;
    const DWORD changed = CheckStillOnTheCard(filePath);
    if (changed == ERROR_SUCCESS && ::CopyFileA(sourcePath, filePath, FALSE)) {
        text.Format("クライアント証明書のコピーが完了しました。\n\n(%s) ", filePath);
    } else {
        const DWORD error = changed != ERROR_SUCCESS ? changed : ::GetLastError();
        text.Format("クライアント証明書のコピーに失敗しました。(%d)\n\n(%s) ", static_cast<int>(error), filePath);
    }
    AfxMessageBox(text, MB_OK, 0);
}

}  // namespace

bool CCertSetupDlg::ReplacePlaceholders(const char* pattern, const char* sourcePath, const char* directory) {
    bool found = false;
    const size_t directoryLength = std::strlen(directory);
    char wildcardPath[MAX_PATH];
    const char* wildcard = directoryLength > 0 && directory[directoryLength - 1] == '*' ? "" : "*";
    if (!JoinPath(wildcardPath, directory, directoryLength, "", 0, wildcard)) return false;

    WIN32_FIND_DATAA entry;
    CDirectoryListing listing(wildcardPath, entry);
    if (!listing.IsOpen()) return false;
    char filePath[MAX_PATH];
    char subdirectoryPath[MAX_PATH];
    do {
        // Only a name that starts with a dot can be either, and the locale's collation behind
        // lstrcmpA costs a tenth of the whole walk under Wine.
        if (entry.cFileName[0] == '.' &&
            (::lstrcmpA(entry.cFileName, "..") == 0 || ::lstrcmpiA(entry.cFileName, ".") == 0))
            continue;
        // A link may lead off the card, where a yes would overwrite whatever it leads to, or back up
        // the tree, which a walk would then never leave: linked folders and files are not the card's.
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
        // A name whose ANSI form does not fit the record may come without its NUL; it is too long to join.
        const size_t nameLength = strnlen(entry.cFileName, sizeof entry.cFileName);
        if (HoldsSeparator(entry.cFileName, nameLength) || LosesItsEnd(entry.cFileName, nameLength) ||
            NamesDevice(entry.cFileName, nameLength))
            continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (JoinPath(subdirectoryPath, directory, directoryLength, entry.cFileName, nameLength, "\\") &&
                ReplacePlaceholders(pattern, sourcePath, subdirectoryPath))
                found = true;
            continue;
        }
        if (!JoinPath(filePath, directory, directoryLength, entry.cFileName, nameLength, "")) continue;
        // The whole path counts, so everything below a directory named after the pattern is a placeholder.
        if (!std::strstr(filePath, pattern)) continue;
        found = true;
        OfferCopy(sourcePath, filePath);
    } while (listing.Next(entry));
    return found;
}
