/*
 * Makes the first allocation fail and expects null from AllocateParaAttrData, then turns failures
 * off with 0 and expects an object that is already reset.
 */
#include <gtest/gtest.h>

#include "control/textstore/para_attr_data.h"
#include "tests/support/test_allocator.h"

namespace vlk {
namespace {

TEST(ParaAttrDataOutOfMemoryTest, AllocationFailureGivesNone) {
    alloc_test::FailAllocationNumber(1);
    EXPECT_EQ(AllocateParaAttrData(), nullptr);
    alloc_test::FailAllocationNumber(0);
    const std::unique_ptr<CParaAttrData> data = AllocateParaAttrData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->StyleId, -1) << "reset";
}

}  // namespace
}  // namespace vlk
