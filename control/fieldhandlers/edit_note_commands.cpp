// The IEdit comment commands: the note goes into the table first and its field into the text
// after; whichever refuses, neither is left.

#include "control/fieldhandlers/edit_note_commands.h"

#include "control/fieldhandlers/note_field_handler.h"
#include "control/links/note_table.h"

namespace vlk {

namespace {

constexpr int32_t kNoteIdLimitBit = 0x8000;

}  // namespace

int32_t CEditNoteCommands::CheckCommentPlace(CEditPublic& edit, const CTextPos& position) {
    CNoteFieldHandler handler(edit, position);
    return handler.Check();
}

int32_t CEditNoteCommands::InsertComment(CEditPublic& edit, const CTextPos& position, std::u16string_view text,
                                         std::u16string_view annotator) {
    CNoteTable* notes = notes_ ? notes_(true) : nullptr;
    if (notes == nullptr) return 0;
    const int32_t id = notes->AddNote(annotator);
    if (id < 0) return 0;
    if ((id & kNoteIdLimitBit) == 0 && notes->SetText(id, text) == 1) {
        CNoteFieldHandler handler(edit, position);
        if (handler.Insert(id) == 1) return 1;
    }
    static_cast<void>(notes->RemoveNote(id));
    return 0;
}

int32_t CEditNoteCommands::DeleteComment(CEditPublic& edit, const CTextPos& position) {
    CNoteTable* notes = notes_ ? notes_(false) : nullptr;
    if (notes == nullptr) return 0;
    CNoteFieldHandler handler(edit, position);
    const int32_t id = handler.FindNoteId();
    if (id < 0 || handler.Remove() != 1) return 0;
    // The table frees a note whose field went; one it still holds goes now.
    if (notes->Find(id) != nullptr) static_cast<void>(notes->RemoveNote(id));
    return 1;
}

}  // namespace vlk
