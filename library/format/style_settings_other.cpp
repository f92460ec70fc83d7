/*
 * Runs one of fourteen fixed settings, each described by a row of kRows, on the marked ranges or
 * on ranges asked for. SetStylesOther picks the row and frames the command with the command
 * history and the end of the range mode. RunSetting obtains and checks the ranges, then
 * ChangeEveryRange changes them and records the statement. A new setting is mostly a new row, but
 * its place in the table is its public number.
 */
#include "library/format/style_settings_other.h"

#include <array>
#include <string>

#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/range_items.h"
#include "library/format/selected_range_walk.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kCharacterUnit = 1;
constexpr int32_t kParagraphUnit = 3;
// The ranges' operation code of a setting that each range must be able to take.
constexpr int32_t kRangeOperation = 251;
constexpr int32_t kNoRangeKeyMode = 706;
constexpr int32_t kEmptyRangeKind = 2;
constexpr int32_t kCancelMode = 2;
constexpr int32_t kCancelParaArguments = 12;

// A: every range asked whether it can take the change; B: only the ranges as a whole.
enum class Check { kNone, kRanges, kEachRange };

// Tells ChangeRange which row fields count: the first two use `property`, the next two `position`,
// and the last neither.
enum class Change {
    kPut,           // `member`'s `property` = 1
    kCancel,        // `member`'s `property` cancelled
    kCancelChar,    // CancelCharAttribute with argument `position` true
    kCancelPara,    // CancelParaAttribute with argument `position` true
    kLengthAndSize  // the paragraph's "LineLength" and the character style's "CharSize" cancelled
};

struct Row {
    int32_t unit;
    Check check;
    bool typed;  // the range request carries the attribute command type
    Change change;
    const char16_t* member;
    const char16_t* property;
    int position;
    int32_t statement;
    // Rows 3 and 4 have -1 and are recorded with no argument set. In the paired rows the statement
    // is the same and this value tells them apart: 568 with 1 puts "ChainedLine", 568 with 0
    // cancels it.
    int32_t value;  // the statement's one argument; -1 for none
};

constexpr const char16_t* kChar = u"CharStyle";
constexpr const char16_t* kPara = u"Paragraph";

// The caller's setting number is the row's place counted from 1, so reordering or inserting rows
// changes what existing calls do.
constexpr std::array<Row, 14> kRows = {{
    {kParagraphUnit, Check::kRanges, false, Change::kPut, kPara, u"ChainedLine", 0, 568, 1},
    {kParagraphUnit, Check::kRanges, false, Change::kCancel, kPara, u"ChainedLine", 0, 568, 0},
    {kCharacterUnit, Check::kRanges, true, Change::kCancel, kChar, u"StyleFormatName", 0, 658, -1},
    {kParagraphUnit, Check::kRanges, false, Change::kCancel, kPara, u"StyleFormatName", 0, 628, -1},
    {kCharacterUnit, Check::kEachRange, true, Change::kPut, kChar, u"Closeness", 0, 691, 1},
    {kCharacterUnit, Check::kEachRange, true, Change::kCancel, kChar, u"Closeness", 0, 691, 0},
    {kCharacterUnit, Check::kRanges, true, Change::kCancelChar, kChar, nullptr, 4, 1662, 0},
    {kParagraphUnit, Check::kRanges, false, Change::kCancelPara, kPara, nullptr, 2, 722, 0},
    {kParagraphUnit, Check::kRanges, false, Change::kLengthAndSize, kPara, nullptr, 0, 1698, 0},
    {kCharacterUnit, Check::kNone, true, Change::kCancelChar, kChar, nullptr, 5, 1663, 0},
    {kParagraphUnit, Check::kNone, false, Change::kPut, kPara, u"CommentLine", 0, 645, 1},
    {kParagraphUnit, Check::kNone, false, Change::kCancel, kPara, u"CommentLine", 0, 645, 0},
    {kCharacterUnit, Check::kNone, true, Change::kPut, kChar, u"ProhibitDivide", 0, 668, 1},
    {kCharacterUnit, Check::kNone, true, Change::kCancel, kChar, u"ProhibitDivide", 0, 668, 0},
}};

void CancelProperty(kelto::CDispatchPart& target, const char16_t* property) {
    // The mode comes first and the value second, unlike a plain put, which passes the value alone.
    RequireMember(PutPropertyByName(target, property, CMacroArgSpec().SetLong(kCancelMode), CMacroArgSpec().SetBool(1)));
}

bool RangeTakesSetting(kelto::CDispatchPart& range) {
    CMacroValue answer;
    RequireMember(CallMethodByName(range, u"IsExecutable", &answer, CMacroArgSpec().SetLong(kRangeOperation)));
    // An answer of 0 means the range can take the setting; any other number is a refusal.
    return kelto::Dereferenced(answer).ToLong() == 0;
}

void ChangeRange(const Row& row, kelto::CDispatchPart& range) {
    // Asked again for each range, because CheckRanges lets the command go on when only some ranges
    // can take the setting. The others are skipped here.
    if (row.check == Check::kEachRange && !RangeTakesSetting(range)) return;
    const DispatchPtr target = RequireObjectProperty(range, row.member);
    switch (row.change) {
        case Change::kPut:
            RequireMember(PutPropertyByName(*target, row.property, CMacroArgSpec().SetLong(1)));
            break;
        case Change::kCancel:
            CancelProperty(*target, row.property);
            break;
        case Change::kCancelChar:
            StyleArguments(kCancelCharArguments).Bool(row.position, true).Call(*target, u"CancelCharAttribute");
            break;
        case Change::kCancelPara:
            StyleArguments(kCancelParaArguments).Bool(row.position, true).Call(*target, u"CancelParaAttribute");
            break;
        case Change::kLengthAndSize:
            CancelProperty(*target, u"LineLength");
            // The size belongs to the character style, so it is reached from the range and not
            // from the paragraph in `target`.
            CancelProperty(*RequireObjectProperty(range, kChar), u"CharSize");
            break;
    }
}

// The change on every range under the wait message, then the statement while recording.
void ChangeEveryRange(const Row& row, kelto::CDispatchPart& ranges) {
    CallProcedure(u"DisplayWaitGuidance", nullptr, CMacroArgSpec().SetLong(1));
    try {
        ForEachRangeItem(ranges, [&](kelto::CDispatchPart& range) { ChangeRange(row, range); });
        // Reached only after every range has been handled, so a failure on one of them leaves no
        // statement recorded.
        if (IsRecording()) {
            RecordElements elements;
            if (row.value >= 0) elements.Long(1, row.value);
            RecordStatement(row.statement, elements.Array());
        }
    } catch (...) {
        CallProcedure(u"HideWaitGuidance", nullptr);
        throw;
    }
    CallProcedure(u"HideWaitGuidance", nullptr);
}

// The range request over marked ranges: the row's unit, arguments 3-6, 8 and 9 empty.
int32_t AskOverMarkedRanges(const Row& row) {
    CMacroValue units;
    SetLongArray(units, {row.unit});
    CMacroArgSpec type;
    if (row.typed) type.SetLong(kAttributeCommandType);
    CMacroValue answer;
    CallProcedure(u"PluralRangeQ", &answer, CMacroArgSpec().SetLong(row.unit), CMacroArgSpec().SetArray(units.GetArray()),
                  CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(), type, CMacroArgSpec(),
                  CMacroArgSpec());
    return kelto::Dereferenced(answer).ToLong();
}

// The range request when nothing is marked: a checked row lets the selection test each range
// (251, argument 12 false), another passes its command type.
int32_t AskForNewRanges(const Row& row) {
    CallProcedure(u"SetKeyTableAssign", nullptr, CMacroArgSpec().SetLong(kNoRangeKeyMode));
    CMacroValue units;
    SetLongArray(units, {row.unit});
    CMacroArgSpec type;
    CMacroArgSpec last;
    // The check outranks the command type: setting 3 is typed but checked, so it sends 251.
    // Setting 11 is neither, so argument 7 stays empty.
    if (row.check != Check::kNone) {
        type.SetLong(kRangeOperation);
        last.SetBool(0);
    } else if (row.typed) {
        type.SetLong(kAttributeCommandType);
    }
    CMacroValue answer;
    CallProcedure(u"PluralRangeQ", &answer, CMacroArgSpec().SetLong(row.unit), CMacroArgSpec().SetArray(units.GetArray()),
                  CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(), type, CMacroArgSpec(),
                  CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(), last);
    return kelto::Dereferenced(answer).ToLong();
}

// `stop` ends the command with nothing changed; `partly` lets it run and has a message shown
// afterwards.
struct CheckResult {
    bool stop = false;
    bool partly = false;
};

CheckResult CheckRanges(const Row& row, kelto::CDispatchPart& ranges) {
    if (row.check == Check::kNone) return {};
    // The refusal test over the ranges as a whole is made only from two ranges up.
    if (RequireLongProperty(ranges, u"Count") >= 2 && ShowRefusalOverRanges(ranges, true) != 0) return {true, false};
    if (row.check != Check::kEachRange) return {};
    int32_t count = 0;
    int32_t taking = 0;
    ForEachRangeItem(ranges, [&](kelto::CDispatchPart& range) {
        ++count;
        if (RangeTakesSetting(range)) ++taking;
    });
    // Also true when there are no ranges at all. With three ranges of which two can take the
    // setting, the command goes on and `partly` is true.
    if (taking == 0) {
        CallProcedure(u"ErrorMsgBoxEx", nullptr, CMacroArgSpec().SetLong(kNoRangeTakesSetting), CMacroArgSpec());
        return {true, false};
    }
    return {false, taking < count};
}

// The early returns are normal ends: the caller still ends the range mode and hides the command
// history after them.
void RunSetting(const Row& row, kelto::CDispatchPart& window, kelto::CDispatchPart& ranges) {
    int32_t answer = 0;
    CheckResult check;
    // Only ranges that were already marked go through CheckRanges. On the other path `partly`
    // stays false, so no closing message appears, though ChangeRange still tests each range of a
    // kEachRange row.
    if (MarkedRangeCount(ranges, *RequireGlobal(u"Cursor")) > 0) {
        answer = AskOverMarkedRanges(row);
        if (EmptyRangeMarked(kEmptyRangeKind)) return;
        check = CheckRanges(row, ranges);
        if (check.stop) return;
    } else {
        answer = AskForNewRanges(row);
    }
    if (answer != kRangesStand) return;
    ApplyGrouped(window, ranges, true, [&] { ChangeEveryRange(row, ranges); });
    // Shown after the grouped change is complete.
    if (check.partly) {
        CallProcedure(u"ErrorMsgBoxEx", nullptr, CMacroArgSpec().SetLong(kSomeRangesTookSetting), CMacroArgSpec());
    }
}

}  // namespace

void SetStylesOther(std::u16string_view commandName, int32_t setting) {
    // Refused before the command history is shown, so there is nothing to put back. The upper
    // limit follows the table's size.
    if (setting < 1 || setting > static_cast<int32_t>(kRows.size())) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    }
    const Row& row = kRows[setting - 1];
    // Both globals are fetched ahead of the try because the failure path needs them.
    const DispatchPtr window = RequireGlobal(u"Window");
    const DispatchPtr ranges = RequireGlobal(u"Ranges");
    const std::u16string name(commandName);
    CallProcedure(u"DisplayComHistory", nullptr, CMacroArgSpec().SetWide(name.c_str()));
    try {
        RunSetting(row, *window, *ranges);
        EndRangeMode();
    } catch (...) {
        // The redraw and lump put back, the last error shown, and the range mode and the command
        // history ended too, whatever stopped the command.
        ResetAfterFailure(*window, *ranges, false);
        // Each step swallows its own error, so one failing step neither keeps the next from
        // running nor replaces the error that is passed on by the final throw.
        const auto quietly = [](auto step) {
            try {
                step();
            } catch (...) {
            }
        };
        quietly([] { CallProcedure(u"ErrorMsgBoxException", nullptr); });
        quietly([] { EndRangeMode(); });
        quietly([] { CallProcedure(u"HideComHistory", nullptr); });
        throw;
    }
    CallProcedure(u"HideComHistory", nullptr);
}

void SetStylesOtherProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    // The text made by TextOf lasts until the whole call has ended, so the view taken of it stays
    // valid.
    SetStylesOther(TextOf(kelto::Dereferenced(*args.GetItem(0))), kelto::Dereferenced(*args.GetItem(1)).ToLong());
}

}  // namespace klib
