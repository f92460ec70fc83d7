#pragma once
// The IEdit comment commands carried out by the note field handler over the document's note
// table.

#include <functional>

#include "control/editing/edit_note_commands.h"

namespace vlk {

class CNoteTable;

class CEditNoteCommands final : public IEditNoteCommands {
public:
    // The document's note table, made on demand when asked to; null when it cannot be had.
    using NoteTableSource = std::function<CNoteTable*(bool create)>;

    explicit CEditNoteCommands(NoteTableSource notes) : notes_(std::move(notes)) {}

    int32_t CheckCommentPlace(CEditPublic& edit, const CTextPos& position) override;
    // A note id with bit 15 set is refused as the text would not keep it.
    int32_t InsertComment(CEditPublic& edit, const CTextPos& position, std::u16string_view text,
                          std::u16string_view annotator) override;
    int32_t DeleteComment(CEditPublic& edit, const CTextPos& position) override;

private:
    NoteTableSource notes_;
};

}  // namespace vlk
