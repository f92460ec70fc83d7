// Enumerating a collection through its _NEWENUM member.
#include <gtest/gtest.h>

#include "common/runtime/macro_error.h"
#include "common/dispatch/macro_enum.h"
#include "common/runtime/macro_error.h"
#include "tests/common/dispatch/dispatch_fixtures.h"

namespace kelto::test {
namespace {

class MacroEnumTest : public ::testing::Test {
protected:
    // Members are initialized in declaration order, so collection_ gets its nullptr before the
    // initializer of part_ assigns the real pointer. Declaring part_ first would let the nullptr
    // overwrite it.
    MacroEnumTest() : part_(AdoptDispatch(collection_ = new CCollectionFixture)) {
        for (int i = 0; i < 3; ++i) collection_->items.push_back(AdoptDispatch(new CKeyAssignFixture));
    }
    ~MacroEnumTest() override { ResetMacroError(); }

    plat::IUnknown* Item(size_t i) const { return collection_->items[i].Get(); }

    CCollectionFixture* collection_ = nullptr;
    plat::ComPtr<CDispatchPart> part_;
};

TEST_F(MacroEnumTest, NextSkipResetAndClone) {
    auto enumerator = NewEnumerator(*part_);
    ASSERT_TRUE(enumerator);
    // Five slots, because the largest request below asks for five values.
    CMacroValue values[5];
    uint32_t fetched = 0;
    EXPECT_EQ(enumerator->Next(1, values, &fetched), plat::S_OK);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(values[0].GetObject(), Item(0));

    plat::ComPtr<IMacroEnumVariant> clone;
    ASSERT_EQ(enumerator->Clone(clone.Out()), plat::S_OK);
    // Moves from position 1 to 2, so only the last of the three items is left for the next fetch.
    EXPECT_EQ(enumerator->Skip(1), plat::S_OK);
    values[0].Clear();
    // Fewer items than requested is not an error: S_FALSE comes with a fetched count of 1, and the
    // one value is valid.
    EXPECT_EQ(enumerator->Next(5, values, &fetched), plat::S_FALSE);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(values[0].GetObject(), Item(2));
    // The end has been reached, so even a skip of one falls short.
    EXPECT_EQ(enumerator->Skip(1), plat::S_FALSE);

    values[0].Clear();
    // A null count pointer is accepted when one value is requested.
    EXPECT_EQ(clone->Next(1, values, nullptr), plat::S_OK);  // the clone kept its own position
    EXPECT_EQ(values[0].GetObject(), Item(1));
    EXPECT_EQ(enumerator->Reset(), plat::S_OK);
    values[0].Clear();
    EXPECT_EQ(enumerator->Next(1, values, nullptr), plat::S_OK);
    EXPECT_EQ(values[0].GetObject(), Item(0));
}

TEST_F(MacroEnumTest, EnumeratorHoldsTheItemsItReturns) {
    auto enumerator = NewEnumerator(*part_);
    // The downcast holds because the constructor fills the list with key-assignment objects only.
    auto& first = static_cast<CKeyAssignFixture&>(*GetOuterObject(*collection_->items[0]));
    // Read after the enumerator exists, so any references it holds are already included and the
    // difference of 1 belongs to the value alone.
    const uint32_t before = first.ReferenceCount();
    {
        CMacroValue value;
        enumerator->Next(1, &value, nullptr);
        EXPECT_EQ(first.ReferenceCount(), before + 1);
    }
    EXPECT_EQ(first.ReferenceCount(), before);
}

TEST_F(MacroEnumTest, ObjectWithoutEnumeratorMemberRaises) {
    auto keyAssign = AdoptDispatch(new CKeyAssignFixture);
    try {
        // The key-assignment table has no _NEWENUM entry, so the lookup raises before there is an
        // enumerator to return.
        NewEnumerator(*keyAssign);
        FAIL() << "no error raised";
    } catch (const CMacroException& error) {
        EXPECT_EQ(error.GetError().code, MacroErrorCode::kMemberNotFound);
    }
}

}  // namespace
}  // namespace kelto::test
