// The selection's attributes written into the character attribute dialog's data: the fonts by
// the two font lists or by bold and italic, the uniform and mixed groups, the spacing units, the
// choice codes, guarded and unguarded reads, and the way back through __REPLACECHARATTR.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/format/attr_dialog_start.h"
#include "library/format/char_attr_replacement.h"
#include "library/format/char_attr_to_dialog.h"
#include "library/format/dialogs/combo_list_helpers.h"
#include "library/format/dialogs/font_information.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/macros/scripted_host.h"

namespace klib::test {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;
using Path = std::initializer_list<MacroArray::Key>;

MacroArray::Key N(const char16_t* text) { return MacroArray::Key{std::u16string(text)}; }

// Creates missing arrays along the path, for building input. At is the reader and leaves the tree
// as it is.
CMacroValue& Slot(CMacroValue& root, Path path) {
    CMacroValue* at = &root;
    for (const MacroArray::Key& key : path) {
        if (at->GetType() != kelto::macro_type::kArray) at->MakeArray();
        at = &at->GetArray()->Slot(key);
    }
    return *at;
}

// A missing element is reported as a test failure, and a placeholder value is returned so that the
// caller can go on without following a null pointer.
const CMacroValue& At(const CMacroValue& root, Path path) {
    const CMacroValue* at = &root;
    for (const MacroArray::Key& key : path) {
        at = at->GetType() == kelto::macro_type::kArray ? at->GetArray()->Find(key) : nullptr;
        if (!at) {
            ADD_FAILURE() << "no element";
            return kelto::MissingArgumentValue();
        }
    }
    return *at;
}

std::u16string Text(const CMacroValue& root, Path path) { return TextOf(At(root, path)); }
double Number(const CMacroValue& root, Path path) { return At(root, path).ToDouble(); }

// "ＭＳ 明朝" is a Japanese font, "Arial" a Latin one; "GetFontIndex" answers its place or 0.
class CharAttrToDialogTest : public ::testing::Test {
protected:
    // Builds the chain that the font lookup follows: the engine's CREATEOBJECT answers the
    // factory, whose CREATEFONTINFO answers one of two font lists. It has to be registered before
    // the first conversion.
    CharAttrToDialogTest() {
        const auto engine = MakeScripted("engine");
        const auto factory = MakeScripted("factory");
        Scripted(*factory).behaviours[u"CREATEFONTINFO"] = [](kelto::CMacroArgs& args, CMacroValue& result) {
            // The argument picks the list: 59935 gives the Japanese one and any other number the
            // Latin one.
            const bool japanese = args.GetItem(0)->ToLong() == 59935;
            const auto fonts = MakeScripted(japanese ? "japanese" : "latin");
            Scripted(*fonts).behaviours[u"GETFONTINDEX"] = [japanese](kelto::CMacroArgs& face, CMacroValue& place) {
                // Each list knows a single face and answers 1 for it. The answer 0 means "not in
                // this list" and sends the conversion on to the other list or to "unchanged".
                place.SetLong(TextOf(*face.GetItem(0)) == (japanese ? u"ＭＳ 明朝" : u"Arial") ? 1 : 0);
            };
            result.SetObject(fonts.Get(), kelto::macro_ref::kAddRef);
        };
        Scripted(*engine).behaviours[u"CREATEOBJECT"] = AnswerObject(factory);
        kelto::RegisterGlobalObject(u"MacroEngine", engine);
        const auto procedures = MakeScripted("procs", true);
        // The font text is split by the library's own procedure rather than by a scripted answer,
        // so these tests cover the split at the comma as well.
        Scripted(*procedures).behaviours[u"DLGSEPARATEFONT"] = &SeparateFontProcedure;
        kelto::RegisterProcedureLibrary(procedures);
        // Gives the dialog its start values, such as 1 for UnderLine, which a conversion that
        // stops early leaves standing.
        InitDlgCharAttr(dialog_);
        values_.MakeArray();
        references_.MakeArray();
    }
    // The font information, procedure libraries, global objects and error state are shared beyond
    // the fixture, so they are cleared here lest they reach the next test.
    ~CharAttrToDialogTest() override {
        ReleaseFontInformation();
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
    }

    // An attribute's value, uniform unless `reference` says otherwise (empty: no entry).
    void Give(const char16_t* key, int32_t value, int32_t reference = 0) {
        Slot(values_, {N(key)}).SetLong(value);
        // A negative reference writes no entry, but it does not remove one that is already there.
        // A test that needs the entry missing must start from empty arrays.
        if (reference >= 0) Slot(references_, {N(key)}).SetLong(reference);
    }
    void GiveText(const char16_t* key, const char16_t* value) {
        SetTextValue(Slot(values_, {N(key)}), value);
        Slot(references_, {N(key)}).SetLong(0);
    }
    // The unit and the value are two elements of the group, but a single reference covers them
    // both.
    void GiveSpacing(const char16_t* group, int32_t unit, double value) {
        Slot(values_, {N(group), N(u"unit")}).SetLong(unit);
        Slot(values_, {N(group), N(u"Value")}).SetDouble(value);
        Slot(references_, {N(group)}).SetLong(0);
    }
    // Every attribute the conversion reads, uniform and off (bold and italic when asked).
    void GiveAll(bool boldAndItalic = true) {
        // The fonts, the size and the spacings are not whole numbers under one key, so they are
        // set apart from the plain loop below.
        GiveText(u"Font", u"ＭＳ 明朝,太字");
        Slot(values_, {N(u"CharSize")}).SetDouble(3.5);
        Slot(references_, {N(u"CharSize")}).SetLong(0);
        GiveSpacing(u"CharSpace", 2, 0.5);
        GiveSpacing(u"BaseShift", 2, 0.25);
        for (const char16_t* key : {u"CharVRatio", u"CharHRatio"}) Give(key, 100);
        for (const char16_t* key : {u"CharColor", u"ShadowColor", u"DecoColor", u"RotateAngle", u"AsideDot",
                                    u"Adjustment", u"Reverse", u"Shadow", u"OpenEdge", u"UnderLine",
                                    u"StrikeThrough", u"UpperLine", u"CharBorder", u"PATTERN"}) {
            Give(key, 0);
        }
        // Left out on request, so that a test can make the bold or italic entry really missing.
        if (boldAndItalic) {
            Give(u"Italic", 0);
            Give(u"Bold", 0);
        }
    }
    void Convert() { CnvCharAttrApToDlg(dialog_, values_, references_); }

    CMacroValue dialog_;
    CMacroValue values_;
    CMacroValue references_;
};

// The first face is in the Japanese list, so the Latin side is set to "same as the Japanese". The
// second is in the Latin list and has no comma, so its style is "unchanged". The third is in
// neither list, and its style is dropped along with its face.
TEST_F(CharAttrToDialogTest, AUniformFontGoesToTheListThatHasIt) {
    struct Case {
        const char16_t* font;
        std::u16string japaneseFace, japaneseStyle, latinFace, latinStyle;
    };
    const Case cases[] = {
        {u"ＭＳ 明朝,太字", u"ＭＳ 明朝", u"太字", u"和文ﾌｫﾝﾄ", u"和文ﾌｫﾝﾄ"},
        {u"Arial", u"不変", u"不変", u"Arial", u"不変"},
        {u"Unknown,斜体", u"不変", u"不変", u"不変", u"不変"},
    };
    for (const Case& c : cases) {
        // The dialog keeps the previous row's fonts, so each conversion has to write the four font
        // elements, even when the answer is "unchanged".
        GiveAll();
        Give(u"Bold", 1);  // not consulted for a uniform font
        GiveText(u"Font", c.font);
        Convert();
        EXPECT_EQ(Text(dialog_, {N(u"JapaneseFont"), N(u"Face")}), c.japaneseFace);
        EXPECT_EQ(Text(dialog_, {N(u"JapaneseFont"), N(u"Style")}), c.japaneseStyle);
        EXPECT_EQ(Text(dialog_, {N(u"ANSIFont"), N(u"Face")}), c.latinFace);
        EXPECT_EQ(Text(dialog_, {N(u"ANSIFont"), N(u"Style")}), c.latinStyle);
    }
}

// When the font reference is not 0 the faces read "unchanged" and both styles are put together
// from bold and italic. An attribute counts when its value is 1 and its reference is 0: bold 1
// with reference 5 is ignored in the first row, which leaves italic alone.
TEST_F(CharAttrToDialogTest, MixedFontsShowBoldAndItalicAsTheStyle) {
    struct Case {
        int32_t italic, italicReference, bold, boldReference;
        std::u16string style;
    };
    // A reference of -1: the entry is missing and the read fails, counting as mixed.
    const Case cases[] = {
        {1, 0, 1, 5, u"斜体"}, {1, 0, 1, 0, u"太字 斜体"}, {0, 0, 0, 0, u"不変"}, {1, -1, 1, 0, u"太字"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        // Both arrays are emptied because Give skips a negative reference instead of deleting the
        // entry of an earlier row.
        values_.Clear();
        values_.MakeArray();
        references_.Clear();
        references_.MakeArray();
        GiveAll(false);
        // Overrides the 0 that GiveAll stored and makes the font mixed.
        Slot(references_, {N(u"Font")}).SetLong(1);
        Give(u"Italic", c.italic, c.italicReference);
        Give(u"Bold", c.bold, c.boldReference);
        Convert();
        EXPECT_EQ(Text(dialog_, {N(u"JapaneseFont"), N(u"Face")}), u"不変");
        EXPECT_EQ(Text(dialog_, {N(u"ANSIFont"), N(u"Face")}), u"不変");
        EXPECT_EQ(Text(dialog_, {N(u"JapaneseFont"), N(u"Style")}), c.style);
        EXPECT_EQ(Text(dialog_, {N(u"ANSIFont"), N(u"Style")}), c.style);
    }
}

TEST_F(CharAttrToDialogTest, ChoicesTakeTheDialogsCodes) {
    struct Case {
        const char16_t* attribute;
        int32_t value;
        int32_t reference;
        const char16_t* element;
        int32_t choice;
    };
    // A line's code gains one, so 3 becomes 4, and 0 becomes 17. Patterns from 101 lose 99, so 107
    // becomes 8, and the tens are divided by ten and raised by eight, so 30 becomes 11 and 100
    // becomes 18. A reference other than 0 overrides the code with the mixed choice, which is 1
    // for the lists but 2 for Open.
    const Case cases[] = {
        {u"AsideDot", 0, 0, u"AsideDot", 4},     {u"AsideDot", 1, 0, u"AsideDot", 2},
        {u"AsideDot", 2, 0, u"AsideDot", 3},     {u"AsideDot", 7, 3, u"AsideDot", 1},
        {u"UnderLine", 0, 0, u"UnderLine", 17},  {u"UnderLine", 3, 0, u"UnderLine", 4},
        {u"CharBorder", 2, 1, u"CharBorder", 1}, {u"PATTERN", 0, 0, u"PATTERN", 19},
        {u"PATTERN", 101, 0, u"PATTERN", 2},     {u"PATTERN", 107, 0, u"PATTERN", 8},
        {u"PATTERN", 30, 0, u"PATTERN", 11},     {u"PATTERN", 100, 0, u"PATTERN", 18},
        {u"PATTERN", 30, 1, u"PATTERN", 1},      {u"OpenEdge", 1, 0, u"Open", 1},
        {u"OpenEdge", 1, 1, u"Open", 2},         {u"Reverse", 0, 0, u"Reverse", 0},
    };
    for (const Case& c : cases) {
        // Puts back the attribute that the previous row changed, so a row differs from the
        // defaults in one place.
        GiveAll();
        Give(c.attribute, c.value, c.reference);
        Convert();
        EXPECT_EQ(At(dialog_, {N(c.element)}).ToLong(), c.choice) << "case " << &c - cases;
    }
}

// The flag tells whether a group is uniform, yet the value is written in either case: the mixed
// size still shows 3.5 and the mixed shadow colour still shows 255.
TEST_F(CharAttrToDialogTest, GroupsTakeTheirFlagAndValueWhateverTheFlag) {
    GiveAll();
    Slot(references_, {N(u"CharSize")}).Clear();  // empty: mixed
    Give(u"ShadowColor", 255, 1);
    Give(u"CharColor", 7, 0);
    Give(u"RotateAngle", 90, 0);
    // A mixed horizontal ratio is enough to clear the flag of the Ratio group, although the
    // vertical one is uniform.
    Give(u"CharHRatio", 200, 4);
    // Spacing given in unit 0 is relative, so it arrives in REL and the dialog's unit becomes 4.
    GiveSpacing(u"CharSpace", 0, 10);
    // BaseShift itself is absolute here (unit 2). A dialog still showing unit 4 could not display
    // that, so the conversion must move it to unit 0.
    Slot(dialog_, {N(u"BaseShift"), N(u"Value"), N(u"UNT")}).SetLong(4);
    Convert();
    EXPECT_EQ(At(dialog_, {N(u"CharSize"), N(u"Flag")}).ToLong(), 0);
    EXPECT_DOUBLE_EQ(Number(dialog_, {N(u"CharSize"), N(u"Value"), N(u"ABS")}), 3.5);
    // A colour's flag is a boolean and is true when the selection is mixed, the opposite of the
    // size's flag, which is 0 then.
    EXPECT_EQ(At(dialog_, {N(u"ShadowColor"), N(u"Flag")}).GetType(), kelto::macro_type::kBool);
    EXPECT_TRUE(At(dialog_, {N(u"ShadowColor"), N(u"Flag")}).ToBool());
    EXPECT_EQ(At(dialog_, {N(u"ShadowColor"), N(u"Value")}).ToLong(), 255);
    EXPECT_FALSE(At(dialog_, {N(u"CharColor"), N(u"Flag")}).ToBool());
    EXPECT_EQ(At(dialog_, {N(u"Rotate"), N(u"Flag")}).ToLong(), 1);
    EXPECT_DOUBLE_EQ(Number(dialog_, {N(u"Rotate"), N(u"Value")}), 90);
    EXPECT_EQ(At(dialog_, {N(u"Ratio"), N(u"Flag")}).ToLong(), 0);
    EXPECT_DOUBLE_EQ(Number(dialog_, {N(u"Ratio"), N(u"H")}), 200);
    // Relative spacing: the relative field in unit 4, the absolute one as it was.
    const double startAbs = Number(dialog_, {N(u"CharSpace"), N(u"Value"), N(u"ABS")});
    EXPECT_EQ(At(dialog_, {N(u"CharSpace"), N(u"Value"), N(u"UNT")}).ToLong(), 4);
    EXPECT_DOUBLE_EQ(Number(dialog_, {N(u"CharSpace"), N(u"Value"), N(u"REL")}), 10);
    EXPECT_DOUBLE_EQ(startAbs, Number(dialog_, {N(u"CharSpace"), N(u"Value"), N(u"ABS")}));
    // Absolute shift shown in unit 4 before: millimetres.
    EXPECT_EQ(At(dialog_, {N(u"BaseShift"), N(u"Value"), N(u"UNT")}).ToLong(), 0);
    EXPECT_DOUBLE_EQ(Number(dialog_, {N(u"BaseShift"), N(u"Value"), N(u"ABS")}), 0.25);
}

// The values stop after the spacing groups while the references are complete, so it is the read of
// a value that fails. An attribute's value is not optional, and the groups converted before the
// failure are not rolled back.
TEST_F(CharAttrToDialogTest, AMissingValueEndsTheConversionAfterTheEarlierGroups) {
    GiveAll();
    CMacroValue missing;
    missing.MakeArray();
    // Copies the first groups that the conversion reads, so that it gets past the fonts before it
    // runs out of values.
    for (const char16_t* key : {u"Font", u"CharSize", u"CharSpace", u"BaseShift"}) {
        missing.GetArray()->Slot(N(key)).Copy(*values_.GetArray()->Find(N(key)));
    }
    EXPECT_THROW(CnvCharAttrApToDlg(dialog_, missing, references_), kelto::CMacroException);
    kelto::ResetMacroError();
    EXPECT_EQ(Text(dialog_, {N(u"JapaneseFont"), N(u"Face")}), u"ＭＳ 明朝");
    EXPECT_EQ(At(dialog_, {N(u"UnderLine")}).ToLong(), 1);  // the start value stays
}

// The two conversions must be each other's inverse for uniform attributes. Underline 15, for
// example, becomes choice 16 and returns as 15, next to choice 17, which returns as 0.
TEST_F(CharAttrToDialogTest, UniformCodesComeBackThroughTheReplacement) {
    struct Case {
        const char16_t* attribute;
        std::vector<int32_t> codes;
    };
    // The codes sit at the borders of the ranges, where a shift by one would show: pattern 100
    // travels as choice 18, but 101 as choice 2.
    const Case cases[] = {
        {u"UnderLine", {0, 1, 7, 15}},
        {u"CharBorder", {0, 15}},
        {u"PATTERN", {0, 10, 50, 100, 101, 107}},
        {u"AsideDot", {0, 1, 2}},
    };
    for (const Case& c : cases) {
        for (const int32_t code : c.codes) {
            GiveAll();
            Give(c.attribute, code);
            Convert();
            // A fresh target for each code, so that a value from the previous pass cannot satisfy
            // the check.
            CMacroValue attributes;
            ReplaceCharAttr(dialog_, attributes);
            EXPECT_EQ(At(attributes, {N(c.attribute)}).ToLong(), code) << code;
        }
    }
}

}  // namespace
}  // namespace klib::test
