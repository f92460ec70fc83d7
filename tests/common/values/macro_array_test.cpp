#include "common/runtime/macro_array.h"

#include <gtest/gtest.h>

#include "common/macro_string.h"
#include "common/runtime/macro_error.h"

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

}  // namespace
}  // namespace kelto
