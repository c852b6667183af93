// The application: shows the main dialog and ends when it closes.
#pragma once

#include "framework/WinApp.h"

class CCertSetupApp : public CWinApp {
public:
    CCertSetupApp();

    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CCertSetupApp theApp;
