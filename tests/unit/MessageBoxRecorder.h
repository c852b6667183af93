// Test stand-in for the message box: records every box and answers from a script.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

struct RecordedMessageBox {
    HWND owner;
    std::string text;
    std::string caption;
    UINT style;
};

namespace message_boxes {

// Forgets what was shown; later boxes get these answers in turn. When the answers run out, a
// yes/no box is answered IDNO and any other box IDOK.
void Reset(std::vector<int> answers = {});
// Called while each box is "open", before it is answered; its result replaces the scripted answer
// when it is not 0.
void OnShow(std::function<int(const RecordedMessageBox&)> hook);
const std::vector<RecordedMessageBox>& Shown();

}  // namespace message_boxes
