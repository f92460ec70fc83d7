#pragma once
// The comment commands of IEdit: a note of the document's note table anchored by a field at a
// position of the text. The field handlers above the engine carry them out; the engine reaches
// them through its document site (IEditDocumentSite::NoteCommands), and with none the members
// raise the not-implemented error.

#include <cstdint>
#include <string_view>

namespace vlk {

class CEditPublic;
class CTextPos;

class IEditNoteCommands {
public:
    virtual ~IEditNoteCommands() = default;

    // Whether a note's field may go at the position: 0, else the refusal code of the field rules.
    virtual int32_t CheckCommentPlace(CEditPublic& edit, const CTextPos& position) = 0;
    // A new note by the annotator holding the text, its field at the position: 1 when both are
    // in place; 0 and neither is left when the table or the text refuses.
    virtual int32_t InsertComment(CEditPublic& edit, const CTextPos& position, std::u16string_view text,
                                  std::u16string_view annotator) = 0;
    // Removes the note whose field the position stands for, with its field: 1, or 0 when there is none.
    virtual int32_t DeleteComment(CEditPublic& edit, const CTextPos& position) = 0;
};

}  // namespace vlk
