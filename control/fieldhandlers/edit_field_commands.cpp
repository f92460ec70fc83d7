// The IEdit field commands: each builds its handler on the stack at the position, runs one
// operation and lets it go.

#include "control/fieldhandlers/edit_field_commands.h"

#include <new>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_public.h"
#include "control/fieldhandlers/char_field_handler.h"
#include "control/fieldhandlers/clock_field_handler.h"
#include "control/fieldhandlers/doc_info_field_handler.h"
#include "control/fieldhandlers/document_button_handler.h"
#include "control/fieldhandlers/even_spacing_handler.h"
#include "control/fieldhandlers/field_value_source.h"
#include "control/fieldhandlers/first_field_info.h"
#include "control/fieldhandlers/hyperlink_handler.h"
#include "control/fieldhandlers/index_entry_handler.h"
#include "control/fieldhandlers/leader_handler.h"
#include "control/fieldhandlers/memo_field_handler.h"
#include "control/fieldhandlers/memo_value.h"
#include "control/fieldhandlers/numeral_field_handler.h"
#include "control/fieldhandlers/page_number_field_handler.h"
#include "control/fieldhandlers/ruby_handler.h"
#include "control/fieldhandlers/typed_field_handler.h"
#include "control/fieldhandlers/value_field_args.h"
#include "control/fieldhandlers/variable_space_handler.h"

namespace vlk {

namespace {

// Both cancel commands, at one position and over a span, make their typed handler with this kind.
constexpr uint16_t kCharacterFieldKind = 49;

// The commands that call this do so before their handler changes the text. A control without a
// journal simply goes on, and a step that could not be stored does not stop the command, since the
// result is dropped.
void StoreUndoStep(CEditPublic& edit) {
    if (CUndoJournal* journal = edit.GetControl().GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
}

// Inserts or changes one field with a handler of its kind.
template <class Handler, class Settings>
IEditFieldCommands::Outcome RunWith(CEditPublic& edit, const CTextPos& position, IFieldValueSource* source,
                                    const Settings& settings, bool insert) {
    // The step is stored before the handler touches the text, and it is stored even if the insert
    // is then refused. The settings were read from the arguments before this call, so running out
    // of memory there leaves no step behind.
    StoreUndoStep(edit);
    Handler handler(edit, position, source);
    if (insert) {
        const int32_t done = handler.Insert(settings);
        return {done, handler.GetRefusal()};
    }
    return {handler.Change(settings), 0};
}

// Sets or changes the fields of a span with a handler of their kind.
template <class Handler, class Settings>
IEditFieldCommands::Outcome RunOverSpan(CEditPublic& edit, Handler& handler, const Settings& settings, int32_t end,
                                        bool set) {
    // The handler comes ready made, unlike in RunWith, because some kinds are built with a value
    // source and others without. It already has the span's start, so only the end is passed on.
    StoreUndoStep(edit);
    if (set) {
        const int32_t done = handler.SetOverSpan(settings, end);
        return {done, handler.GetRefusal()};
    }
    return {handler.ChangeInSpan(settings, end), 0};
}

}  // namespace

// Does the whole serialization and drops the bytes. InsertMemoField relies on the same function,
// so the answer here follows the test that command applies.
bool CEditFieldCommands::CanKeepMemoValue(const kelto::CMacroValue& value) {
    std::vector<uint8_t> bytes;
    return memo_value::Serialize(value, bytes);
}

IEditFieldCommands::Outcome CEditFieldCommands::InsertMemoField(CEditPublic& edit, const CTextPos& position,
                                                                std::u16string_view caption,
                                                                std::u16string_view kindName,
                                                                const kelto::CMacroValue& value) {
    try {
        CMemoFieldSettings memo;
        // A value that cannot be serialized ends the command with an empty outcome before a
        // handler exists, so the text is untouched.
        if (!memo_value::Serialize(value, memo.value)) return {};
        memo.caption.assign(caption);
        memo.kindName.assign(kindName);
        CMemoFieldHandler handler(edit, position);
        const int32_t done = handler.Insert(memo);
        return {done, handler.GetRefusal()};
    } catch (const std::bad_alloc&) {
        return {};
    }
}

IEditFieldCommands::Outcome CEditFieldCommands::InsertDocumentButton(CEditPublic& edit, const CTextPos& position,
                                                                     std::u16string_view caption, int32_t width,
                                                                     std::u16string_view tag, int32_t tagType) {
    try {
        CDocumentButtonHandler handler(edit, position);
        // The settings are filled by position, so the order here must follow the members of
        // CButtonSettings: caption, width, tag, tag type. The last member, variable, keeps its
        // default, as Insert picks the variable form from a width of 0. The two string copies are
        // made outside Insert, so their memory failures are caught here.
        const int32_t done = handler.Insert(CButtonSettings{std::u16string(caption), width, std::u16string(tag), tagType});
        return {done, handler.GetRefusal()};
    } catch (const std::bad_alloc&) {
        return {};
    }
}

IEditFieldCommands::Outcome CEditFieldCommands::CancelField(CEditPublic& edit, const CTextPos& position) {
    // Unlike CancelFieldsInSpan, this command stores no undo step of its own.
    CTypedFieldHandler handler(edit, position, kCharacterFieldKind);
    return {handler.CancelToText(), 0};
}

// An insert and a change of the same kind share a case, an argument reader and a handler;
// comparing the command with its insert form picks the operation. Date, time and document
// information take the value source and go through RunWith. Character, numeral and page number
// handlers are built without one, so their cases spell out its steps in the same order: read the
// arguments, store the undo step, build the handler, act.
IEditFieldCommands::Outcome CEditFieldCommands::RunValueFieldCommand(CEditPublic& edit, const CTextPos& position,
                                                                     ValueFieldCommand command,
                                                                     const kelto::CMacroArgs& args) {
    using enum ValueFieldCommand;
    try {
        switch (command) {
            case kInsertDate:
            case kChangeDate:
                return RunWith<CDateFieldHandler>(edit, position, source_, value_field::ReadDateArgs(args),
                                                  command == kInsertDate);
            case kInsertTime:
            case kChangeTime:
                return RunWith<CTimeFieldHandler>(edit, position, source_, value_field::ReadTimeArgs(args),
                                                  command == kInsertTime);
            case kInsertDocumentInfo:
            case kChangeDocumentInfo:
                return RunWith<CDocInfoFieldHandler>(edit, position, source_, value_field::ReadDocInfoArgs(args),
                                                     command == kInsertDocumentInfo);
            // Character and numeral fields have only a change here; their set commands work over a
            // span, in RunSpanFieldCommand.
            case kChangeCharacter: {
                const CTypedFieldSettings settings = value_field::ReadCharacterArgs(args);
                StoreUndoStep(edit);
                CCharFieldHandler handler(edit, position);
                return {handler.Change(settings), 0};
            }
            case kChangeNumeral: {
                const CNumeralFieldSettings settings = value_field::ReadNumeralArgs(args);
                StoreUndoStep(edit);
                CNumeralFieldHandler handler(edit, position);
                return {handler.Change(settings), 0};
            }
            case kInsertPageNumber:
            case kChangePageNumber: {
                const CTypedFieldSettings settings = value_field::ReadPageNumberArgs(args);
                StoreUndoStep(edit);
                CPageNumberFieldHandler handler(edit, position);
                if (command == kChangePageNumber) return {handler.Change(settings), 0};
                const int32_t done = handler.Insert(settings);
                return {done, handler.GetRefusal()};
            }
        }
        // Reached only by a command value that no case names.
        return {};
    } catch (const std::bad_alloc&) {
        // Memory may run out after the undo step was stored, so an empty outcome does not prove
        // that the journal is unchanged.
        return {};
    }
}

IEditFieldCommands::Outcome CEditFieldCommands::RunSpanFieldCommand(CEditPublic& edit, const Span& span,
                                                                    SpanFieldCommand command,
                                                                    const kelto::CMacroArgs& args) {
    using enum SpanFieldCommand;
    try {
        // Tells the six set commands from the change commands once for all cases: kSetDate ends in
        // SetOverSpan, kChangeDate in ChangeInSpan. A new set command must be added to this list
        // as well as to the switch, or it would run as a change.
        const bool set = command == kSetCharacter || command == kSetNumeral || command == kSetDate ||
                         command == kSetTime || command == kSetDocumentInfo || command == kSetPageNumber;
        switch (command) {
            case kSetCharacter:
            case kChangeCharacter: {
                const CTypedFieldSettings settings = value_field::ReadCharacterArgs(args);
                // The handler lives in the case's own block, because RunOverSpan takes it by
                // reference and asks it for the refusal after the work is done.
                CCharFieldHandler handler(edit, span.start);
                return RunOverSpan(edit, handler, settings, span.end, set);
            }
            case kSetNumeral:
            case kChangeNumeral: {
                const CNumeralFieldSettings settings = value_field::ReadNumeralArgs(args);
                CNumeralFieldHandler handler(edit, span.start);
                return RunOverSpan(edit, handler, settings, span.end, set);
            }
            case kSetDate:
            case kChangeDate: {
                const CDateFieldSettings settings = value_field::ReadDateArgs(args);
                CDateFieldHandler handler(edit, span.start, source_);
                return RunOverSpan(edit, handler, settings, span.end, set);
            }
            case kSetTime:
            case kChangeTime: {
                const CTimeFieldSettings settings = value_field::ReadTimeArgs(args);
                CTimeFieldHandler handler(edit, span.start, source_);
                return RunOverSpan(edit, handler, settings, span.end, set);
            }
            case kSetDocumentInfo:
            case kChangeDocumentInfo: {
                const CDocInfoFieldSettings settings = value_field::ReadDocInfoArgs(args);
                CDocInfoFieldHandler handler(edit, span.start, source_);
                return RunOverSpan(edit, handler, settings, span.end, set);
            }
            case kSetPageNumber:
            case kChangePageNumber: {
                const CTypedFieldSettings settings = value_field::ReadPageNumberArgs(args);
                CPageNumberFieldHandler handler(edit, span.start);
                return RunOverSpan(edit, handler, settings, span.end, set);
            }
        }
        return {};
    } catch (const std::bad_alloc&) {
        return {};
    }
}

IEditFieldCommands::Outcome CEditFieldCommands::CancelFieldsInSpan(CEditPublic& edit, const Span& span) {
    // One step is stored for the whole span, however many fields are cancelled.
    StoreUndoStep(edit);
    CTypedFieldHandler handler(edit, span.start, kCharacterFieldKind);
    return {handler.CancelInSpan(span.end), 0};
}

IEditFieldCommands::Outcome CEditFieldCommands::SetRuby(CEditPublic& edit, const Span& span,
                                                        std::u16string_view reading, bool evenly, int32_t position) {
    StoreUndoStep(edit);
    // The ruby handler is built without a position and gets both ends of the span with the call,
    // unlike the typed handlers, which are given the start when built.
    CRubyHandler handler(edit);
    const int32_t done = handler.SetOverSpan(span.start, span.end, reading, evenly, position);
    return {done, handler.GetRefusal()};
}

IEditFieldCommands::Outcome CEditFieldCommands::CancelRuby(CEditPublic& edit, const Span& span) {
    StoreUndoStep(edit);
    CRubyHandler handler(edit);
    return {handler.CancelInSpan(span.start, span.end), 0};
}

int32_t CEditFieldCommands::TestRuby(CEditPublic& edit, const Span& span, int32_t mode) {
    CRubyHandler handler(edit);
    // Any mode other than kCheckAll is taken as kCheckText, so an unknown number from the caller
    // still gets the text check and is not passed on to the handler. As this is only a test, no
    // undo step is stored.
    return handler.CheckSpan(span.start, span.end,
                             mode == CRubyHandler::kCheckAll ? CRubyHandler::kCheckAll : CRubyHandler::kCheckText);
}

int32_t CEditFieldCommands::TestIndexEntry(CEditPublic& edit, const Span& span) {
    // The index entries are asked for with false here and in CancelIndexEntries, but with true in
    // SetIndexEntry; keep that difference when changing one of them.
    CIndexEntryHandler handler(edit, edit.DocumentSite().PageIndexEntries(false));
    return handler.TestSpan(span.start, span.end);
}

IEditFieldCommands::Outcome CEditFieldCommands::SetIndexEntry(CEditPublic& edit, const Span& span,
                                                              std::u16string_view reading, int32_t parent) {
    StoreUndoStep(edit);
    CIndexEntryHandler handler(edit, edit.DocumentSite().PageIndexEntries(true));
    const int32_t done = handler.SetOverSpan(span.start, span.end, reading, parent);
    return {done, handler.GetRefusal()};
}

IEditFieldCommands::Outcome CEditFieldCommands::CancelIndexEntries(CEditPublic& edit, const Span& span) {
    StoreUndoStep(edit);
    CIndexEntryHandler handler(edit, edit.DocumentSite().PageIndexEntries(false));
    return {handler.CancelInSpan(span.start, span.end), 0};
}

IEditFieldCommands::Outcome CEditFieldCommands::CancelEvenSpacing(CEditPublic& edit, const Span& span) {
    StoreUndoStep(edit);
    // The base handler is enough here: the cancel works from the kind and both ends of the span,
    // and CEvenSpacingHandler lends only its kind number.
    CFieldHandler handler(&edit);
    try {
        return {handler.CancelKindFrom(CEvenSpacingHandler::kFieldKind, span.start, span.end), 0};
    } catch (const std::bad_alloc&) {
        return {};
    }
}

int32_t CEditFieldCommands::InsertEmptyEvenSpacing(CEditPublic& edit, const CTextPos& position) {
    CEvenSpacingHandler handler(edit);
    try {
        return handler.InsertEmptyRun(position);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

bool CEditFieldCommands::ReadFirstField(CEditPublic& edit, const Span& span, kelto::CMacroValue& out) {
    // Without a value source the reader is told false, that is, not to hide document information;
    // the null test has to come before the call.
    CFirstFieldReader reader(edit, span.start, span.end, source_ != nullptr && source_->HidesDocumentInformation());
    return reader.Read(out);
}

int32_t CEditFieldCommands::ApplyTypedText(CEditPublic& edit, const CTextPos& field, std::u16string_view text) {
    try {
        // The field's kind is not looked up first: date, time and document information handlers
        // are tried in turn, and the first result other than 0 ends the search. If the date
        // handler gives 0 and the time handler 1, the answer is 1 and the document information
        // handler is not built. The last handler's result is returned as it is, so 0 means that
        // none of the three reported success or memory ran out.
        CDateFieldHandler date(edit, field, source_);
        if (const int32_t done = date.SetValueFromText(text); done != 0) return done;
        CTimeFieldHandler time(edit, field, source_);
        if (const int32_t done = time.SetValueFromText(text); done != 0) return done;
        CDocInfoFieldHandler information(edit, field, source_);
        return information.SetValueFromText(text);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CEditFieldCommands::SetNumeralValue(CEditPublic& edit, const CTextPos& field, std::u16string_view number) {
    CNumeralFieldHandler numeral(edit, field);
    return numeral.SetValue(number);
}

int32_t CEditFieldCommands::JumpFromField(CEditPublic& edit, const CTextPos& position) {
    CFieldHandler handler(&edit);
    return handler.Jump(position);
}

IEditFieldCommands::Outcome CEditFieldCommands::InsertVariableSpace(CEditPublic& edit, const CTextPos& position,
                                                                    const kelto::CMacroArgs& args) {
    // Reading the arguments needs neither the document nor the handler, so it is finished before
    // the undo step is stored.
    const CVariableSpaceArgs read = CVariableSpaceHandler::ReadArgs(args);
    StoreUndoStep(edit);
    CVariableSpaceHandler handler(edit, position);
    const int32_t done = handler.Insert(read);
    return {done, handler.GetRefusal()};
}

int32_t CEditFieldCommands::ClearRubySearchedFlags(CEditPublic& edit, const CTextPos& position) {
    CRubyHandler handler(edit);
    return handler.ClearSearchedFlags(position);
}

IEditFieldCommands::Outcome CEditFieldCommands::InsertLeader(CEditPublic& edit, const CTextPos& position,
                                                             const kelto::CMacroArgs& args) {
    // Keeps the order of InsertVariableSpace: arguments, undo step, handler, insert, and the
    // refusal last, once the insert has run.
    const CLeaderArgs read = CLeaderHandler::ReadArgs(args);
    StoreUndoStep(edit);
    CLeaderHandler handler(edit, position);
    const int32_t done = handler.Insert(read);
    return {done, handler.GetRefusal()};
}

// The return value says whether the command number is handled here; what the check found goes into
// answer. A leader that is refused therefore still returns true, with the result of its check in
// answer, so a caller must look at both. Only checks are run, so no undo step is stored.
bool CEditFieldCommands::CheckExecutable(CEditPublic& edit, const CTextPos& position, int32_t command,
                                         int32_t& answer) {
    constexpr int32_t kLeaderTest = 7;
    constexpr int32_t kVariableSpaceTest = 8;
    constexpr int32_t kVariableSpaceAtCaretTest = 9;
    constexpr int32_t kVariableSpaceToPointTest = 106;
    constexpr int32_t kCharacterFieldTest = 103;
    constexpr int32_t kHyperlinkTest = 507;
    switch (command) {
        case kLeaderTest: {
            CLeaderHandler handler(edit, position);
            answer = handler.Check();
            return true;
        }
        case kVariableSpaceTest:
        case kVariableSpaceAtCaretTest: {
            // Both numbers get the same check at the position passed in; the handler is not told
            // which one was asked.
            CVariableSpaceHandler handler(edit, position);
            answer = handler.Check();
            return true;
        }
        case kVariableSpaceToPointTest: {
            CVariableSpaceHandler handler(edit, position);
            answer = handler.CheckToReferPoint();
            return true;
        }
        case kCharacterFieldTest: {
            CCharFieldHandler handler(edit, position);
            answer = handler.CheckApplyAt();
            return true;
        }
        case kHyperlinkTest: {
            // Whether a hyperlink may go at the place; the check registers no address.
            CHyperLinkHandler handler(edit, position, nullptr);
            answer = handler.Check();
            return true;
        }
        // Leaves answer as the caller set it, so it means nothing unless the result is true.
        // Command 10, for example, ends here.
        default: return false;
    }
}

}  // namespace vlk
