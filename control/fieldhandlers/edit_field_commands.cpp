// The IEdit field commands: each builds its handler on the stack at the position, runs one
// operation and lets it go.

#include "control/fieldhandlers/edit_field_commands.h"

#include <new>
#include <vector>

#include "control/fieldhandlers/memo_field_handler.h"
#include "control/fieldhandlers/memo_value.h"
#include "control/fieldhandlers/typed_field_handler.h"

namespace vlk {

namespace {
constexpr uint16_t kCharacterFieldKind = 49;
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

}  // namespace vlk
