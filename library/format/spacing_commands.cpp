/*
 * Runs a spacing command from its opening message to its clean-up, driven by a table row for the
 * kind. SpacingRun follows one of two orders: marked ranges are checked before the dialog, and
 * with none marked they are selected after it is confirmed. Either way the change uses values read
 * back from the saved dialog data. The flags neutral_ and selecting_ follow what is switched on at
 * the moment, so that Run's handler knows what to undo before it rethrows.
 */
#include "library/format/spacing_commands.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/spacing_appliers.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The key mode while a command started with nothing marked waits for its ranges.
constexpr int32_t kRangeSelectionKeyMode = 706;
// Shown after the change when only some ranges passed the kind's test.
constexpr int32_t kSomeRangesRefused = 0x10310ce;

// What differs between the kinds. SpacingRun works from these fields and tests the kind itself
// just for character spacing over several ranges and for the free line spacing's apply switch.
struct SpacingRow {
    int32_t kind;
    const char16_t* dialogName;
    const char16_t* repeatName;
    int32_t unit;
    int32_t emptyRangeKind;
    int32_t rangeTest;      // each range's IsExecutable code, 0 for none
    int32_t noRangeMessage; // shown when no range passes that test
    int32_t commandType;    // of the range selection, 0 for none
    // The character-style kinds: the dialog always opens, the repeat record holds an empty value
    // and the range selection after the dialog has the ruled-line switch false.
    bool charStyleKind;
};

constexpr SpacingRow kSpacingRows[] = {
    {1, u"Indent", u"IndentSet", 3, 2, 252, 0x1011068, 252, false},
    {2, u"属性09", u"CharSpaceSet", 1, 1, 0, 0, kAttributeCommandType, true},
    {4, u"属性10", u"BaseShiftSet", 1, 1, 0, 0, kAttributeCommandType, true},
    {5, u"改行01", u"LineSpacingFree", 3, 2, 0, 0, 0, false},
    {6, u"改行02", u"LineSpacingSum", 3, 2, 250, 0x10110cc, 250, false},
};

// The reference leads into a static table, so SpacingRun may keep it. An unlisted kind, such as 3,
// raises while SpacingRun is being constructed, before the command history is shown.
const SpacingRow& SpacingRowOf(int32_t kind) {
    for (const SpacingRow& row : kSpacingRows) {
        if (row.kind == kind) return row;
    }
    kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
}

// The free line spacing's dialog says whether to apply: element 2 of its further values.
bool FreeLineSpacingApplies(const char16_t* dialogName) {
    CMacroValue saved;
    GetDialogData(dialogName, saved);
    const CMacroValue* further = ArrayElement(saved, 3);
    const CMacroValue* applies = further ? ArrayElement(*further, 2) : nullptr;
    return applies && applies->ToBool();
}

class SpacingRun {
public:
    SpacingRun(std::u16string_view commandName, int32_t direct, int32_t kind)
        : name_(commandName), direct_(direct), row_(SpacingRowOf(kind)), ranges_(RequireGlobal(u"Ranges")),
          cursor_(RequireGlobal(u"Cursor")) {}

    void Run() {
        try {
            Steps();
        } catch (...) {
            PutBackAfterSpacingFailure(window_.Get(), *ranges_, neutral_, selecting_);
            throw;
        }
    }

private:
    void Steps() {
        CallProcedure(u"DisplayComHistory", nullptr, CMacroArgSpec().SetWide(name_.c_str()));
        marked_ = MarkedRangeCount(*ranges_, *cursor_);
        bool cancelled = false;
        if (marked_ > 0) {
            // Set before the check so that a throw inside it still ends the range selection.
            selecting_ = true;
            answer_ = CheckMarkedRanges(row_.unit, row_.commandType);
            cancelled = MarkedRangesRefused();
        }
        window_ = RequireGlobal(u"Window");
        if (!cancelled) DialogAndApply();
        if (marked_ > 0) EndRangeMode();
        selecting_ = false;
        CallProcedure(u"HideComHistory", nullptr);
    }

    bool MarkedRangesRefused() {
        if (EmptyRangeMarked(row_.emptyRangeKind)) return true;
        // This test decides alone for indent and summed spacing. Base shift and free line spacing
        // have no further test and pass once the empty-range check has.
        if (row_.rangeTest != 0) return EveryRangeTested();
        if (row_.kind == 2 && RequireLongProperty(*ranges_, u"Count") > 1) {
            return ShowRefusalOverRanges(*ranges_, true) != 0;
        }
        return false;
    }

    // Each range's own test; refused when none passes, partial when some do not.
    bool EveryRangeTested() {
        const int32_t count = RequireLongProperty(*ranges_, u"Count");
        int32_t passing = 0;
        for (int32_t i = 1; i <= count; ++i) {
            CMacroValue range;
            RequireMember(CallMethodByName(*ranges_, u"Item", &range, CMacroArgSpec().SetShort(i)));
            CMacroValue result;
            RequireMember(CallMethodByName(*RequireObject(range), u"IsExecutable", &result,
                                           CMacroArgSpec().SetLong(row_.rangeTest)));
            // An answer of 0 means the range can take the command.
            if (kelto::Dereferenced(result).ToLong() == 0) ++passing;
        }
        if (passing == 0) {
            CallProcedure(u"ErrorMsgBoxEx", nullptr, CMacroArgSpec().SetLong(row_.noRangeMessage), CMacroArgSpec());
            return true;
        }
        // With three ranges marked and two passing, partial_ becomes true and the run goes on;
        // with none passing it has already been refused above.
        partial_ = passing < marked_;
        return false;
    }

    void DialogAndApply() {
        // Starts as confirmed so that a skipped dialog takes the same path as an accepted one.
        int32_t dialog = kDialogConfirmed;
        const bool opens = row_.charStyleKind || direct_ == 0;
        if (opens) {
            SetNeutralMode(*window_, 1);
            neutral_ = true;
            dialog = OpenDialog(row_.dialogName);
        }
        if (dialog == kDialogConfirmed) {
            Confirmed();
        } else if (dialog == kDialogCancelled) {
            StoreRepeatRecord(name_, nullptr);
        }
        if (neutral_) SetNeutralMode(*window_, 0);
        neutral_ = false;
    }

    void Confirmed() {
        // Leaves before the repeat record is stored, so a dialog closed without applying does not
        // alter it.
        if (row_.kind == 5 && !FreeLineSpacingApplies(row_.dialogName)) return;
        StoreRepeatRecord(name_, row_.charStyleKind ? nullptr : row_.repeatName);
        if (marked_ == 0) {
            selecting_ = true;
            answer_ = SelectRangesFromNothing(row_.unit, row_.commandType, row_.charStyleKind);
        }
        // For marked ranges the answer comes from the check in Steps, otherwise from the selection
        // just above. With any other answer the repeat record has been stored but nothing is
        // applied.
        if (answer_ == kRangesStand) {
            CMacroValue data;
            GetDialogData(row_.dialogName, data);
            ApplyGrouped(*window_, *ranges_, false, [&] { ApplySpacingValues(data, row_.kind); });
        }
        if (partial_) CallProcedure(u"ErrorMsgBoxEx", nullptr, CMacroArgSpec().SetLong(kSomeRangesRefused), CMacroArgSpec());
        if (marked_ == 0) {
            // Cleared first, so a failure in EndRangeMode is not followed by a second attempt in
            // the clean-up.
            selecting_ = false;
            EndRangeMode();
        }
    }

    // An owned copy, since c_str() gives a terminated string and the view passed in need not be
    // one.
    const std::u16string name_;
    int32_t direct_;
    const SpacingRow& row_;
    plat::ComPtr<kelto::CDispatchPart> ranges_;
    plat::ComPtr<kelto::CDispatchPart> cursor_;
    plat::ComPtr<kelto::CDispatchPart> window_;
    int32_t marked_ = 0;
    int32_t answer_ = 0;
    bool partial_ = false;
    bool neutral_ = false;
    bool selecting_ = false;
};

}  // namespace

void PutBackAfterSpacingFailure(kelto::CDispatchPart* window, kelto::CDispatchPart& ranges, bool neutralSet,
                                bool selecting) {
    // A step wrapped this way has its own try, so its failure neither stops the next step nor
    // replaces the exception Run is about to rethrow.
    const auto quietly = [](auto step) {
        try {
            step();
        } catch (...) {
        }
    };
    // From SpacingRun, a null window means the failure came before Steps had fetched it; the lump
    // is then reset directly on the ranges.
    if (window) {
        ResetAfterFailure(*window, ranges, neutralSet);
    } else {
        quietly([&] { static_cast<void>(PutPropertyByName(ranges, u"Lump", CMacroArgSpec().SetShort(0))); });
    }
    if (selecting) quietly([] { EndRangeMode(); });
    quietly([] { CallProcedure(u"HideComHistory", nullptr); });
}

int32_t SelectRangesFromNothing(int32_t unit, int32_t commandType, bool ruledLineOff) {
    CallProcedure(u"SetKeyTableAssign", nullptr, CMacroArgSpec().SetLong(kRangeSelectionKeyMode));
    CMacroValue allowed;
    SetLongArray(allowed, {unit});
    CMacroArgSpec type;
    if (commandType != 0) type.SetLong(commandType);
    CMacroArgSpec ruledLine;
    if (ruledLineOff) ruledLine.SetBool(0);
    CMacroValue result;
    // The arguments count by position: the command type is seventh and the ruled-line switch
    // twelfth, with empty ones holding the other places. Without `ruledLineOff` the twelfth goes
    // empty, not as true.
    CallProcedure(u"PluralRange?", &result, CMacroArgSpec().SetLong(unit), CMacroArgSpec().SetArray(allowed.GetArray()),
                  CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(), type, CMacroArgSpec(),
                  CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(), ruledLine);
    return kelto::Dereferenced(result).ToLong();
}

void SetSpacingAttribute(std::u16string_view commandName, int32_t direct, int32_t kind) {
    SpacingRun(commandName, direct, kind).Run();
}

template <int32_t Kind>
void SpacingCommandProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    SetSpacingAttribute(TextOf(kelto::Dereferenced(*args.GetItem(0))), kelto::Dereferenced(*args.GetItem(1)).ToLong(),
                        Kind);
}

// The template's body is in this file and not in the header, so a kind used elsewhere needs its
// instantiation here; a further kind needs this and a table row.
template void SpacingCommandProcedure<1>(kelto::CMacroArgs&, CMacroValue&);
template void SpacingCommandProcedure<2>(kelto::CMacroArgs&, CMacroValue&);
template void SpacingCommandProcedure<4>(kelto::CMacroArgs&, CMacroValue&);
template void SpacingCommandProcedure<5>(kelto::CMacroArgs&, CMacroValue&);
template void SpacingCommandProcedure<6>(kelto::CMacroArgs&, CMacroValue&);

}  // namespace klib
