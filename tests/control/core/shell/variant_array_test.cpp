// The list of values the control hands out: its count and its elements by a 1-based index,
// called by name as a host calls them.

#include "control/core/shell/variant_array.h"

#include <gtest/gtest.h>

#include <string>

#include "common/macro_string.h"
#include "platform/com/unknown.h"

namespace vlk {
namespace {

// Looks the dispid up by name on each call and passes both on, the way a late-bound host does. The
// index is copied into the one-argument frame, so the caller's value stays as it was, and the
// answer lands in `result`, which the caller passes in fresh so that an empty type means no
// element was handed out.
void Item(CVariantArray& list, kelto::CMacroValue& index, kelto::CMacroValue& result) {
    kelto::CDispatchPart& part = list.DispatchPart();
    kelto::CMacroArgs args(1);
    args.GetItemAt(0)->Copy(index);
    part.InvokeByDispid(part.GetDispidOfName(u"Item"), u"Item", kelto::invoke_flag::kMethod, args, result);
}

TEST(VariantArrayTest, ItemAnswersIntegersStringsAndBytesByPositionFromOne) {
    // `made` is a typed view for Append and for the call by name; `reference` keeps the object, so
    // `made` is valid only while `reference` lives and is not deleted here.
    auto* made = new CVariantArray();
    const plat::ComPtr<kelto::CDispatchPart> reference = kelto::AdoptDispatch(made);
    kelto::CMacroValue value;
    value.SetShort(-5);
    ASSERT_EQ(made->Append(value), 1);
    // 70000 does not fit 16 bits (it would wrap to 4464), so a list that narrowed its integers
    // would show it in the text compared below.
    value.SetLong(70000);
    ASSERT_EQ(made->Append(value), 1);
    {
        kelto::CMacroString text;
        text.AssignWide(u"ファイル.txt");
        value.SetString(text);
    }
    ASSERT_EQ(made->Append(value), 1);  // a copy: the list keeps the text alone
    value.Clear();
    value.SetByte(100);
    ASSERT_EQ(made->Append(value), 1);
    // A double is taken in, answering 1 like the others, and counts as the fifth element; only
    // reading it gives nothing.
    value.SetDouble(1.5);
    ASSERT_EQ(made->Append(value), 1);

    kelto::CMacroArgs none(0);
    kelto::CMacroValue count;
    reference->InvokeByDispid(reference->GetDispidOfName(u"Count"), u"Count", kelto::invoke_flag::kPropertyGet, none,
                              count);
    EXPECT_EQ(count.ToLong(), 5);

    const struct {
        uint32_t indexType;
        int32_t index;
        uint32_t type;  // of the result
        std::u16string text;
    } cases[] = {
        {kelto::macro_type::kLong, 1, kelto::macro_type::kShort, u"-5"},
        {kelto::macro_type::kShort, 2, kelto::macro_type::kLong, u"70000"},
        {kelto::macro_type::kByte, 3, kelto::macro_type::kString, u"ファイル.txt"},
        {kelto::macro_type::kLong, 4, kelto::macro_type::kByte, u"100"},
        {kelto::macro_type::kLong, 5, kelto::macro_type::kEmpty, u""},   // not a kind the list hands out
        {kelto::macro_type::kLong, 0, kelto::macro_type::kEmpty, u""},   // before the first
        {kelto::macro_type::kLong, 6, kelto::macro_type::kEmpty, u""},   // after the last
        {kelto::macro_type::kDouble, 1, kelto::macro_type::kEmpty, u""}, // not an integer index
        {kelto::macro_type::kString, 1, kelto::macro_type::kEmpty, u""},
    };
    for (const auto& c : cases) {
        // One branch matches per row. A string index holds "1" and a double index 1.0, both of
        // which would find -5 if they were converted, so their empty rows show that no conversion
        // takes place.
        kelto::CMacroValue index;
        if (c.indexType == kelto::macro_type::kLong) index.SetLong(c.index);
        if (c.indexType == kelto::macro_type::kShort) index.SetShort(c.index);
        if (c.indexType == kelto::macro_type::kByte) index.SetByte(c.index);
        if (c.indexType == kelto::macro_type::kDouble) index.SetDouble(c.index);
        kelto::CMacroString indexText;
        if (c.indexType == kelto::macro_type::kString) {
            indexText.AssignWide(u"1");
            index.SetString(indexText);
        }
        kelto::CMacroValue result;
        Item(*made, index, result);
        // The type is compared before the text because ToString would hide it: a short and a long
        // of -5 read alike.
        EXPECT_EQ(result.GetType(), c.type) << c.index;
        if (c.type == kelto::macro_type::kEmpty) continue;
        kelto::CMacroString text;
        result.ToString(text);
        EXPECT_EQ(std::u16string(text.View()), c.text) << c.index;
    }
}

}  // namespace
}  // namespace vlk
