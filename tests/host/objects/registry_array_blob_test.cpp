// Arrays in one binary registry value: numbers with a fraction and empty values come back as
// they went in, nested; a count that the bytes cannot back and a trailing byte are refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "host/objects/registry_array_blob.h"

namespace khost {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

TEST(RegistryArrayBlobTest, NumbersWithAFractionAndEmptyValuesRoundTrip) {
    CMacroValue array;
    array.MakeArray();
    array.GetArray()->Slot(MacroArray::Key{1}).SetDouble(0.3);
    array.GetArray()->Slot(MacroArray::Key{std::u16string(u"none")});
    CMacroValue& inner = array.GetArray()->Slot(MacroArray::Key{std::u16string(u"Value")});
    inner.MakeArray();
    inner.GetArray()->Slot(MacroArray::Key{std::u16string(u"ABS")}).SetDouble(-12.5);
    inner.GetArray()->Slot(MacroArray::Key{std::u16string(u"UNT")}).SetLong(4);

    const auto blob = EncodeArrayBlob(*array.GetArray());
    ASSERT_TRUE(blob);
    CMacroValue decoded;
    ASSERT_TRUE(DecodeArrayBlob(*blob, decoded));
    EXPECT_EQ(decoded.GetArray()->Find(MacroArray::Key{1})->ToDouble(), 0.3);
    EXPECT_TRUE(kelto::IsEmptyValue(*decoded.GetArray()->Find(MacroArray::Key{std::u16string(u"none")})));
    const CMacroValue* value = decoded.GetArray()->Find(MacroArray::Key{std::u16string(u"Value")});
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetArray()->Find(MacroArray::Key{std::u16string(u"ABS")})->ToDouble(), -12.5);
    EXPECT_EQ(value->GetArray()->Find(MacroArray::Key{std::u16string(u"UNT")})->ToLong(), 4);

    // A trailing byte, a cut double and a count larger than the bytes: not a blob.
    std::vector<uint8_t> longer = *blob;
    longer.push_back(0);
    std::vector<uint8_t> cut(blob->begin(), blob->begin() + 16);
    std::vector<uint8_t> counted = {0x7F, 'K', 'A', '1', 0xFF, 0xFF, 0xFF, 0x0F, 3, 1, 0, 0, 0, 6};
    for (const auto& bytes : {longer, cut, counted}) EXPECT_FALSE(DecodeArrayBlob(bytes, decoded));
}

}  // namespace
}  // namespace khost
