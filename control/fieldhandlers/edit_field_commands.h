#pragma once
// The IEdit field commands carried out by the field handlers.

#include "control/editing/edit_field_commands.h"

namespace vlk {

class CEditFieldCommands final : public IEditFieldCommands {
public:
    bool CanKeepMemoValue(const kelto::CMacroValue& value) override;
    Outcome InsertMemoField(CEditPublic& edit, const CTextPos& position, std::u16string_view caption,
                            std::u16string_view kindName, const kelto::CMacroValue& value) override;
    // Through the character-field kind's handler: every typed kind is cancelled alike.
    Outcome CancelField(CEditPublic& edit, const CTextPos& position) override;
};

}  // namespace vlk
