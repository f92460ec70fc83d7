// The input attribute: the dialog's keyed values written into the input style with or without
// Mode 2, the kana and numeric fonts always set to follow, data that does not convert changing
// nothing, and the statement recorded from the saved dialog data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/format/input_attribute.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/format/input_style_fixture.h"
#include "tests/library/format/styled_ranges_fixture.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;
using kelto::CMacroValue;
using kelto::MacroArray;

// Turns a value that is not yet an array into one before taking the element, so nested calls build
// a whole path: Slot(Slot(values, u"CharSize"), u"Flag") creates both levels. A scalar met on the
// way is replaced, so a key must not serve both as a leaf and as a parent.
CMacroValue& Slot(CMacroValue& array, const char16_t* key) {
    if (array.GetType() != kelto::macro_type::kArray) array.MakeArray();
    return array.GetArray()->Slot(MacroArray::Key{std::u16string(key)});
}

// The dialog's values: `faceKey` names the face elements.
struct DialogValues {
    // When true, the expected write is CharSize(2) = 1 and `size` plays no part in the log.
    bool standardSize = false;
    double size = 3.7;
    // Choices 1, 2 and 3 lead to a CharAdjustment write; the default 0 leads to none, which makes
    // the log one line shorter.
    int32_t adjustment = 0;
    bool ratios = true;
    // Empty means the usual 150; a test sets it to a text to get a ratio that does not convert.
    CMacroValue vRatio;
    const char16_t* japaneseFace = u"IPAGothic";
    // This face is expected to be written as RomanFontName(2) = 2 and not by its name, while
    // u"Century" is written with its style.
    const char16_t* latinFace = u"和文ﾌｫﾝﾄ";
    int32_t cursor = 1;
    const char16_t* faceKey = u"Face";

    void Into(CMacroValue& data) const {
        data.MakeArray();
        SetTextValue(data.GetArray()->Slot(MacroArray::Key{1}), u"入力属性");
        // Element 1 holds the title and element 3 the values. Element 3 is turned into an array by
        // the first Slot call below.
        CMacroValue& values = data.GetArray()->Slot(MacroArray::Key{3});
        Slot(Slot(values, u"CharSize"), u"Flag").SetBool(standardSize ? 1 : 0);
        Slot(Slot(Slot(values, u"CharSize"), u"Value"), u"ABS").SetDouble(size);
        Slot(values, u"Adjustment").SetLong(adjustment);
        Slot(Slot(values, u"Ratio"), u"Flag").SetBool(ratios ? 1 : 0);
        if (kelto::IsEmptyValue(vRatio)) {
            Slot(Slot(values, u"Ratio"), u"V").SetLong(150);
        } else {
            Slot(Slot(values, u"Ratio"), u"V").Copy(vRatio);
        }
        Slot(Slot(values, u"Ratio"), u"H").SetLong(80);
        SetTextValue(Slot(Slot(values, u"JapaneseFont"), faceKey), japaneseFace);
        SetTextValue(Slot(Slot(values, u"JapaneseFont"), u"Style"), u"標準");
        SetTextValue(Slot(Slot(values, u"ANSIFont"), faceKey), latinFace);
        SetTextValue(Slot(Slot(values, u"ANSIFont"), u"Style"), u"太字");
        Slot(values, u"Cursor").SetLong(cursor);
    }
};

class InputAttributeTest : public ::testing::Test {
protected:
    InputAttributeTest() {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CRecorderProceduresFixture));
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CSavedDialogFixture));
        kelto::RegisterGlobalObject(u"Document", documentPart_);
        RecorderLog().clear();
    }
    // The recording flag, the saved data and the registrations are global and outlive the fixture,
    // so each is reset here; otherwise one test's saved values or recording would reach the next.
    ~InputAttributeTest() override {
        SetRecording(false);
        SavedDialogData().Clear();
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
    }

    // Empties the log first, so the result holds the writes of this call alone. When the procedure
    // throws, nothing is returned, but document_->log can still be read for what was written
    // before the throw.
    Log Execute(const DialogValues& values) {
        document_->log.clear();
        CMacroValue data;
        values.Into(data);
        ExecuteInputAttribute(data);
        return document_->log;
    }

    // Must stay declared before documentPart_, whose initializer takes this pointer. The part
    // holds the object; this raw pointer only gives the tests access to the log.
    CInputStyleFixture* document_ = new CInputStyleFixture;
    plat::ComPtr<kelto::CDispatchPart> documentPart_ = kelto::AdoptDispatch(document_);
};

TEST_F(InputAttributeTest, TheDialogsValuesGoIntoTheInputStyle) {
    DialogValues values;
    values.adjustment = 3;
    // The comparison covers the order as well as the values. Adjustment 3 adds the second line,
    // giving nine writes.
    EXPECT_EQ(Execute(values), (Log{u"CharSize = 3.7", u"CharAdjustment(2) = 1", u"CharVRatio = 150", u"CharHRatio = 80",
                                    u"JapaneseFontName = IPAGothic,標準", u"KanaFontName(2) = 2", u"RomanFontName(2) = 2",
                                    u"NumericFontName(2) = 3", u"HoldInputStyle = 1"}));

    // The standard size, ratios and faces; the cursor not held.
    values.standardSize = true;
    values.ratios = false;
    values.japaneseFace = u"標準";
    values.latinFace = u"標準";
    values.cursor = 0;
    values.adjustment = 0;
    // Adjustment 0 drops the CharAdjustment line, leaving eight. The kana and numeric lines are
    // the same as before although both faces changed.
    EXPECT_EQ(Execute(values), (Log{u"CharSize(2) = 1", u"CharVRatio(2) = 1", u"CharHRatio(2) = 1",
                                    u"JapaneseFontName(2) = 1", u"KanaFontName(2) = 2", u"RomanFontName(2) = 1",
                                    u"NumericFontName(2) = 3", u"HoldInputStyle = 0"}));
    // A Latin face of its own.
    values.latinFace = u"Century";
    // Index 5 counts on adjustment still being 0: size, two ratios, Japanese and kana fonts take 0
    // to 4.
    EXPECT_EQ(Execute(values)[5], u"RomanFontName = Century,太字");
}

TEST_F(InputAttributeTest, EachAdjustmentChoiceWritesItsValue) {
    const struct {
        int32_t choice;
        const char16_t* written;
    } cases[] = {{1, u"CharAdjustment = 1"}, {2, u"CharAdjustment = 0"}, {3, u"CharAdjustment(2) = 1"}, {0, nullptr},
                 {4, nullptr}};
    for (const auto& c : cases) {
        DialogValues values;
        values.adjustment = c.choice;
        const Log log = Execute(values);
        // Nine lines with an adjustment write, eight without; when present it comes directly after
        // the size, at index 1.
        EXPECT_EQ(log.size(), c.written ? 9u : 8u) << c.choice;
        if (c.written) {
            EXPECT_EQ(log[1], c.written) << c.choice;
        }
    }
}

TEST_F(InputAttributeTest, AValueThatDoesNotConvertChangesNothing) {
    DialogValues values;
    // The size comes before the ratio in the write order and is valid here, so an empty log shows
    // that the values are converted before the first write.
    SetTextValue(values.vRatio, u"大きく");
    EXPECT_THROW(Execute(values), kelto::CMacroException);
    EXPECT_TRUE(document_->log.empty());
}

TEST_F(InputAttributeTest, TheRecordComesFromTheSavedDialogData) {
    DialogValues saved;
    saved.adjustment = 2;
    saved.faceKey = u"face";
    saved.Into(SavedDialogData());
    SetRecording(true);
    DialogValues given;
    Execute(given);
    EXPECT_EQ(RecorderLog(), (Log{u"record 652 1=IPAGothic 3=10 5=10.5 6=150 7=80 8=0 9=1"}));

    // Saved with the dialog's own spelling of the face key; faces of their own, the standard size.
    RecorderLog().clear();
    saved.faceKey = u"Face";
    saved.latinFace = u"Century";
    saved.standardSize = true;
    saved.ratios = false;
    saved.adjustment = 3;
    saved.cursor = 2;
    saved.Into(SavedDialogData());
    // `given` still has its default faces, so Century and its style in the record can only come
    // from the saved data.
    Execute(given);
    // With the standard size, no ratios, adjustment 3 and cursor 2, items 5 to 9 of the earlier
    // record are left out.
    EXPECT_EQ(RecorderLog(), (Log{u"record 652 1=IPAGothic 3=Century 4=太字"}));
}

}  // namespace
}  // namespace klib::test
