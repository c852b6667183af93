// Test entry: the framework is set up as the program's own entry would set it up.
#include <gtest/gtest.h>

#include "framework/WinApp.h"
#include "tests/common/ReadableFailures.h"

int main(int argc, char** argv) {
    AfxWinInit(::GetModuleHandleA(nullptr));
    testing::InitGoogleTest(&argc, argv);
    ReadableFailurePrinter::Install();
    return RUN_ALL_TESTS();
}
