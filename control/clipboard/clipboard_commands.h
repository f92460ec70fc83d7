#pragma once
// The clipboard commands of IEdit as the transfer layer carries them out for the document.

#include "control/editing/edit_clipboard_commands.h"

namespace vlk {

class CClipboardCommands final : public IEditClipboardCommands {
public:
    int32_t ClipDataCheck() override;
    int32_t Paste(CEditPublic& edit) override;
    int32_t PasteText(CEditPublic& edit, int32_t formatNo) override;
};

}  // namespace vlk
