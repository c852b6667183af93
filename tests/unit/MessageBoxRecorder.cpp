// Takes the place of the real message box in the test build.
#include "tests/unit/MessageBoxRecorder.h"

#include <deque>

#include "platform/MessageBoxShow.h"

namespace {
std::vector<RecordedMessageBox> g_shown;
std::deque<int> g_answers;
std::function<int(const RecordedMessageBox&)> g_hook;
}  // namespace

namespace message_boxes {

void Reset(std::vector<int> answers) {
    g_shown.clear();
    g_answers.assign(answers.begin(), answers.end());
    g_hook = nullptr;
}

void OnShow(std::function<int(const RecordedMessageBox&)> hook) { g_hook = std::move(hook); }

const std::vector<RecordedMessageBox>& Shown() { return g_shown; }

}  // namespace message_boxes

int AfxShowMessageBox(HWND hWndOwner, LPCSTR lpszText, LPCSTR lpszCaption, UINT nStyle) {
    g_shown.push_back({hWndOwner, lpszText, lpszCaption, nStyle});
    int answer = (nStyle & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
    if (!g_answers.empty()) {
        answer = g_answers.front();
        g_answers.pop_front();
    }
    if (g_hook) {
        const int hooked = g_hook(g_shown.back());
        if (hooked) answer = hooked;
    }
    return answer;
}
