// The IEdit field commands: each runs at the caret through the field commands that the
// document site offers, as one undo step.

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/column_cursor.h"
#include "control/editing/command_places.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_clipboard_commands.h"
#include "control/editing/edit_field_commands.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/edit_refer_point.h"
#include "control/editing/footnote_insertion.h"
#include "control/editing/index_table_generator.h"
#include "control/editing/numbering_insertion.h"
#include "control/editing/page_ref_insertion.h"
#include "control/editing/style_para_cursor.h"
#include "control/editing/table_generator.h"
#include "control/editing/text_pos.h"

namespace vlk {

namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;

IEditFieldCommands& CommandsOrRaise(CEditPublic& edit) {
    IEditFieldCommands* commands = edit.DocumentSite().FieldCommands();
    if (commands == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    return *commands;
}

// Every listed range follows what the command changed (out of memory they stay as they are);
// then the command's answer.
void Report(CEditPublic& edit, const IEditFieldCommands::Outcome& outcome, CMacroValue& result) {
    static_cast<void>(edit.GetRanges().UpdateAfterEdit(nullptr));
    if (outcome.refusal != 0) edit.GetControl().SetLastError(outcome.refusal);
    result.SetBool(outcome.done != 0 ? 1 : 0);
}

// Runs a command at each of its places (CommandPlaces), stopping at the first that fails; false
// outside function modes 0 and 1 or without a place.
template <class Command>
void RunAtPlaces(CEditPublic& edit, CMacroValue& result, Command run) {
    IEditFieldCommands::Outcome outcome;
    const bool ran = RunAtCommandPlaces(edit, [&](const CTextPos& place) {
        outcome = run(place);
        return outcome.done != 0;
    });
    if (!ran) {
        result.SetBool(0);
        return;
    }
    Report(edit, outcome, result);
}

// A date, time, document-information or page-number field command, or a change to a typed field.
void RunValueField(CEditPublic& edit, IEditFieldCommands::ValueFieldCommand command, const CMacroArgs& args,
                   CMacroValue& result) {
    IEditFieldCommands& commands = CommandsOrRaise(edit);
    RunAtPlaces(edit, result,
                [&](const CTextPos& place) { return commands.RunValueFieldCommand(edit, place, command, args); });
}

// A command over the span of one position alone.
void RunAtPosition(CEditPublic& edit, CMacroValue& result,
                   IEditFieldCommands::Outcome (IEditFieldCommands::*command)(CEditPublic&,
                                                                             const IEditFieldCommands::Span&)) {
    IEditFieldCommands& commands = CommandsOrRaise(edit);
    RunAtPlaces(edit, result, [&](const CTextPos& place) {
        IEditFieldCommands::Span span;
        span.start = place;
        span.end = place.CharIndex;
        return (commands.*command)(edit, span);
    });
}

using Command = IEditFieldCommands::ValueFieldCommand;

// The command numbers that IsExecutable knows; every other number answers 0.
constexpr std::array<int32_t, 34> kTestedCommands = {1,   2,   3,   4,   5,   6,   7,   8,   9,   100, 101, 102,
                                                     103, 104, 106, 109, 110, 200, 201, 202, 203, 204, 205, 300,
                                                     401, 402, 500, 501, 502, 503, 504, 505, 506, 507};

// IsExecutable's command number: a number, or the first element of an array; the array's
// further elements are not read by any test.
int32_t CommandNumberOf(const CMacroValue& value) {
    if (value.GetType() != kelto::macro_type::kArray) return static_cast<int16_t>(value.ToLong());
    const kelto::MacroArray* array = value.GetArray();
    int32_t command = 0;
    bool first = true;
    if (array != nullptr) {
        array->ForEach([&](const kelto::MacroArray::Key&, const CMacroValue& element) {
            if (first) command = static_cast<int16_t>(element.ToLong());
            first = false;
        });
    }
    return command;
}

// The test of the table-of-contents insertion.
constexpr int32_t kContentsTableTest = 300;
// The test of the index-table insertion.
constexpr int32_t kIndexTableTest = 104;

// The tests of the fields tied to a link table at the position: 1 a numbering, 2 a numbering
// reference, 4 a page reference, 6 a footnote; 3 and 5 the reference point marked for a
// numbering or a page reference (kNoneMarked when none of that kind was marked). False for
// other tests.
bool CheckLinkedField(CEditPublic& edit, const CTextPos& position, int32_t command, int32_t& answer) {
    enum : int32_t { kNumbering = 1, kNumberingRefer, kNumberingReferPoint, kPageRefer, kPageReferPoint, kFootnote };
    const std::shared_ptr<CEditReferPoint>& point = edit.GetReferPoint();
    switch (command) {
        case kNumbering: answer = CNumberingInsertion(edit).Check(position); return true;
        case kNumberingRefer: answer = CNumberingInsertion(edit).CheckReference(position); return true;
        case kNumberingReferPoint: {
            if (point == nullptr || point->type != CEditReferPoint::kNumbering) {
                answer = CEditReferPoint::kNoneMarked;
                return true;
            }
            int16_t numbering = -1;
            int16_t level = -1;
            answer = CNumberingInsertion(edit).CheckReferPoint(point->position, numbering, level);
            return true;
        }
        case kPageRefer: answer = CPageRefInsertion(edit).Check(position); return true;
        case kPageReferPoint: {
            if (point == nullptr || point->type != CEditReferPoint::kPage) {
                answer = CEditReferPoint::kNoneMarked;
                return true;
            }
            int32_t at = -1;
            answer = CPageRefInsertion(edit).CheckReferPoint(point->position, at);
            return true;
        }
        case kFootnote: answer = CFootnoteInsertion(edit).Check(position); return true;
        default: return false;
    }
}

// The caret-line tests of the style cursors: 200 and 203 a text line, 201 and 204 any line.
constexpr int32_t kTextLineTest = 200;
constexpr int32_t kLineTest = 201;
constexpr int32_t kTextLineTestToo = 203;
constexpr int32_t kLineTestToo = 204;

// IsExecutable's test by the style cursors (the caret-line tests), the column cursor (tests
// 100-102), the tables of contents (300) and of the index (104), the fields tied to a link table
// (1-6), else by the field commands, else by the clipboard commands (the paste checks): false
// when none makes it.
bool CheckBySites(CEditPublic& edit, const CTextPos& position, int32_t command, int32_t& answer) {
    if (command == kTextLineTest || command == kTextLineTestToo) {
        CStyleParaCursor cursor(edit.GetLayoutState());
        answer = cursor.TestLineAt(command, position);
        return true;
    }
    if (command == kLineTest || command == kLineTestToo) {
        CStyleParaCursorEx cursor(edit.GetLayoutState());
        answer = cursor.TestLineAt(command, position);
        return true;
    }
    if (command == kContentsTableTest) {
        answer = CTableGenerator::TestAt(edit, position);
        return true;
    }
    if (command == kIndexTableTest) {
        answer = CIndexTableGenerator::TestIndexAt(edit, position);
        return true;
    }
    if (CheckLinkedField(edit, position, command, answer)) return true;
    if (const std::optional<int32_t> table = edit.DocumentSite().CheckTableCommand(edit, command)) {
        answer = *table;
        return true;
    }
    if (CColumnCursor::CheckExecutable(edit, position, command, answer)) return true;
    IEditFieldCommands* fields = edit.DocumentSite().FieldCommands();
    if (fields != nullptr && fields->CheckExecutable(edit, position, command, answer)) return true;
    IEditClipboardCommands* clipboard = edit.DocumentSite().ClipboardCommands();
    return clipboard != nullptr && clipboard->CheckExecutable(edit, position, command, answer);
}

}  // namespace

void CEditPublic::InsertDateField(CMacroArgs& args, CMacroValue& result) {
    RunValueField(*this, Command::kInsertDate, args, result);
}

void CEditPublic::InsertTimeField(CMacroArgs& args, CMacroValue& result) {
    RunValueField(*this, Command::kInsertTime, args, result);
}

void CEditPublic::InsertDocumentInfoField(CMacroArgs& args, CMacroValue& result) {
    RunValueField(*this, Command::kInsertDocumentInfo, args, result);
}

void CEditPublic::ChangeDateField(CMacroArgs& args, CMacroValue& result) {
    RunValueField(*this, Command::kChangeDate, args, result);
}

void CEditPublic::ChangeTimeField(CMacroArgs& args, CMacroValue& result) {
    RunValueField(*this, Command::kChangeTime, args, result);
}

void CEditPublic::ChangeDocumentInfoField(CMacroArgs& args, CMacroValue& result) {
    RunValueField(*this, Command::kChangeDocumentInfo, args, result);
}

void CEditPublic::ChangeCharacterField(CMacroArgs& args, CMacroValue& result) {
    RunValueField(*this, Command::kChangeCharacter, args, result);
}

void CEditPublic::ChangeNumeralField(CMacroArgs& args, CMacroValue& result) {
    RunValueField(*this, Command::kChangeNumeral, args, result);
}

void CEditPublic::InsertPageNumberField(CMacroArgs& args, CMacroValue& result) {
    RunValueField(*this, Command::kInsertPageNumber, args, result);
}

void CEditPublic::ChangePageNumberField(CMacroArgs& args, CMacroValue& result) {
    RunValueField(*this, Command::kChangePageNumber, args, result);
}

void CEditPublic::CancelRuby(CMacroArgs&, CMacroValue& result) {
    RunAtPosition(*this, result, &IEditFieldCommands::CancelRuby);
}

void CEditPublic::CancelIndexEntry(CMacroArgs&, CMacroValue& result) {
    RunAtPosition(*this, result, &IEditFieldCommands::CancelIndexEntries);
}

void CEditPublic::CancelEvenlySpacing(CMacroArgs&, CMacroValue& result) {
    RunAtPosition(*this, result, &IEditFieldCommands::CancelEvenSpacing);
}

void CEditPublic::CancelField(CMacroArgs&, CMacroValue& result) {
    IEditFieldCommands& commands = CommandsOrRaise(*this);
    RunAtPlaces(*this, result, [&](const CTextPos& place) {
        if (CUndoJournal* journal = GetControl().GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
        return commands.CancelField(*this, place);
    });
}

void CEditPublic::InsertMemoField(CMacroArgs& args, CMacroValue& result) {
    IEditFieldCommands& commands = CommandsOrRaise(*this);
    kelto::CMacroString caption, kindName;
    args.GetItem(0)->ToString(caption);
    args.GetItem(1)->ToString(kindName);
    const CMacroValue& value = *args.GetItem(2);
    // A value the field cannot keep is refused before anything changes.
    if (!commands.CanKeepMemoValue(value)) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    RunAtPlaces(*this, result, [&](const CTextPos& place) {
        if (CUndoJournal* journal = GetControl().GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
        return commands.InsertMemoField(*this, place, caption.View(), kindName.View(), value);
    });
}

void CEditPublic::InsertDocumentButton(CMacroArgs& args, CMacroValue& result) {
    IEditFieldCommands& commands = CommandsOrRaise(*this);
    kelto::CMacroString caption, tag;
    args.GetItem(0)->ToString(caption);
    const int32_t width = args.GetItem(1)->ToLong();
    args.GetItem(2)->ToString(tag);
    const int32_t tagType = args.GetItem(3)->ToLong();
    RunAtPlaces(*this, result, [&](const CTextPos& place) {
        if (CUndoJournal* journal = GetControl().GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
        return commands.InsertDocumentButton(*this, place, caption.View(), width, tag.View(), tagType);
    });
}

void CEditPublic::InsertVariableSpace(CMacroArgs& args, CMacroValue& result) {
    IEditFieldCommands& commands = CommandsOrRaise(*this);
    RunAtPlaces(*this, result,
                [&](const CTextPos& place) { return commands.InsertVariableSpace(*this, place, args); });
}

void CEditPublic::InsertLeader(CMacroArgs& args, CMacroValue& result) {
    IEditFieldCommands& commands = CommandsOrRaise(*this);
    RunAtPlaces(*this, result, [&](const CTextPos& place) { return commands.InsertLeader(*this, place, args); });
}

void CEditPublic::IsExecutable(CMacroArgs& args, CMacroValue& result) {
    CMacroValue argument;
    if (args.GetCount() > 0) args.GetItemResolved(&argument, 0, kelto::macro_tag::kResolveAll);
    const int32_t command = CommandNumberOf(argument);
    if (std::find(kTestedCommands.begin(), kTestedCommands.end(), command) == kTestedCommands.end()) {
        result.SetLong(0);
        return;
    }
    // The test is made at the first fixed point, else at the caret; the points are used up.
    const std::vector<CTextPos> points = GetRanges().TakeCommandPoints();
    CTextPos position;
    if (!points.empty()) {
        position = points.front();
    } else if (!CaretPosition(*this, position)) {
        result.SetLong(0);
        return;
    }
    int32_t answer = 0;
    if (!CheckBySites(*this, position, command, answer)) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    result.SetLong(answer);
}

void CEditPublic::ClearRubyFlag(CMacroArgs&, CMacroValue&) {
    IEditFieldCommands& commands = CommandsOrRaise(*this);
    CTextPos position;
    if (CaretPosition(*this, position)) static_cast<void>(commands.ClearRubySearchedFlags(*this, position));
}

}  // namespace vlk
