// Entry of the end-to-end driver.
#include <gtest/gtest.h>

#include "tests/common/ReadableFailures.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    ReadableFailurePrinter::Install();
    return RUN_ALL_TESTS();
}
