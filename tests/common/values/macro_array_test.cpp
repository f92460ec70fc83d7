#include "common/runtime/macro_array.h"

#include <gtest/gtest.h>

#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/macro_object.h"
#include "tests/common/values/counted_object.h"

namespace kelto {
namespace {

class MacroArrayTest : public ::testing::Test {
protected:
    MacroArrayTest() { array_.MakeArray(); }

    CMacroValue& Index(size_t i, int32_t value) {
        indices_[i].SetLong(value);
        return indices_[i];
    }

    CMacroValue array_;
    CMacroValue indices_[2];
};

TEST_F(MacroArrayTest, StoresAndReadsByIndexAndKey) {
    CMacroString text = CMacroString::ConstructFromWide(u"value");
    CMacroValue element;
    element.SetString(text);
    Index(0, 3);
    array_.GetArray()->Store({indices_, 1}, element);

    CMacroString keyText = CMacroString::ConstructFromWide(u"key");
    CMacroValue key;
    key.SetString(keyText);
    array_.GetArray()->Store({&key, 1}, element);
    EXPECT_EQ(ArrayCount(array_), 2u);

    CMacroValue out;
    array_.GetArray()->Read({&key, 1}, &out);
    EXPECT_EQ(out.GetTag(), 0x8080000Eu);
    EXPECT_EQ(out.GetStringBuffer()->View(), u"value");

    // The string "3" is a key, not the index 3.
    CMacroString three = CMacroString::ConstructFromWide(u"3");
    CMacroValue threeKey;
    threeKey.SetString(three);
    EXPECT_THROW(array_.GetArray()->Read({&threeKey, 1}, &out), CMacroException);
    ResetMacroError();
}

TEST_F(MacroArrayTest, NestedLevels) {
    CMacroValue element;
    element.SetLong(7);
    Index(0, 1);
    Index(1, 2);
    array_.GetArray()->Store(indices_, element);

    CMacroValue out;
    array_.GetArray()->Read(indices_, &out);
    EXPECT_EQ(out.ToLong(), 7);

    // A scalar level cannot hold a further level.
    Index(0, 9);
    array_.GetArray()->Store({indices_, 1}, element);
    try {
        array_.GetArray()->Store(indices_, element);
        FAIL();
    } catch (const CMacroException& e) {
        EXPECT_EQ(e.GetError().code, MacroErrorCode::kTypeMismatch);
    }
    try {
        array_.GetArray()->Read(indices_, &out);
        FAIL();
    } catch (const CMacroException& e) {
        EXPECT_EQ(e.GetError().code, MacroErrorCode::kMissingElement);
    }
    ResetMacroError();
}

TEST_F(MacroArrayTest, CopiesAreDeepAndStoringTheArrayInItselfIsSafe) {
    CMacroValue element;
    element.SetLong(1);
    Index(0, 0);
    array_.GetArray()->Store({indices_, 1}, element);

    CMacroValue copy;
    copy.Copy(array_);
    EXPECT_EQ(copy.GetTag(), 0x80800013u);
    EXPECT_NE(copy.GetArray(), array_.GetArray());

    Index(0, 1);
    array_.GetArray()->Store({indices_, 1}, array_);
    EXPECT_EQ(ArrayCount(array_), 2u);
    EXPECT_EQ(ArrayCount(copy), 1u);
}

// Run under AddressSanitizer: an element that still pointed at its source would be read after
// the source is gone.
TEST_F(MacroArrayTest, ElementsOutliveBorrowedSourcesAndReferencedValues) {
    test::CountedObject object;
    MacroArray& array = *array_.GetArray();
    {
        const CMacroString owner = CMacroString::ConstructFromWide(u"borrowed text");
        CMacroString lender;
        lender.Attach(owner.GetBuffer(), MacroStringMode::kShared);
        CMacroValue borrowed;
        borrowed.SetString(lender);
        ASSERT_EQ(borrowed.GetTag(), 0x4080000Eu);
        array.Store({&Index(0, 0), 1}, borrowed);

        CMacroValue lent;
        lent.SetObject(&object, macro_ref::kLend);
        array.Store({&Index(0, 1), 1}, lent);

        CMacroValue target;
        target.SetString(CMacroString::ConstructFromWide(u"referenced text"));
        CMacroValue reference;
        reference.SetValueRef(&target);
        CMacroValue referenceToReference;
        referenceToReference.SetValueRef(&reference);
        array.Store({&Index(0, 2), 1}, referenceToReference);
    }
    CMacroValue out;
    array.Read({&Index(0, 0), 1}, &out);
    EXPECT_EQ(out.GetTag(), 0x8080000Eu);
    EXPECT_EQ(out.GetStringBuffer()->View(), u"borrowed text");
    EXPECT_EQ(array.Find(1)->GetTag(), 0x80880010u);
    EXPECT_EQ(object.ExtraReferences(), 1u);
    array.Read({&Index(0, 2), 1}, &out);
    EXPECT_EQ(out.GetType(), macro_type::kString);
    EXPECT_EQ(out.GetStringBuffer()->View(), u"referenced text");

    // What lives as long as the process stays borrowed: the shared empty string and Nothing.
    CMacroValue empty;
    empty.SetString(CMacroString());
    array.Store({&Index(0, 3), 1}, empty);
    EXPECT_EQ(array.Find(3)->GetTag(), 0x4080000Eu);
    CMacroValue nothing;
    nothing.SetNothing(macro_type::kObject);
    array.Store({&Index(0, 4), 1}, nothing);
    EXPECT_EQ(array.Find(4)->GetTag(), nothing.GetTag());
    EXPECT_EQ(array.Find(4)->GetObject(), runtime::NothingObject());

    out.Clear();
    array_.Clear();
    EXPECT_EQ(object.ExtraReferences(), 0u);
}

TEST_F(MacroArrayTest, ANullOrEndlessReferenceIsNotStored) {
    CMacroValue loop;
    loop.SetValueRef(&loop);
    CMacroValue dangling;
    dangling.SetValueRef(nullptr);
    for (const CMacroValue* value : {&loop, &dangling}) {
        EXPECT_THROW(array_.GetArray()->Store({&Index(0, 0), 1}, *value), CMacroException);
        EXPECT_EQ(CurrentMacroError().code, MacroErrorCode::kNoDefaultValue);
        ResetMacroError();
    }
    EXPECT_EQ(ArrayCount(array_), 0u);
}

}  // namespace
}  // namespace kelto
