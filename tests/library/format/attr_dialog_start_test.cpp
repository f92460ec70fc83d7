// The attribute dialogs' start values and the refusal of a style command on a block range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/format/attr_dialog_start.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/format/styled_ranges_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

// Follows the keys one level at a time and returns null as soon as a key is missing or a value on
// the way is not an array. An empty path gives the root itself. The result points into the root,
// so it is good only while that value lives unchanged.
const CMacroValue* At(const CMacroValue& root, std::initializer_list<MacroArray::Key> path) {
    const CMacroValue* at = &root;
    for (const MacroArray::Key& key : path) {
        if (at->GetType() != kelto::macro_type::kArray) return nullptr;
        at = at->GetArray()->Find(key);
        if (!at) return nullptr;
    }
    return at;
}

// Makes a text key; numbered elements such as the four indents need an integer key, because text
// and integer keys are told apart.
MacroArray::Key K(const char16_t* key) { return MacroArray::Key{std::u16string(key)}; }

TEST(AttrDialogStartTest, EveryAttributeStartsUnchanged) {
    CMacroValue character;
    InitDlgCharAttr(character);
    EXPECT_EQ(TextOf(*At(character, {K(u"JapaneseFont"), K(u"Face")})), u"変更しない");
    // The fonts carry no Flag entry, unlike CharColor below. What says that a font is unchanged is
    // the text in Face.
    EXPECT_EQ(At(character, {K(u"ANSIFont"), K(u"Flag")}), nullptr);
    EXPECT_DOUBLE_EQ(At(character, {K(u"CharSize"), K(u"Value"), K(u"ABS")})->ToDouble(), 3.7);
    EXPECT_EQ(At(character, {K(u"CharSpace"), K(u"Value"), K(u"UNT")})->ToLong(), 4);
    EXPECT_EQ(At(character, {K(u"ShadowColor"), K(u"Value")})->ToLong(), 0x808080);
    EXPECT_TRUE(At(character, {K(u"CharColor"), K(u"Flag")})->ToBool());
    EXPECT_EQ(At(character, {K(u"Adjustment")})->ToLong(), 2);
    EXPECT_EQ(At(character, {K(u"Open")})->ToLong(), 2);
    EXPECT_EQ(At(character, {K(u"PATTERN")})->ToLong(), 1);
    // Counts the top-level entries only, so an attribute added to or dropped from the start values
    // fails here even if no line above reads it.
    EXPECT_EQ(character.GetArray()->Count(), 21u);

    CMacroValue paragraph;
    InitDlgParaAttr(paragraph);
    // The start values fill both the ABS and the REL side of an indent, so switching the unit in
    // the dialog finds a number on either side.
    EXPECT_DOUBLE_EQ(At(paragraph, {K(u"Indent"), MacroArray::Key{1}, K(u"ABS")})->ToDouble(), 7);
    EXPECT_DOUBLE_EQ(At(paragraph, {K(u"Indent"), MacroArray::Key{4}, K(u"REL")})->ToDouble(), 0);
    EXPECT_EQ(At(paragraph, {K(u"LineSpacing"), K(u"Value"), K(u"TYPE")})->ToLong(), 1);
    EXPECT_EQ(At(paragraph, {K(u"LineLength"), K(u"Value")})->ToLong(), 400);
    // The tab list exists but holds an empty value, so a lookup finds the key and the emptiness
    // has to be tested on the value.
    EXPECT_TRUE(kelto::IsEmptyValue(*At(paragraph, {K(u"Tab"), K(u"List"), K(u"ABS")})));
    EXPECT_EQ(paragraph.GetArray()->Count(), 12u);
}

// Needs only the recorder, which logs the errors shown, and the ranges object, whose count, unit
// and refusal each case sets afresh.
class ExistEmptyRangeTest : public ::testing::Test {
protected:
    ExistEmptyRangeTest() {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CRecorderProceduresFixture));
        kelto::RegisterGlobalObject(u"Ranges", rangesPart_);
        RecorderLog().clear();
    }
    ~ExistEmptyRangeTest() override {
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
    }

    CStyledRangesFixture* ranges_ = new CStyledRangesFixture;
    plat::ComPtr<kelto::CDispatchPart> rangesPart_ = kelto::AdoptDispatch(ranges_);
};

TEST_F(ExistEmptyRangeTest, OnlyABlockRangeThatRefusesTheKindsCommandIsRefused) {
    struct Case {
        int32_t count;
        int32_t unit;
        int32_t refusal;
        int32_t kind;
        bool refused;
        std::vector<std::u16string> calls;
        std::vector<std::u16string> shown;
    };
    // Without ranges, or with a unit other than 5, the control is not even asked, although it
    // would refuse. For a block range the kind picks the command queried, 255 for kind 1 and 254
    // for kind 2, and also the error shown. Kind 0 is refused without a message.
    const Case cases[] = {
        {0, 5, 1, 1, false, {}, {}},
        {1, 1, 1, 1, false, {}, {}},
        {1, 5, 0, 1, false, {u"IsExecutable 255"}, {}},
        {1, 5, 1, 1, true, {u"IsExecutable 255"}, {u"error 16847102"}},
        {1, 5, 1, 2, true, {u"IsExecutable 254"}, {u"error 16847152"}},
        {1, 5, 1, 0, true, {u"IsExecutable 0"}, {}},
    };
    for (const Case& c : cases) {
        ranges_->count = c.count;
        ranges_->unit = c.unit;
        ranges_->refusal = c.refusal;
        // One object and one recorder log serve all the cases, so both are emptied to keep the
        // calls of one case out of the next.
        ranges_->log.clear();
        RecorderLog().clear();
        // The result is true when the command must not go on. The refusal value 1 is not itself
        // shown; the error number depends on the kind.
        EXPECT_EQ(ExistEmptyRange(c.kind), c.refused);
        EXPECT_EQ(ranges_->log, c.calls);
        EXPECT_EQ(RecorderLog(), c.shown);
    }
}

}  // namespace
}  // namespace klib::test
