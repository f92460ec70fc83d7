// Which kinds of field may hold which, and the refusals for frame anchors.

#include <gtest/gtest.h>

#include <cstdint>

#include "control/fields/field_handler.h"

namespace vlk::testing {
namespace {

struct KindCase {
    uint16_t outer;
    uint16_t inner;
    int32_t code;
};

TEST(FieldKindRulesTest, ContainmentByKindClass) {
    const KindCase cases[] = {
        {49, 5, 0},             // a typed field holds ruby
        {54, 72, 0},            // and a hyperlink
        {51, 65, 0x01010FDA},   // but no correction mark
        {52, 66, 0x01010FDA},
        {50, 15, 0x01010FA2},   // nor a footnote: no kind holds one
        {7, 15, 0x01010FA2},
        {7, 7, 0x01010FDF},     // evenly spaced runs do not nest
        {5, 49, 0x01010FE5},    // ruby holds no typed field
        {17, 17, 0x01010FD6},   // index entries do not nest
        {72, 72, 0x01010FD9},   // a hyperlink in a hyperlink
        {72, 10, 0},            // a hyperlink holds a numbering mark
        {10, 49, 0x01010FD9},   // rows without rules
        {7, 48, 0x01010FD9},    // frame anchors take the anchor rule, not this one
        {87, 49, 0x01010FD9},   // kinds beyond the table
        {49, 200, 0},           // typed containers only refuse corrections and footnotes
        {3, 49, 0x01010FD9},    // a kind without a class
    };
    for (const KindCase& c : cases) {
        EXPECT_EQ(CFieldHandler::MayContain(c.outer, c.inner), c.code) << c.outer << " holding " << c.inner;
    }
}

TEST(FieldKindRulesTest, EnclosureByKindClass) {
    const KindCase cases[] = {
        {7, 49, 0},             // a typed field only inside an evenly spaced run
        {5, 49, 0x01010FD9},
        {49, 50, 0x01010FD9},
        {7, 7, 0x01010FE9},
        {49, 7, 0x01010FEA},
        {5, 5, 0x01010FEB},
        {17, 17, 0x01010FEC},
        {65, 7, 0x01010FED},
        {10, 17, 0},
        {10, 5, 0x01010FD9},    // no rule for ruby inside a numbering mark
        {72, 72, 0x01010FD9},
        {7, 90, 0x01010FD9},
    };
    for (const KindCase& c : cases) {
        EXPECT_EQ(CFieldHandler::MayBeEnclosed(c.inner, c.outer), c.code) << c.inner << " inside " << c.outer;
    }
}

TEST(FieldKindRulesTest, FrameAnchorRefusalByFrameKind) {
    const int32_t codes[] = {0x01010FD2, 0x01010FE7, 0x01010FE1, 0x01010FD7, 0x01010FDD, 0x01010FD9, 0x01010FD9};
    for (int32_t kind = 0; kind < 7; ++kind) EXPECT_EQ(CFieldHandler::FrameAnchorCode(kind), codes[kind]) << kind;
    EXPECT_EQ(CFieldHandler::FrameAnchorCode(-1), 0x01010FD9);
}

}  // namespace
}  // namespace vlk::testing
