// The message codes a save of the range collection answers: the write and conversion failures of
// the document's save become the collection's own codes; every other code passes unchanged.

#include <gtest/gtest.h>

#include <cstdint>

#include "control/automation/document/ranges_object.h"

namespace vlk {
namespace {

TEST(RangesSaveResultCodeTest, TranslatesTheSaveFailuresAndPassesTheRest) {
    struct Case {
        uint32_t mapped;
        uint32_t expected;
    };
    const Case cases[] = {
        {0x0101086C, 0x01010919}, {0x0101086D, 0x01010912}, {0x0101086F, 0x01010918}, {0x010108A6, 0x01010917},
        {0x010108A7, 0x01010913}, {0x010108AC, 0x01010916}, {0x010108BC, 0x01010914}, {0x010108BF, 0x01010915},
        {0, 0},                   {0x01010838, 0x01010838}, {0x0101086E, 0x0101086E},
    };
    for (const Case& c : cases) EXPECT_EQ(RangesSaveResultCode(c.mapped), c.expected) << std::hex << c.mapped;
}

}  // namespace
}  // namespace vlk
