// What the user is shown and does, as both test tiers script it: the Start command's texts and a key press.
#pragma once

#include <windows.h>

#include <string>

inline const std::string kNotFoundText = "リムーバブルドライブに\nCERTKEY.PFXが見つかりませんでした。";

inline std::string QuestionText(const std::string& path) { return path + "を上書きしますか？ "; }

inline std::string CopiedText(const std::string& path) {
    return "クライアント証明書のコピーが完了しました。\n\n(" + path + ") ";
}

inline std::string CopyFailedText(DWORD error, const std::string& path) {
    return "クライアント証明書のコピーに失敗しました。(" + std::to_string(error) + ")\n\n(" + path + ") ";
}

// Posts a key's press and release, which the window's own message loop then carries out.
inline void PressKey(HWND window, UINT virtualKey) {
    const LPARAM scan = static_cast<LPARAM>(::MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC)) << 16;
    ::PostMessageA(window, WM_KEYDOWN, virtualKey, scan | 1);
    ::PostMessageA(window, WM_KEYUP, virtualKey, scan | 1 | (1u << 30) | (1u << 31));
}
