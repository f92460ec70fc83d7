// The correction setup (IDocument's CorrectionSetup) read from the user's settings and used by
// correction mode, and the objects of the correction mark and the comment at the caret that the
// presentation object hands out.

#include <gtest/gtest.h>

#include <string>

#include "common/runtime/date_time_words.h"
#include "control/core/runtime/registry_key.h"
#include "control/textstore/text_attr_record.h"
#include "platform/base/clock.h"
#include "platform/registry/registry.h"
#include "platform/win/system_settings.h"
#include "tests/control/automation/document/document_objects_fixture.h"

namespace vlk::correction_objects_test {
namespace {

using test::Long;
using test::Short;
using test::Text;

// 2026-12-14 23:30:45 UTC, a Monday.
constexpr int64_t kLateEvening = 1797291045000;

class CorrectionObjectsTest : public automation_test::DocumentObjectsFixture<> {
protected:
    // Three units, so moving right by 1 from the start puts the caret between the first and the
    // second.
    std::u16string StartText() const override { return u"あいう"; }

    kelto::CDispatchPart& CorrectionSetup() { return Child(Document(), u"CorrectionSetup"); }
    // The subkey is appended as it stands, with no separator added here. Settings have to be
    // written before a test first asks for `CorrectionSetup()`, since later asks hand out the same
    // object.
    void SetSetting(std::u16string_view subkey, std::u16string_view name, plat::RegistryValue value) {
        std::u16string path(kUserProfileKey);
        path += subkey;
        ASSERT_EQ(plat::CurrentRegistry().SetValue(plat::RegistryRoot::CurrentUser, path, name, std::move(value)),
                  plat::RegStatus::Success);
    }
    // The record of the first unit of the body that is `unit`.
    CTextAttrRecord RecordOf(char16_t unit) {
        // When no unit matches, the zeroed record comes back with no failure reported. Its colour
        // of 0 then fails the caller's comparison with a colour other than 0.
        CTextStore& body = *engine_.Body();
        CTextAttrRecord record{};
        for (int32_t i = 0; i < body.GetCount(); ++i) {
            char16_t at = 0;
            if (body.GetChars(i, 1, &at) == 1 && at == unit) {
                EXPECT_EQ(body.GetCharAttrs(i, 1, &record), 1);
                break;
            }
        }
        return record;
    }
};

TEST_F(CorrectionObjectsTest, TheSetupIsReadOnceByPositionAndAnEmptyCorrectorNamesTheRegisteredUser) {
    ASSERT_EQ(plat::CurrentRegistry().SetValue(plat::RegistryRoot::LocalMachine, u"SOFTWARE\\Kelto\\8.0\\Registration",
                                               u"UserName", plat::RegistryValue::String(u"登録者")),
              plat::RegStatus::Success);
    // The name is present but empty, which is what sends the corrector to the registered user name
    // under the machine's key.
    SetSetting(u"Dialog\\Tensaku2", u"Name", plat::RegistryValue::String(u""));
    SetSetting(u"Dialog\\Tensaku2", u"Colour", plat::RegistryValue::Dword(0x00FF00));
    // Line types are kept in 16 bits, so 0x10002 reads as 2. Puts are cut the same way below:
    // 65537 is 0x10001 and reads as 1, and -1 reads as 0xFFFF.
    SetSetting(u"Dialog\\Tensaku2", u"Underline", plat::RegistryValue::Dword(0x10002));
    kelto::CDispatchPart& setup = CorrectionSetup();
    EXPECT_EQ(&CorrectionSetup(), &setup);
    EXPECT_EQ(Get(setup, u"Corrector").text, u"登録者");
    EXPECT_EQ(Get(setup, u"InsertCharColor").ToLong(), 0x00FF00);
    EXPECT_EQ(Get(setup, u"InsertUnderLineType").ToLong(), 2);
    // Values the key does not hold keep their first values.
    EXPECT_EQ(Get(setup, u"InsertUnderLineColor").ToLong(), 255);
    EXPECT_EQ(Get(setup, u"DeleteStrikeThroughType").ToLong(), 1);
    EXPECT_EQ(Get(setup, u"DeleteStrikeThroughColor").ToLong(), 255);

    // A put that is too long is cut to 64 characters, whereas a name that is too long in the
    // settings is dropped whole, as the next test shows.
    Put(setup, u"Corrector", {Text(std::u16string(100, u'c').c_str())});
    EXPECT_EQ(Get(setup, u"Corrector").text, std::u16string(64, u'c'));
    Put(setup, u"InsertUnderLineType", {Long(65537)});
    EXPECT_EQ(Get(setup, u"InsertUnderLineType").ToLong(), 1);
    Put(setup, u"DeleteStrikeThroughType", {Long(-1)});
    EXPECT_EQ(Get(setup, u"DeleteStrikeThroughType").ToLong(), 0xFFFF);
}

TEST_F(CorrectionObjectsTest, ACorrectorLongerThanSixtyFourCharactersInTheSettingsIsIgnored) {
    // One character over the limit. No registered user name is written in this test, so the
    // corrector reads as empty.
    SetSetting(u"Dialog\\Tensaku2", u"Name", plat::RegistryValue::String(std::u16string(65, u'x')));
    EXPECT_EQ(Get(CorrectionSetup(), u"Corrector").text, u"");
}

TEST_F(CorrectionObjectsTest, CorrectionModeMarksWithTheSetupAndTheMarkAtTheCaretAnswersForIt) {
    // The clock has to be fixed before the insertion, because the mark's date and time are checked
    // against it further down.
    plat::VirtualClock clock(kLateEvening);
    plat::ScopedClock scope(clock);
    kelto::CDispatchPart& setup = CorrectionSetup();
    // The setup is filled in before the insertion, as the mark takes its corrector and colour from
    // it.
    Put(setup, u"Corrector", {Text(u"校正者")});
    Put(setup, u"InsertCharColor", {Long(0x00FF00)});
    Put(Document(), u"CorrectionMode", {Short(1)});
    Call(Cursor(), u"JumpStart");
    Call(Cursor(), u"Right", {Long(1)});
    ASSERT_EQ(Call(Edit(), u"Insert", {Text(u"XY")}).ToLong(), 0);
    ASSERT_EQ(Body(), u"あXYいう");
    // The mode is needed for the insertion alone; the mark stays in the text and can be read with
    // the mode off.
    Put(Document(), u"CorrectionMode", {Short(0)});

    kelto::CDispatchPart& present = Child(Document(), u"Present");
    kelto::CDispatchPart& correction = Child(present, u"Correction");
    EXPECT_EQ(&Child(present, u"Correction"), &correction);
    EXPECT_TRUE(Get(present, u"Comment").empty);
    EXPECT_EQ(Get(correction, u"Text").text, u"XY");
    EXPECT_EQ(Get(correction, u"Corrector").text, u"校正者");
    // Cleared first, so that the status checked after the two reads speaks for the date and time
    // conversions and not for an earlier one.
    kelto::runtime::ResetConversionStatus();
    Get(correction, u"Date");
    EXPECT_EQ(holder_.GetType(), kelto::macro_type::kDate);
    EXPECT_EQ(holder_.ToLong(), static_cast<int32_t>(kelto::runtime::PackDate(2026, 12, 14)));
    // The value is left in `holder_`, where its type and its packed form are looked at. The hour
    // sits in the top byte, and the unsigned cast keeps a sign bit from spreading in the shift.
    Get(correction, u"Time");
    EXPECT_EQ(holder_.GetType(), kelto::macro_type::kTime);
    // The stored hour 23 reads as the hour field 24.
    EXPECT_EQ(static_cast<uint32_t>(holder_.ToLong()) >> 24, 24u);
    EXPECT_EQ(kelto::runtime::ConversionStatus(), kelto::runtime::kConversionOk);

    // The marked text carries the setup's colour.
    EXPECT_EQ(RecordOf(u'X').CharColor, 0x00FF00u);

    // The new text replaces both marked characters and stays marked, so the same object goes on
    // answering for it.
    Put(correction, u"Text", {Text(u"Z")});
    EXPECT_EQ(Body(), u"あZいう");
    EXPECT_EQ(Get(correction, u"Text").text, u"Z");
    // A text of 256 characters is refused whole, not cut as the corrector's name is.
    Put(correction, u"Text", {Text(std::u16string(256, u'w').c_str())});
    EXPECT_EQ(Get(correction, u"Text").text, u"Z");

    // Away from the mark the object answers nothing and changes nothing.
    Call(Cursor(), u"JumpEnd");
    // `correction` was handed out at the mark and is still held here. It looks for the mark at the
    // caret on each use, so it reads as empty instead of answering for the old place.
    EXPECT_TRUE(Get(present, u"Correction").empty);
    EXPECT_TRUE(Get(correction, u"Text").empty);
    EXPECT_TRUE(Get(correction, u"Corrector").empty);
    EXPECT_TRUE(Get(correction, u"Date").empty);
    Put(correction, u"Text", {Text(u"Q")});
    EXPECT_EQ(Body(), u"あZいう");
}

TEST_F(CorrectionObjectsTest, TheCommentAtTheCaretCutsItsTextsAndKeepsItsWindowInDialogUnits) {
    // Fixes the scale for the window sizes below. A horizontal dialog unit is a quarter of the
    // base width, here 2 pixels, and a vertical one an eighth of the base height, also 2 pixels.
    plat::win::SetDialogBaseUnits(8, 16);
    Call(Cursor(), u"JumpStart");
    ASSERT_EQ(Call(Edit(), u"InsertComment", {Text(u"確認"), Text(u"佐藤")}).ToLong(), 0);
    kelto::CDispatchPart& present = Child(Document(), u"Present");
    kelto::CDispatchPart& comment = Child(present, u"Comment");
    EXPECT_TRUE(Get(present, u"Correction").empty);
    EXPECT_EQ(Get(comment, u"context").text, u"確認");
    EXPECT_EQ(Get(comment, u"annotator").text, u"佐藤");

    Put(comment, u"context", {Text(std::u16string(600, u't').c_str())});
    // The put keeps 512 characters, of which the note table keeps its 500.
    EXPECT_EQ(Get(comment, u"context").text, std::u16string(500, u't'));
    Put(comment, u"annotator", {Text(std::u16string(100, u'a').c_str())});
    EXPECT_EQ(Get(comment, u"annotator").text, std::u16string(64, u'a'));
    // 101 pixels make 50 whole units, which read back as 100 pixels; 103 in height make 51 units
    // and read back as 102. The fraction is dropped, not rounded up.
    Put(comment, u"WindowWidth", {Long(101)});
    EXPECT_EQ(Get(comment, u"WindowWidth").ToLong(), 100);
    Put(comment, u"WindowHeight", {Long(103)});
    EXPECT_EQ(Get(comment, u"WindowHeight").ToLong(), 102);
    // Read again to show that putting the height leaves the width alone.
    EXPECT_EQ(Get(comment, u"WindowWidth").ToLong(), 100);
    // The type alone is checked, because no clock is fixed in this test and the date is that of
    // the run.
    Get(comment, u"Date");
    EXPECT_EQ(holder_.GetType(), kelto::macro_type::kDate);

    Call(Cursor(), u"JumpEnd");
    EXPECT_TRUE(Get(present, u"Comment").empty);
    // As with the correction mark, the object that is still held follows the caret and reads as
    // empty once the comment is no longer there.
    EXPECT_TRUE(Get(comment, u"context").empty);
    EXPECT_TRUE(Get(comment, u"WindowWidth").empty);
}

}  // namespace
}  // namespace vlk::correction_objects_test
