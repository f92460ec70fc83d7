// Fields wrapped around text while memory runs out at each allocation in turn: every attempt
// either makes the whole field or leaves the text as it was.
#include <gtest/gtest.h>

#include "control/textstore/text_field_access.h"
#include "item_test_text.h"
#include "tests/support/test_allocator.h"

namespace vlk {
namespace {

using namespace item_test;

TEST(FieldWrapOutOfMemory, AWrapWithAFurtherParameterIsWholeOrNothing) {
    const std::u16string before = u"<ab>";
    const std::u16string whole = u"<" + FieldItem(5, 0x5, u"", 0) + Param(0, 1, u"ab") + Param(1, 0, u"xyz") + u">";
    for (uint64_t n = 1;; ++n) {
        CTextStore store{nullptr, 2, false};
        ASSERT_EQ(store.InsertChars(0, static_cast<int32_t>(before.size()), before.data()), 4);
        CTextFieldAccess access;
        access.Init(&store, nullptr);
        alloc_test::FailAllocationNumber(n);
        const int32_t answer = access.WrapTextInFieldWithParam(1, 2, 5, 0x5, 0, nullptr, 0, 0, 1, 1, 0, u"xyz");
        const bool failed = alloc_test::AllocationFailureHappened();
        alloc_test::FailAllocationNumber(0);
        std::u16string text(static_cast<size_t>(store.GetCount() - 1), u'\0');
        ASSERT_EQ(store.GetChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
        if (answer == 0) {
            EXPECT_TRUE(failed) << n;
            EXPECT_EQ(text, before) << "allocation " << n << " failing";
        } else {
            EXPECT_EQ(answer, static_cast<int32_t>(whole.size() - before.size()));
            EXPECT_EQ(text, whole);
        }
        if (!failed) break;
    }
}

}  // namespace
}  // namespace vlk
