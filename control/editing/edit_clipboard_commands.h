#pragma once
// The clipboard commands of IEdit, which the transfer layer above the engine carries out: the
// engine reaches them through its document site (IEditDocumentSite::ClipboardCommands); with
// none the members raise the not-implemented error.

#include <cstdint>

#include "control/frames/icon_label.h"
#include "platform/com/ole_interfaces.h"
#include "platform/storage/storage.h"

namespace vlk {

class CEditPublic;
class CTextPos;

// How PasteSpecial makes an embedded object of a format that is not pasted as data: linked to
// its source (where the data links), and shown as the icon record's icon.
struct CPastedObjectForm {
    bool link = false;
    bool displayAsIcon = false;
    CIconLabel icon;
};

class IEditClipboardCommands {
public:
    virtual ~IEditClipboardCommands() = default;

    // The clipboard at a glance for a host's menus: 0 nothing to paste, 1 other data (text, a
    // document), 2 block units, 3 a drawing, 4 a frame or an object.
    virtual int32_t ClipDataCheck() = 0;
    // Pastes the clipboard's best format at the caret: 0, or the member's result code.
    virtual int32_t Paste(CEditPublic& edit) = 0;
    // Pastes the clipboard format that formatNo names (1 the system's document or block object,
    // 3 CF_TEXT, 4 CF_OEMTEXT, 6 CF_UNICODETEXT, 7 RTF, 8 the spreadsheet document): 0, or the
    // member's result code; 0x01012726 when that format is not on the clipboard.
    virtual int32_t PasteText(CEditPublic& edit, int32_t formatNo) = 0;
    // Pastes the clipboard format formatId (a 16-bit format number): the system's own document,
    // block or frame formats, text (1, 7, 13), RTF and the spreadsheet document as data; any
    // other format as an embedded object in a frame at the caret, made from the clipboard in that
    // form (0 the object itself, a picture format a static picture or a link rendered in it).
    // The member's result code: the refusal of a new frame at the caret, 0x01012726 when no
    // object can be made.
    virtual int32_t PasteSpecial(CEditPublic& edit, uint16_t formatId, const CPastedObjectForm& form) = 0;
    // Pastes the clipboard's embedded object (a static picture when only a picture is offered)
    // in a frame at the caret, as one undo step: 0; the refusal of a new frame at the caret;
    // 0x01012726 when the clipboard holds no object (or one of the word processor's own
    // documents); 0x01011464 when the frame cannot be made (the object is not kept).
    virtual int32_t PasteObject(CEditPublic& edit) = 0;
    // Pastes the clipboard's frame object (the frame format, else the earlier one): the
    // member's result code; 0x01012726 when neither is on the clipboard.
    virtual int32_t PasteFrame(CEditPublic& edit) = 0;
    // Inserts the system's document object that the data object (null: none) offers at the
    // caret as an album leaf: 0, or the member's result code (0x01010001 as well for a refusal
    // that has no code of its own).
    virtual int32_t InsertAlbumLeaf(CEditPublic& edit, plat::IDataObject* data) = 0;
    // Inserts the transfer document a storage (null: none) holds, such as a summary's copied
    // contents, at the caret: 0, or 0x01010001 when it does not go in.
    virtual int32_t InsertSummaryContents(CEditPublic& edit, plat::IStorage* storage) = 0;
    // Copies the body sentences that the document's summary selected into a new storage holding
    // their transfer document, which InsertSummaryContents takes: 0 with the storage; 0x010125EA
    // (no storage) when the summary selected none or shows every sentence, 0x01010001 when the
    // copy fails.
    virtual int32_t CopySummaryContents(CEditPublic& edit, plat::ComPtr<plat::IStorage>& storage) = 0;
    // Pastes the clipboard's best format over the first selection (the caret's open range, else
    // the first listed range): its contents go first and come back when the paste fails. Block
    // units are pasted beside the selection, which is dropped. 0, or the member's result code.
    virtual int32_t ReplacePaste(CEditPublic& edit) = 0;
    // Changes the mode of the overlay that holds the caret's page (modeID 1 or 2; 0 cancels the
    // overlay): the result word, 0 when done or nothing was to be done, else the refusal
    // (0x010110A6 the caret is not in the body text, 0x010110A8 its page lies in no overlay).
    virtual int32_t OverlayChange(CEditPublic& edit, int32_t modeID) = 0;
    // IEdit's IsExecutable for a paste check (501 the clipboard's best format, 503 text, 504 the
    // document object, 505 the block object) at the position, nothing changed: 0 when the paste
    // can run there, else its result code. False (answer untouched) for a number it does not
    // test, or a check not built yet (frames on the clipboard).
    virtual bool CheckExecutable(CEditPublic& edit, const CTextPos& position, int32_t command, int32_t& answer) = 0;
};

}  // namespace vlk
