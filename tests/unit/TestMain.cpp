// Test entry: the framework is set up as the program's own entry would set it up.
#include <gtest/gtest.h>

#include "framework/WinApp.h"

int main(int argc, char** argv) {
    AfxWinInit(::GetModuleHandleA(nullptr));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
