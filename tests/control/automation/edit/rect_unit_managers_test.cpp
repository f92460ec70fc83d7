// IEdit's three managers: function mode 13 and the caret's rectangle unit over the evenly spaced
// run, variable space or typed field at the caret, its width setting read from the item and
// written back by Reflect; no item: Nothing and function mode 1.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/edit/rect_unit.h"
#include "control/editing/para_cursor.h"
#include "control/fieldhandlers/field_text.h"
#include "control/fields/field_handler.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/automation/edit/mode_object_fixture.h"

namespace vlk::testing {
namespace {

using ManagerMember = void (CEditPublic::*)(kelto::CMacroArgs&, kelto::CMacroValue&);

// The field kinds AddItem puts into the body, one for each manager in kManagers, which pairs a
// kind with the unit kind its manager should report.
constexpr uint16_t kEvenSpacingKind = 7;
constexpr uint16_t kVariableSpaceKind = 9;
constexpr uint16_t kCharacterFieldKind = 49;
// This flag decides how an item's width word is read: without it, 40 is a relative width in
// tenths; with it, 40 is an absolute width in units.
constexpr uint32_t kAbsolute = CFieldHandler::kAbsoluteWidthBit;

// One row ties a manager to the item it looks for (fieldKind) and to the kind its unit must then
// report (unitKind). The name only labels failures in the loops.
struct ManagerCase {
    const char* name;
    ManagerMember manager;
    int32_t unitKind;
    uint16_t fieldKind;
};

const ManagerCase kManagers[] = {
    {"evenly spacing", &CEditPublic::CreateEvenlySpacingManager, CRectUnit::kEvenSpacing, kEvenSpacingKind},
    {"variable space", &CEditPublic::CreateVariableSpaceManager, CRectUnit::kVariableSpace, kVariableSpaceKind},
    {"field", &CEditPublic::CreateFieldManager, CRectUnit::kField, kCharacterFieldKind},
};

// Puts one item into the document, calls a manager as a macro would and compares the unit, or
// after Reflect the item itself, with what was set.
class RectUnitManagerTest : public ModeObjectFixture {
protected:
    static constexpr int32_t kFieldAt = 3;

    // A field of the kind at unit 3 of the body with its width word and flags; the caret on it.
    void AddItem(uint16_t kind, uint16_t word, uint32_t flags) {
        // The ASSERTs here end only this helper, not the test that called it, so a failed insert
        // shows up again in the checks after the call.
        CParaCursor cursor(State());
        ASSERT_GE(cursor.SeekCharIndex(kFieldAt), 0);
        const std::u16string text = u"12";
        ASSERT_GT(cursor.InsertField(kFieldAt, kind, word, flags | CTextFieldAccess::kHasParams, nullptr, 0, 0, 1,
                                     static_cast<int32_t>(text.size()), text.data(), nullptr, true),
                  0);
        // The managers get no arguments, so the caret's place is what points them at the item. It
        // has to be set after the insert.
        ASSERT_EQ(Caret().MoveToCharIndexQuiet(kFieldAt), 1);
    }
    struct Setting {
        uint16_t word = 0;
        uint32_t flags = 0;
    };
    // Reads the word and flags back from the text through a new cursor, not from the unit, so a
    // test sees what Reflect stored. The checks are EXPECTs because an ASSERT cannot be used in a
    // function that returns a value.
    Setting ItemSetting() {
        CParaCursor cursor(State());
        EXPECT_GE(cursor.SeekCharIndex(kFieldAt), 0);
        CTextFieldAccess& fields = *FieldsOf(cursor);
        Setting setting;
        setting.word = fields.GetFieldWord(kFieldAt);
        EXPECT_EQ(fields.GetFieldFlags(kFieldAt, setting.flags), 1);
        return setting;
    }
    bool Call(ManagerMember manager) {
        kelto::CMacroArgs args(0);
        kelto::CMacroValue result;
        (EditRoot().*manager)(args, result);
        // Both the type and the pointer are tested, so an object value holding null also counts as
        // Nothing.
        return result.GetType() == kelto::macro_type::kObject && result.GetObject() != nullptr;
    }
    CRectUnit* Unit() { return CurrentModeObject<CRectUnit>(EditRoot()); }
};

TEST_F(RectUnitManagerTest, EachManagerBindsTheUnitToItsItemWithTheItemsWidthSetting) {
    struct Width {
        uint32_t flags;
        int32_t rel, abs;
    };
    // The same word 40 is read both ways. The setting that is not in force must answer -1, so
    // exactly one of the two holds 40.
    const Width widths[] = {{0, 40, -1}, {kAbsolute, -1, 40}};
    for (const ManagerCase& m : kManagers) {
        for (const Width& w : widths) {
            // A fresh body for each round drops the item of the round before, so that index 3
            // holds just the one added next.
            SetBodyText(u"abcdefghij");
            AddItem(m.fieldKind, 40, w.flags);
            ASSERT_TRUE(Call(m.manager)) << m.name;
            EXPECT_EQ(Control().GetFunctionMode(), 13) << m.name;
            CRectUnit* unit = Unit();
            ASSERT_NE(unit, nullptr) << m.name;
            EXPECT_EQ(unit->State(), CRectUnit::kSetUp) << m.name;
            EXPECT_EQ(unit->GetKind(), m.unitKind) << m.name;
            EXPECT_EQ(unit->GetRelWidthTenths(), w.rel) << m.name << " flags " << w.flags;
            EXPECT_EQ(unit->GetAbsWidthUnits(), w.abs) << m.name << " flags " << w.flags;
            // Back to the normal mode, so that the next round's mode 13 and unit come from its own
            // manager call.
            ReturnToNormalMode(EditRoot());
        }
    }
}

// The variable space manager is given an even spacing and the other two a variable space, so an
// item is present each time but of the wrong kind.
TEST_F(RectUnitManagerTest, WithoutItsItemAtTheCaretAManagerAnswersNothingInFunctionModeOne) {
    for (const ManagerCase& m : kManagers) {
        SetBodyText(u"abcdefghij");
        // Another manager's item at the caret is not this manager's.
        AddItem(m.fieldKind == kVariableSpaceKind ? kEvenSpacingKind : kVariableSpaceKind, 40, 0);
        EXPECT_FALSE(Call(m.manager)) << m.name;
        EXPECT_EQ(Control().GetFunctionMode(), 1) << m.name;
    }
}

TEST_F(RectUnitManagerTest, ReflectWritesTheUnitsSettingIntoTheItem) {
    for (const ManagerCase& m : kManagers) {
        if (m.unitKind == CRectUnit::kField) continue;  // the field takes its width in steps of 10 (below)
        SetBodyText(u"abcdefghij");
        AddItem(m.fieldKind, 40, 0);
        ASSERT_TRUE(Call(m.manager)) << m.name;
        CRectUnit* unit = Unit();
        ASSERT_NE(unit, nullptr);
        // 2.5 becomes 250 because an absolute width is kept in hundredths. The item started as
        // relative 40, so both its word and its flag have to change.
        static_cast<void>(unit->PutAbsWidth(2.5));
        ASSERT_EQ(unit->Reflect(), 1) << m.name;
        Setting setting = ItemSetting();
        EXPECT_EQ(setting.word, 250) << m.name;
        EXPECT_NE(setting.flags & kAbsolute, 0u) << m.name << ": the absolute bit set";

        // The relative setting replaces the absolute one: 1.5 is kept as 15 tenths, and the second
        // Reflect must clear the bit that the first one set.
        static_cast<void>(unit->PutRelWidth(1.5));
        ASSERT_EQ(unit->Reflect(), 1) << m.name;
        setting = ItemSetting();
        EXPECT_EQ(setting.word, 15) << m.name;
        EXPECT_EQ(setting.flags & kAbsolute, 0u) << m.name << ": the absolute bit cleared";
        ReturnToNormalMode(EditRoot());
    }
}

TEST_F(RectUnitManagerTest, TheFieldManagerReflectsItsRelativeWidthRoundedToTens) {
    AddItem(kCharacterFieldKind, 40, 0);
    ASSERT_TRUE(Call(&CEditPublic::CreateFieldManager));
    CRectUnit* unit = Unit();
    ASSERT_NE(unit, nullptr);
    // 2.6 is 26 tenths, which the field stores as 30. The item starts at 40, so 30 can only come
    // from Reflect.
    static_cast<void>(unit->PutRelWidth(2.6));
    ASSERT_EQ(unit->Reflect(), 1);
    EXPECT_EQ(ItemSetting().word, 30);
}

}  // namespace
}  // namespace vlk::testing
