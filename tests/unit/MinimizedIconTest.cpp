// The minimised window's icon position, with its truncating division.
#include <gtest/gtest.h>

#include "app/MinimizedIcon.h"

TEST(MinimizedIcon, CentresWithSignedTruncatingArithmetic) {
    struct Case {
        RECT client;
        int icon;
        POINT expected;
    };
    const Case cases[] = {
        {{0, 0, 36, 36}, 32, {2, 2}},   {{0, 0, 0, 0}, 32, {-15, -15}},  // -31 / 2 truncates toward zero
        {{0, 0, 33, 160}, 32, {1, 64}}, {{10, 20, 46, 56}, 32, {2, 2}},  // only the size of the rectangle counts
        {{0, 0, 1, 2}, 48, {-23, -22}},
    };
    for (const Case& c : cases) {
        const POINT origin = MinimizedIconOrigin(c.client, c.icon, c.icon);
        EXPECT_EQ(c.expected.x, origin.x) << c.client.right << "x" << c.client.bottom;
        EXPECT_EQ(c.expected.y, origin.y) << c.client.right << "x" << c.client.bottom;
    }
}
