#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/scene/LineWidths.h"

namespace {

// Each font, size and text is measured once; what could not be measured is asked again;
// past the limit the widths start again.
TEST(LineWidths, EachLineIsMeasuredOncePerFontAndSize) {
    qe::LineWidths widths(4);
    int measured = 0;
    auto width = [&](const std::string& font, int size, const std::string& text, std::optional<int> answer) {
        return widths.width(font, size, text, [&] {
            ++measured;
            return answer;
        });
    };
    struct Case {
        const char* font;
        int size;
        const char* text;
        std::optional<int> answer, expected;
        int measuredAfter;
    };
    const Case cases[] = {
        {"a.ttf", 34, "Best", 70, 70, 1},
        {"a.ttf", 34, "Best", 99, 70, 1},  // kept
        {"a.ttf", 44, "Best", 90, 90, 2},  // another size
        {"b.ttf", 34, "Best", 75, 75, 3},  // another font
        {"a.ttf", 34, "0/6", 50, 50, 4},
        {"a.ttf", 34, "x", std::nullopt, std::nullopt, 5},
        {"a.ttf", 34, "x", 12, 12, 6},   // a failure is not kept
        {"a.ttf", 34, "y", 13, 13, 7},   // the fifth width: the memory starts again
        {"a.ttf", 34, "Best", 71, 71, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(width(c.font, c.size, c.text, c.answer), c.expected) << c.font << " " << c.size << " " << c.text;
        EXPECT_EQ(measured, c.measuredAfter) << c.font << " " << c.size << " " << c.text;
    }
    EXPECT_LE(widths.size(), 4u);
}

}  // namespace
