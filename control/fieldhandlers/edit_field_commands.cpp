// The IEdit field commands: each builds its handler on the stack at the position, runs one
// operation and lets it go.

#include "control/fieldhandlers/edit_field_commands.h"

#include <new>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"
#include "control/fieldhandlers/clock_field_handler.h"
#include "control/fieldhandlers/doc_info_field_handler.h"
#include "control/fieldhandlers/memo_field_handler.h"
#include "control/fieldhandlers/memo_value.h"
#include "control/fieldhandlers/typed_field_handler.h"
#include "control/fieldhandlers/value_field_args.h"
#include "control/fieldhandlers/variable_space_handler.h"

namespace vlk {

namespace {

constexpr uint16_t kCharacterFieldKind = 49;

void StoreUndoStep(CEditPublic& edit) {
    if (CUndoJournal* journal = edit.GetControl().GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
}

// Inserts or changes one field with a handler of its kind.
template <class Handler, class Settings>
IEditFieldCommands::Outcome RunWith(CEditPublic& edit, const CTextPos& position, IFieldValueSource* source,
                                    const Settings& settings, bool insert) {
    StoreUndoStep(edit);
    Handler handler(edit, position, source);
    if (insert) {
        const int32_t done = handler.Insert(settings);
        return {done, handler.GetRefusal()};
    }
    return {handler.Change(settings), 0};
}

}  // namespace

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

IEditFieldCommands::Outcome CEditFieldCommands::CancelField(CEditPublic& edit, const CTextPos& position) {
    CTypedFieldHandler handler(edit, position, kCharacterFieldKind);
    return {handler.CancelToText(), 0};
}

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
        }
        return {};
    } catch (const std::bad_alloc&) {
        return {};
    }
}

int32_t CEditFieldCommands::ApplyTypedText(CEditPublic& edit, const CTextPos& field, std::u16string_view text) {
    try {
        CDateFieldHandler date(edit, field, source_);
        if (const int32_t done = date.SetValueFromText(text); done != 0) return done;
        CTimeFieldHandler time(edit, field, source_);
        return time.SetValueFromText(text);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

IEditFieldCommands::Outcome CEditFieldCommands::InsertVariableSpace(CEditPublic& edit, const CTextPos& position,
                                                                    const kelto::CMacroArgs& args) {
    const CVariableSpaceArgs read = CVariableSpaceHandler::ReadArgs(args);
    StoreUndoStep(edit);
    CVariableSpaceHandler handler(edit, position);
    const int32_t done = handler.Insert(read);
    return {done, handler.GetRefusal()};
}

}  // namespace vlk
