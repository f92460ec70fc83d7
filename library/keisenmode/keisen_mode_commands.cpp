/*
 * Runs the commands that adjust the window's ruled-line drawing and modifying objects, and records
 * a statement for many of the changes. The four division settings are rows of data worked by one
 * increase and one decrease function, so the step commands at the end only choose a row. The other
 * commands mostly flip a setting between 1 and 2 on the cursor or on one of the two objects.
 * Almost no state is kept here: current values are read from those objects whenever a command
 * runs.
 */
#include "library/keisenmode/keisen_mode_commands.h"

#include <cstdint>

#include "library/commands/host_calls.h"
#include "library/frame/procedure_call.h"
#include "library/keisenmode/keisen_mode_objects.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The state of the drawing object in which division steps work; ToggleColumnPositionProcedure
// refuses to move the column position while its object is in it.
constexpr int32_t kBusyState = 2;
constexpr int32_t kEqualDivision = 1;
constexpr int32_t kIntervalDivision = 2;
// The control keeps a division value in 16 bits: an equal count as count - 1, an interval as it is.
constexpr int32_t kLargestEqualCount = 65536;
constexpr int32_t kLargestInterval = 65535;

// One division setting of the drawing object: its value and type properties, the division type
// it belongs to, and the statements of a type switch and of a cancel.
struct Division {
    const char16_t* value;
    const char16_t* type;
    // The number the type property holds while this setting is in effect. Interval and equal
    // division of one direction share that property, so turning one on replaces the other.
    int32_t kind;
    int32_t switchStatement;
    int32_t cancelStatement;
};

// The rows of one direction share the switch statement, 408 for lines and 404 for columns, but
// each row has its own cancel statement.
constexpr Division kLineInterval{u"LineDivideInterval", u"LineDivideType", kIntervalDivision, 408, 409};
constexpr Division kColumnInterval{u"ColumnDivideInterval", u"ColumnDivideType", kIntervalDivision, 404, 406};
constexpr Division kLineEqually{u"LineDivideEqually", u"LineDivideType", kEqualDivision, 408, 413};
constexpr Division kColumnEqually{u"ColumnDivideEqually", u"ColumnDivideType", kEqualDivision, 404, 405};

// Anything other than 1 becomes 1, so a property that reads as 0 also lands on a valid setting.
int32_t Toggled(int32_t value) { return value == 1 ? 2 : 1; }

// The smallest value of a division type: 2 parts, an interval of 1.
int32_t SmallestValue(int32_t kind) { return 3 - kind; }
int32_t LargestValue(int32_t kind) { return kind == kEqualDivision ? kLargestEqualCount : kLargestInterval; }

// Gives null both when there is no drawing object and when it is in another state, so a step
// command then does nothing.
KeisenObject BusyDrawingObject() {
    KeisenObject make = WindowKeisenObject(kKeisenMakeProperty);
    return make && LongMemberOf(*make, u"State") == kBusyState ? make : nullptr;
}

void IncreaseDivision(const Division& division) {
    const KeisenObject make = BusyDrawingObject();
    if (!make) return;
    int32_t next = 0;
    // A setting already in effect goes up by one. Otherwise the division changes to this type and
    // starts at its smallest value: going from equal parts to interval puts type 2 and value 3 - 2
    // = 1, whatever the count was before.
    if (LongMemberOf(*make, division.type) == division.kind) {
        const int32_t value = LongMemberOf(*make, division.value);
        // A count the control cannot keep is refused before anything changes.
        if (value >= LargestValue(division.kind)) return;
        next = value + 1;
    } else {
        PutLongMember(*make, division.type, division.kind);
        next = SmallestValue(division.kind);
        RecordKeisenStatement(division.switchStatement,
                              {LongMemberOf(*make, u"LineStyle"), LongMemberOf(*make, u"LineColor")});
    }
    PutLongMember(*make, division.value, next);
}

void DecreaseDivision(const Division& division) {
    const KeisenObject make = BusyDrawingObject();
    // Unlike an increase, a decrease does not switch types: it does nothing when this division is
    // not in effect.
    if (!make || LongMemberOf(*make, division.type) != division.kind) return;
    const int32_t value = LongMemberOf(*make, division.value);
    // Going below the smallest value turns the division off. Equal parts run 4, 3, 2, off; an
    // interval runs 2, 1, off. The type becomes 0 and the value property is left as it is.
    if (value <= SmallestValue(division.kind)) {
        PutLongMember(*make, division.type, 0);
        RecordKeisenStatement(division.cancelStatement, {0});
        return;
    }
    // An ordinary step records no statement here; only switching the type and cancelling do.
    PutLongMember(*make, division.value, value - 1);
}

// The statement of a cancelled division of that type (1 equal parts, 2 interval), 0 for none.
int32_t CancelStatement(int32_t type, const Division& equally, const Division& interval) {
    return type == kEqualDivision ? equally.cancelStatement : type == kIntervalDivision ? interval.cancelStatement : 0;
}

// The type must be read before it is set to 0, since it tells which of the two cancel statements
// to record. Both rows name the same type property, so either one can be used to reach it.
void CancelDivision(kelto::CDispatchPart& make, const Division& equally, const Division& interval) {
    if (const int32_t statement = CancelStatement(LongMemberOf(make, equally.type), equally, interval);
        statement != 0) {
        RecordKeisenStatement(statement, {0});
    }
    PutLongMember(make, equally.type, 0);
}

// Returns the new value so that the caller can record it without reading the cursor again.
int32_t ToggleCursorPosition(const char16_t* member) {
    const int32_t value = Toggled(LongOnGlobal(u"Cursor", member));
    PutOnGlobal(u"Cursor", member, CMacroArgSpec().SetLong(value));
    return value;
}

}  // namespace

void SwitchChangeRangeProcedure(kelto::CMacroArgs&, CMacroValue&) {
    if (const KeisenObject make = WindowKeisenObject(kKeisenMakeProperty)) {
        PutLongMember(*make, u"ChangeRange", Toggled(LongMemberOf(*make, u"ChangeRange")));
    }
    // Saved even when no drawing object exists and nothing was flipped.
    SaveKeisenSettings(1);
}

void SwitchColumnOperationProcedure(kelto::CMacroArgs&, CMacroValue&) {
    const KeisenObject modify = WindowKeisenObject(kKeisenModifyProperty);
    if (!modify) return;
    // The new value is derived from the object, not from the stored setting, and then written to
    // both so that they agree.
    KeisenColumnOperationSetting() = Toggled(LongMemberOf(*modify, u"ColumnOperation"));
    PutLongMember(*modify, u"ColumnOperation", KeisenColumnOperationSetting());
}

void ToggleLinePositionProcedure(kelto::CMacroArgs&, CMacroValue&) {
    const int32_t position = ToggleCursorPosition(u"KeisenLinePosition");
    SaveKeisenSettings(2);
    // The drawing object takes precedence over the modifying one. With neither, the position is
    // still flipped and saved, but nothing is recorded.
    if (KeisenMakeExists()) {
        const KeisenObject make = WindowKeisenObject(kKeisenMakeProperty);
        const int32_t operation = make ? LongMemberOf(*make, u"Operation") : 0;
        RecordKeisenArgumentAt(KeisenDrawingStatement(operation), 2, position);
    } else if (KeisenModifyExists()) {
        const KeisenObject modify = WindowKeisenObject(kKeisenModifyProperty);
        RecordKeisenStatement(kKeisenLineStatement, {modify ? LongMemberOf(*modify, u"ExecMode") : 0, position});
    }
}

void ToggleColumnPositionProcedure(kelto::CMacroArgs&, CMacroValue&) {
    const bool drawing = KeisenMakeExists();
    const bool lineColumn = !drawing && KeisenModifyExists();
    const KeisenObject object =
        drawing ? WindowKeisenObject(kKeisenMakeProperty)
                : lineColumn ? WindowKeisenObject(kKeisenModifyProperty) : nullptr;
    int32_t position = 0;
    // While the object is busy the command beeps and leaves the cursor's column position alone.
    // The line position command has no such check. Without an object the test fails and the
    // position is flipped.
    if (object && LongMemberOf(*object, u"State") == kBusyState) {
        CallProcedure(u"MESSAGEBEEP", nullptr);
    } else {
        position = ToggleCursorPosition(u"KeisenColumnPosition");
    }
    SaveKeisenSettings(2);
    const int32_t recorded = RecordedColumnPosition(position);
    if (drawing) {
        RecordKeisenArgumentAt(KeisenDrawingStatement(object ? LongMemberOf(*object, u"Operation") : 0), 1, recorded);
    } else if (lineColumn) {
        RecordKeisenStatement(kKeisenColumnStatement, {object ? LongMemberOf(*object, u"ExecMode") : 0, recorded});
    }
}

void CancelKeisenDivisionsProcedure(kelto::CMacroArgs&, CMacroValue&) {
    const KeisenObject make = WindowKeisenObject(kKeisenMakeProperty);
    if (!make) return;
    // Lines come first, then columns, and each direction records its own cancel statement if it
    // had a division. Unlike the step commands, this does not require the busy state.
    CancelDivision(*make, kLineEqually, kLineInterval);
    CancelDivision(*make, kColumnEqually, kColumnInterval);
}

void JumpRightKeisenProcedure(kelto::CMacroArgs&, CMacroValue&) {
    // No result is asked for, so the statement below is recorded whether or not the cursor moved.
    CallOnGlobal(u"Cursor", u"RightKeisen", nullptr, CMacroArgSpec().SetLong(1));
    RecordKeisenStatement(391, {0});
}

void JumpLeftKeisenProcedure(kelto::CMacroArgs&, CMacroValue&) {
    CallOnGlobal(u"Cursor", u"LeftKeisen", nullptr, CMacroArgSpec().SetLong(1));
    RecordKeisenStatement(389, {0});
}

void SwitchDrawDeleteProcedure(kelto::CMacroArgs&, CMacroValue&) {}

// The step commands add no checks of their own: state, limits and recording are handled in
// IncreaseDivision and DecreaseDivision, so a change there affects lines and columns alike.
void LineIntervalPlusProcedure(kelto::CMacroArgs&, CMacroValue&) { IncreaseDivision(kLineInterval); }
void LineIntervalMinusProcedure(kelto::CMacroArgs&, CMacroValue&) { DecreaseDivision(kLineInterval); }
void ColumnIntervalPlusProcedure(kelto::CMacroArgs&, CMacroValue&) { IncreaseDivision(kColumnInterval); }
void ColumnIntervalMinusProcedure(kelto::CMacroArgs&, CMacroValue&) { DecreaseDivision(kColumnInterval); }
void LineEquallyPlusProcedure(kelto::CMacroArgs&, CMacroValue&) { IncreaseDivision(kLineEqually); }
void LineEquallyMinusProcedure(kelto::CMacroArgs&, CMacroValue&) { DecreaseDivision(kLineEqually); }
void ColumnEquallyPlusProcedure(kelto::CMacroArgs&, CMacroValue&) { IncreaseDivision(kColumnEqually); }
void ColumnEquallyMinusProcedure(kelto::CMacroArgs&, CMacroValue&) { DecreaseDivision(kColumnEqually); }

}  // namespace klib
