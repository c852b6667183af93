// Entry of the end-to-end driver.
#include <gtest/gtest.h>

#include "tests/common/ReadableFailures.h"
#include "tests/e2e/CaseWatchdog.h"
#include "tests/e2e/Driver.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    ReadableFailurePrinter::Install();
    testing::UnitTest::GetInstance()->listeners().Append(new e2e::CaseWatchdog(e2e::kCaseLimitMs));
    return RUN_ALL_TESTS();
}
