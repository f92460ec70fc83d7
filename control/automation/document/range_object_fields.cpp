// The range object's field, ruby and index-entry commands: each runs through the edit root
// object's field commands (the same ones the IEdit members use at the caret) on the characters
// the range covers.

#include "common/macro_string.h"
#include "control/automation/document/range_object.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_bracket.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_field_commands.h"
#include "control/editing/edit_public.h"
#include "control/editing/range_unit.h"
#include "control/fieldhandlers/field_insert_rules.h"
#include "control/links/page_index_manager.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

using SpanCommand = IEditFieldCommands::SpanFieldCommand;

// The characters a range covers in one text: 0, else the refusal. An end without a character
// index refuses with kRangeNotCharacters; a range over two texts, and a rectangle (whose pieces
// are not made into fields), with kRangeNotOnePiece.
int32_t FieldSpanOfRange(const CRangeUnit& range, IEditFieldCommands::Span& span) {
    const CTextPos& start = range.GetStartPos();
    const CTextPos& end = range.GetEndPos();
    // A range that is not open is refused before its positions are looked at.
    if (!range.IsOpen()) return field_rule::kGeneralFailure;
    if (start.CharIndex < 0 || end.CharIndex < 0) return field_rule::kRangeNotCharacters;
    // Equal indexes pass: a range from 5 to 5 gives an empty span, and it is up to the command to
    // accept or refuse it.
    if (range.GetRangeType() == CRangeUnit::kTypeRectangle || start.TextId != end.TextId ||
        end.CharIndex < start.CharIndex) {
        return field_rule::kRangeNotOnePiece;
    }
    // The span keeps the full start position but only the index of the end. That is enough because
    // both ends were just found to be in the same text.
    span.start = start;
    span.end = end.CharIndex;
    return 0;
}

// The entry number an index entry's name gives: "IndexEntry" followed by decimal digits alone
// (at most the largest entry number); 0 for any other name.
int32_t IndexEntryNumberOfName(std::u16string_view name) {
    constexpr std::u16string_view kPrefix = u"IndexEntry";
    // The bare prefix without a digit is no entry name either. The size test comes first, so at
    // least one character is left for the loop.
    if (name.size() <= kPrefix.size() || name.substr(0, kPrefix.size()) != kPrefix) return 0;
    int32_t number = 0;
    for (const char16_t unit : name.substr(kPrefix.size())) {
        if (unit < u'0' || unit > u'9') return 0;
        number = number * 10 + (unit - u'0');
        // Testing after every digit stops a long row of digits before the number can grow further,
        // at most one digit past the limit. For "IndexEntry12" the number goes 1, then 1 * 10 + 2
        // = 12; "IndexEntry007" gives 7, and "IndexEntry0" gives the same 0 as a foreign name.
        if (number > CPageIndexManager::kMaxNumber) return 0;
    }
    return number;
}

}  // namespace

// The common path of the members that change fields: it turns the range into a span, runs the
// command on it through RunRangeEdit and answers true or false, leaving the reason for a refusal
// as the control's last error. A dead range leaves the result unset instead of answering false.
template <class Command>
void CRangeObject::RunFieldCommand(CMacroValue& result, const Command& command) {
    if (range_ == nullptr || !live_.IsLive()) return;
    CEditPublic* root = GetEditRoot(control_);
    IEditFieldCommands* commands = root != nullptr ? root->DocumentSite().FieldCommands() : nullptr;
    IEditFieldCommands::Span span;
    // A missing root also ends here, since commands is null then; below this point root can be
    // dereferenced.
    if (commands == nullptr) {
        result.SetBool(0);
        return;
    }
    // The refusal is found before the edit starts, so a range that cannot be a span opens no
    // bracket and changes nothing.
    if (const int32_t refusal = FieldSpanOfRange(*range_, span); refusal != 0) {
        control_.SetLastError(refusal);
        result.SetBool(0);
        return;
    }
    IEditFieldCommands::Outcome outcome;
    // No undo step is stored here, unlike in the commands that pass true. The command runs before
    // RunRangeEdit returns, so outcome is filled when it is read below.
    const bool followed = RunRangeEdit(*root, false, [&] { outcome = command(*root, *commands, span); });
    if (outcome.refusal != 0) control_.SetLastError(outcome.refusal);
    // True needs both: the command did its work and the range could be brought up to date
    // afterwards.
    result.SetBool(outcome.done != 0 && followed ? 1 : 0);
}

namespace {

// A Set or Change member: the command with the call's arguments.
auto RangeFieldCommandCall(SpanCommand command, const CMacroArgs& args) {
    // The arguments are held by reference, so the returned callable must be used while the
    // member's call is still running. RunFieldCommand does so, as it runs the command before it
    // returns.
    return [command, &args](CEditPublic& root, IEditFieldCommands& commands, const IEditFieldCommands::Span& span) {
        return commands.RunSpanFieldCommand(root, span, command, args);
    };
}

}  // namespace

// The arguments are read before the edit begins. The reading has to stay a local of this function,
// because the command only gets a view of it.
void CRangeObject::SetRuby(CMacroArgs& args, CMacroValue& result) {
    kelto::CMacroString reading;
    args.GetItem(0)->ToString(reading);
    const bool evenly = args.GetItem(1)->ToBool();
    const int32_t position = args.GetItem(2)->ToShort();
    RunFieldCommand(result, [&](CEditPublic& root, IEditFieldCommands& commands, const IEditFieldCommands::Span& span) {
        return commands.SetRuby(root, span, reading.View(), evenly, position);
    });
}

// The common path of the tests IsExecutable asks for. It opens no bracket and changes nothing, and
// it hands a refusal back as its value instead of setting the last error. It uses range_
// unchecked: the caller must have made sure that the range is alive.
template <class Test>
int32_t CRangeObject::TestWrapOfRange(CEditPublic& root, const Test& test) {
    constexpr int32_t kRangeTypeRefused = 0x01010FD5;
    const int32_t type = range_->GetRangeType();
    // Stricter than FieldSpanOfRange, which turns away only rectangles by type: here any type
    // other than characters and words is refused.
    if (type != CRangeUnit::kTypeCharacters && type != CRangeUnit::kTypeWords) return kRangeTypeRefused;
    IEditFieldCommands* commands = root.DocumentSite().FieldCommands();
    IEditFieldCommands::Span span;
    if (commands == nullptr) return field_rule::kGeneralFailure;
    if (const int32_t refusal = FieldSpanOfRange(*range_, span); refusal != 0) return refusal;
    return test(*commands, span);
}

// IsExecutable passes mode 1 for kind 2 and mode 2 for kind 257.
int32_t CRangeObject::TestRuby(CEditPublic& root, int32_t mode) {
    return TestWrapOfRange(root, [&](IEditFieldCommands& commands, const IEditFieldCommands::Span& span) {
        return commands.TestRuby(root, span, mode);
    });
}

int32_t CRangeObject::TestIndexEntry(CEditPublic& root) {
    return TestWrapOfRange(root, [&](IEditFieldCommands& commands, const IEditFieldCommands::Span& span) {
        return commands.TestIndexEntry(root, span);
    });
}

void CRangeObject::CancelRuby(CMacroArgs&, CMacroValue& result) {
    RunFieldCommand(result, [](CEditPublic& root, IEditFieldCommands& commands, const IEditFieldCommands::Span& span) {
        return commands.CancelRuby(root, span);
    });
}

void CRangeObject::SetIndexEntry(CMacroArgs& args, CMacroValue& result) {
    kelto::CMacroString reading, parentName;
    args.GetItem(0)->ToString(reading);
    args.GetItem(1)->ToString(parentName);
    // A parent name that is not of the expected form does not stop the call; the command runs with
    // parent 0.
    const int32_t parent = IndexEntryNumberOfName(parentName.View());
    RunFieldCommand(result, [&](CEditPublic& root, IEditFieldCommands& commands, const IEditFieldCommands::Span& span) {
        return commands.SetIndexEntry(root, span, reading.View(), parent);
    });
}

void CRangeObject::CancelIndexEntry(CMacroArgs&, CMacroValue& result) {
    RunFieldCommand(result, [](CEditPublic& root, IEditFieldCommands& commands, const IEditFieldCommands::Span& span) {
        return commands.CancelIndexEntries(root, span);
    });
}

// The whole span is handed over, so the command decides which runs inside it are affected.
void CRangeObject::CancelEvenlySpacing(CMacroArgs&, CMacroValue& result) {
    RunFieldCommand(result, [](CEditPublic& root, IEditFieldCommands& commands, const IEditFieldCommands::Span& span) {
        return commands.CancelEvenSpacing(root, span);
    });
}

// The Set and Change members differ only in the command value; the arguments go on unread, and it
// is the field commands that interpret them.
void CRangeObject::SetCharacterField(CMacroArgs& args, CMacroValue& result) {
    RunFieldCommand(result, RangeFieldCommandCall(SpanCommand::kSetCharacter, args));
}
void CRangeObject::SetNumeralField(CMacroArgs& args, CMacroValue& result) {
    RunFieldCommand(result, RangeFieldCommandCall(SpanCommand::kSetNumeral, args));
}
void CRangeObject::SetDateField(CMacroArgs& args, CMacroValue& result) {
    RunFieldCommand(result, RangeFieldCommandCall(SpanCommand::kSetDate, args));
}
void CRangeObject::SetTimeField(CMacroArgs& args, CMacroValue& result) {
    RunFieldCommand(result, RangeFieldCommandCall(SpanCommand::kSetTime, args));
}
void CRangeObject::SetDocumentInfoField(CMacroArgs& args, CMacroValue& result) {
    RunFieldCommand(result, RangeFieldCommandCall(SpanCommand::kSetDocumentInfo, args));
}
void CRangeObject::SetPageNumberField(CMacroArgs& args, CMacroValue& result) {
    RunFieldCommand(result, RangeFieldCommandCall(SpanCommand::kSetPageNumber, args));
}
// The Change members take the same path as the Set members, so they also need a range that makes
// one span of characters.
void CRangeObject::ChangeCharacterField(CMacroArgs& args, CMacroValue& result) {
    RunFieldCommand(result, RangeFieldCommandCall(SpanCommand::kChangeCharacter, args));
}
void CRangeObject::ChangeNumeralField(CMacroArgs& args, CMacroValue& result) {
    RunFieldCommand(result, RangeFieldCommandCall(SpanCommand::kChangeNumeral, args));
}
void CRangeObject::ChangeDateField(CMacroArgs& args, CMacroValue& result) {
    RunFieldCommand(result, RangeFieldCommandCall(SpanCommand::kChangeDate, args));
}
void CRangeObject::ChangeTimeField(CMacroArgs& args, CMacroValue& result) {
    RunFieldCommand(result, RangeFieldCommandCall(SpanCommand::kChangeTime, args));
}
void CRangeObject::ChangeDocumentInfoField(CMacroArgs& args, CMacroValue& result) {
    RunFieldCommand(result, RangeFieldCommandCall(SpanCommand::kChangeDocumentInfo, args));
}

void CRangeObject::ChangePageNumberField(CMacroArgs& args, CMacroValue& result) {
    RunFieldCommand(result, RangeFieldCommandCall(SpanCommand::kChangePageNumber, args));
}

void CRangeObject::CancelField(CMacroArgs&, CMacroValue& result) {
    RunFieldCommand(result, [](CEditPublic& root, IEditFieldCommands& commands, const IEditFieldCommands::Span& span) {
        return commands.CancelFieldsInSpan(root, span);
    });
}

// Only reads, so it does not go through RunRangeEdit and the listed ranges need no update. On a
// range that gives no span the result stays unset, and the refusal is not recorded as the last
// error.
void CRangeObject::GetFirstField(CMacroArgs&, CMacroValue& result) {
    if (range_ == nullptr || !live_.IsLive()) return;
    CEditPublic* root = GetEditRoot(control_);
    IEditFieldCommands* commands = root != nullptr ? root->DocumentSite().FieldCommands() : nullptr;
    IEditFieldCommands::Span span;
    // The test for commands comes first and also covers a missing root, so root is valid for the
    // bracket and the read.
    if (commands == nullptr || FieldSpanOfRange(*range_, span) != 0) return;
    CEditBracket bracket(root);
    static_cast<void>(commands->ReadFirstField(*root, span, result));
}

}  // namespace vlk
