/*
 * Measures how far a character's look stands out from a base look, as a whole number made of a
 * size part and a format part. The table rows each change a fresh copy of Base() and compare the
 * sum that SummaryCharWeight returns, so a row does not depend on the ones before it. The base is
 * passed first and the character second, and what counts is the difference between the two.
 */
#include "control/search/summary_char_weight.h"

#include <gtest/gtest.h>

#include <functional>

namespace vlk {
namespace {

// The sizes are 1000 so that a changed value reads as a multiple of the base: 2000 is twice it and
// weighs 2.
CharLook Base() {
    CharLook look;
    look.sizes = {1000, 1000, 1000};
    look.decorations = {0, 0, 0, 0, 0, 0, 0, 0x000000, 0x000000, 0, 0};
    look.paragraph = {0, 0, 1};
    return look;
}

TEST(SummaryCharWeightTest, SizeAndFormatPartsAddUp) {
    struct Case {
        const char* what;
        std::function<void(CharLook&)> change;
        int32_t weight;
    };
    const Case cases[] = {
        {"the base itself", [](CharLook&) {}, 0},
        {"twice the size and bold", [](CharLook& c) { c.sizes[0] = 2000; c.bold = true; }, 3},
        {"a smaller size weighs nothing", [](CharLook& c) { c.sizes[0] = 800; }, 0},
        {"each size value at most 3", [](CharLook& c) { c.sizes[0] = 9000; }, 3},
        {"the size part at most 6", [](CharLook& c) { c.sizes = {5000, 5000, 5000}; }, 6},
        {"a ratio counts like the size", [](CharLook& c) { c.sizes[1] = 2000; }, 2},
        {"italic", [](CharLook& c) { c.italic = true; }, 1},
        {"pattern and its density count once", [](CharLook& c) { c.decorations[0] = 3; c.decorations[1] = 500; }, 1},
        {"the density alone", [](CharLook& c) { c.decorations[1] = 500; }, 1},
        {"underline and aside dot", [](CharLook& c) { c.decorations[2] = 1; c.decorations[9] = 1; }, 2},
        {"strike-through, colours and mark count nothing",
         [](CharLook& c) { c.decorations[3] = 1; c.decorations[7] = 0xFF; c.decorations[8] = 0xFF; c.decorations[10] = 1; },
         0},
        {"paragraph values", [](CharLook& c) { c.paragraph = {200, 200, 2}; }, 3},
        {"the format part at most 3",
         [](CharLook& c) { c.bold = c.italic = true; c.decorations[2] = c.decorations[4] = 1; c.paragraph[2] = 3; }, 3},
        {"every part at its most", [](CharLook& c) {
             // Each size is four times the base but counts 3; the sum of 9 is cut to 6. Bold,
             // italic and one decoration add 3, which gives 9.
             c.sizes = {4000, 4000, 4000};
             c.bold = c.italic = true;
             c.decorations[5] = 1;
         }, 9},
    };
    for (const Case& c : cases) {
        CharLook character = Base();
        c.change(character);
        EXPECT_EQ(SummaryCharWeight(Base(), character), c.weight) << c.what;
    }
    // Emphasis the base has already, and a base size of 0, count nothing.
    CharLook boldBase = Base();
    boldBase.bold = true;
    boldBase.sizes[0] = 0;
    CharLook character = boldBase;
    character.sizes[0] = 3000;
    EXPECT_EQ(SummaryCharWeight(boldBase, character), 0);
}

}  // namespace
}  // namespace vlk
