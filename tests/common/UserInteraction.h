// What the user is shown and does, as both test tiers script it: the Start command's texts, a key
// press, and the file dialog's file-name field.
#pragma once

#include <windows.h>

#include <string>

// The boxes as they reach the system. A notice: OK alone, and the exclamation icon that the framework
// gives a box that names none.
constexpr UINT kNoticeStyle = MB_OK | MB_ICONEXCLAMATION;
// The question: はい and いいえ, the question icon that the framework gives a yes/no box that names
// none, and はい as the default button, which Enter presses.
constexpr UINT kQuestionStyle = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1;

inline const std::string kNotFoundText = "リムーバブルドライブに\nCERTKEY.PFXが見つかりませんでした。";

inline std::string QuestionText(const std::string& path) { return path + "を上書きしますか？ "; }

inline std::string CopiedText(const std::string& path) {
    return "クライアント証明書のコピーが完了しました。\n\n(" + path + ") ";
}

inline std::string CopyFailedText(DWORD error, const std::string& path) {
    return "クライアント証明書のコピーに失敗しました。(" + std::to_string(error) + ")\n\n(" + path + ") ";
}

// The number that the failure notice gives when the path no longer led through the card's folders
// to a plain file at the yes: ERROR_STOPPED_ON_SYMLINK, which MinGW's headers lack.
constexpr DWORD kStoppedOnLink = 681;

// The file dialog's file-name field: an Edit in a ComboBox in its ComboBoxEx32, control 0x47C.
// Null for any other window.
inline HWND FileNameField(HWND fileDialog) {
    HWND comboEx = ::GetDlgItem(fileDialog, 0x47C);
    HWND combo = comboEx ? ::FindWindowExA(comboEx, nullptr, "ComboBox", nullptr) : nullptr;
    return combo ? ::FindWindowExA(combo, nullptr, "Edit", nullptr) : nullptr;
}

// Posts a key's press and release, which the window's own message loop then carries out.
inline void PressKey(HWND window, UINT virtualKey) {
    const LPARAM scan = static_cast<LPARAM>(::MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC)) << 16;
    ::PostMessageA(window, WM_KEYDOWN, virtualKey, scan | 1);
    ::PostMessageA(window, WM_KEYUP, virtualKey, scan | 1 | (1u << 30) | (1u << 31));
}
