// The file dialogs' option array between its dialog form and its 28-slot registry form, in both
// dialog-data layouts, with and without the nested list B(9).
#include <gtest/gtest.h>

#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "library/file/file_dialog_option_array.h"
#include "library/file/macro_value_reading.h"

namespace klib::test {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

// Hands back a reference into the value itself, so calls can be nested: the list at slot 9 of B is
// made an array and filled in place.
MacroArray& Array(CMacroValue& value) {
    value.MakeArray();
    return *value.GetArray();
}

// A = 101..110; B = 201..206 with 207 and 208 at 7 and 8, and, when `withList`, 301..308 at 9.
void FillDialogForm(CMacroValue& a, CMacroValue& b, bool withList) {
    MacroArray& partA = Array(a);
    for (int k = 1; k <= 10; ++k) partA.Slot(MacroArray::Key{k}).SetLong(100 + k);
    MacroArray& partB = Array(b);
    for (int k = 1; k <= 8; ++k) partB.Slot(MacroArray::Key{k}).SetLong(200 + k);
    if (!withList) return;
    // Slot 9 becomes an array of its own; without the list the slot is never touched, so B has no
    // element 9 rather than an empty one.
    MacroArray& list = Array(partB.Slot(MacroArray::Key{9}));
    for (int k = 1; k <= 8; ++k) list.Slot(MacroArray::Key{k}).SetLong(300 + k);
}

// Runs the conversion as a procedure call, with the source as argument 0 and the mode as argument
// 1.
void Convert(const CMacroValue& source, int32_t mode, CMacroValue& result) {
    kelto::CMacroArgs args(2);
    args.GetItemAt(0)->CopyShallow(source);
    args.GetItemAt(1)->SetLong(mode);
    ConvertFileDialogRegArrayProcedure(args, result);
}

// An absent element fails the test with its slot number and gives -999, which no expected slot
// holds, so it cannot pass for a -1 or 0 that the conversion wrote.
int32_t LongAt(const CMacroValue& array, int32_t index) {
    const CMacroValue* element = ArrayElement(array, index);
    EXPECT_NE(element, nullptr) << "slot " << index;
    return element ? element->ToLong() : -999;
}

// The mode that turns a layout's dialog form into the registry form, and the mode that turns it
// back.
struct Layout {
    int32_t mode;
    int32_t back;
};

class FileDialogOptionArrayTest : public ::testing::TestWithParam<Layout> {
protected:
    // The dialog-data array of the layout with A and B placed.
    void MakeSource(bool withList) {
        CMacroValue a;
        CMacroValue b;
        FillDialogForm(a, b, withList);
        MacroArray& data = Array(source);
        // In mode 1 both parts sit one level down, in the array at slot 2, with A at 2 and B at 1.
        // In mode 3 they sit directly in the data, A at 4 and B at 3.
        if (GetParam().mode == 1) {
            MacroArray& inner = Array(data.Slot(MacroArray::Key{2}));
            inner.Slot(MacroArray::Key{2}).Copy(a);
            inner.Slot(MacroArray::Key{1}).Copy(b);
        } else {
            data.Slot(MacroArray::Key{4}).Copy(a);
            data.Slot(MacroArray::Key{3}).Copy(b);
        }
    }
    // Finds a part where MakeSource would have placed it. Null means that the part or the array
    // around it is absent, so callers assert on it before reading.
    const CMacroValue* PartOf(const CMacroValue& dialog, bool partA) {
        if (GetParam().mode == 1) {
            const CMacroValue* inner = ArrayElement(dialog, 2);
            return inner ? ArrayElement(*inner, partA ? 2 : 1) : nullptr;
        }
        return ArrayElement(dialog, partA ? 4 : 3);
    }
    CMacroValue source;
};

TEST_P(FileDialogOptionArrayTest, TheRegistryFormHoldsTheSlotsInOrder) {
    MakeSource(true);
    CMacroValue registry;
    Convert(source, GetParam().mode, registry);
    // Slots 1 to 10 are A and 11 to 16 are B(1) to B(6). Slot 17 is 0, and the list is spread over
    // 18 to 21, 24 to 26 and 28, with -1 at 22, 23 and 27. The 207 and 208 of B appear nowhere.
    const int32_t expected[28] = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 201, 202, 203, 204,
                                  205, 206, 0,   301, 302, 303, 304, -1,  -1,  305, 306, 307, -1,  308};
    for (int32_t slot = 1; slot <= 28; ++slot) EXPECT_EQ(LongAt(registry, slot), expected[slot - 1]) << slot;
}

TEST_P(FileDialogOptionArrayTest, ARoundTripKeepsAAndBButNotB7AndB8) {
    MakeSource(true);
    CMacroValue registry;
    Convert(source, GetParam().mode, registry);
    CMacroValue dialog;
    Convert(registry, GetParam().back, dialog);
    const CMacroValue* a = PartOf(dialog, true);
    const CMacroValue* b = PartOf(dialog, false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    for (int32_t k = 1; k <= 10; ++k) EXPECT_EQ(LongAt(*a, k), 100 + k);
    for (int32_t k = 1; k <= 6; ++k) EXPECT_EQ(LongAt(*b, k), 200 + k);
    // B(7) and B(8) have no registry slot, so they come back as absent elements, not as zeros.
    EXPECT_EQ(ArrayElement(*b, 7), nullptr);
    EXPECT_EQ(ArrayElement(*b, 8), nullptr);
    const CMacroValue* list = ArrayElement(*b, 9);
    ASSERT_NE(list, nullptr);
    for (int32_t k = 1; k <= 8; ++k) EXPECT_EQ(LongAt(*list, k), 300 + k);
}

TEST_P(FileDialogOptionArrayTest, WithoutAListTheTailIsMinusOneAndComesBackWithoutIt) {
    MakeSource(false);
    CMacroValue registry;
    Convert(source, GetParam().mode, registry);
    // The whole range from 18 on is -1, including the slots that would carry list values; this is
    // what the way back has to read as "no list".
    for (int32_t slot = 18; slot <= 28; ++slot) EXPECT_EQ(LongAt(registry, slot), -1) << slot;
    CMacroValue dialog;
    Convert(registry, GetParam().back, dialog);
    const CMacroValue* b = PartOf(dialog, false);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(ArrayElement(*b, 9), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Layouts, FileDialogOptionArrayTest, ::testing::Values(Layout{1, 2}, Layout{3, 4}));

TEST(FileDialogOptionArray, AnyOtherModeGivesAnEmptyArray) {
    CMacroValue source;
    // A plain number instead of an array, with modes on both sides of the valid 1 to 4: the result
    // must still become an array, without a first element.
    source.SetLong(5);
    for (const int32_t mode : {0, 5, -1}) {
        CMacroValue result;
        Convert(source, mode, result);
        ASSERT_EQ(result.GetType(), kelto::macro_type::kArray);
        EXPECT_EQ(ArrayElement(result, 1), nullptr);
    }
}

}  // namespace
}  // namespace klib::test
