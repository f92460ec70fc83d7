#include "control/clipboard/paste_check.h"

#include <initializer_list>
#include <vector>

#include "control/clipboard/clipboard_commands.h"
#include "control/clipboard/clipboard_formats.h"
#include "control/clipboard/frame_anchor_check.h"
#include "control/clipboard/paste_negotiation.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_reader.h"
#include "control/clipboard/transfer_result.h"
#include "control/core/olebase/format_etc.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/caret_line_room.h"
#include "control/editing/edit_public.h"

namespace vlk {

namespace {

namespace code = transfer_code;

int32_t PasteResult(int32_t status) { return MapTransferResult(status, kTransferOperationPaste); }

// The kind of check for a format the negotiation chose; 0 for a format of no kind.
int32_t KindOfFormat(uint32_t format) {
    if (format == plat::CF_TEXT || format == plat::CF_OEMTEXT || format == plat::CF_UNICODETEXT ||
        format == RegisteredFormat(kRtfFormatName) || format == RegisteredFormat(kSpreadsheetDocumentFormatName)) {
        return paste_check::kText;
    }
    if (format == RegisteredFormat(kDocumentObjectFormatName) ||
        format == RegisteredFormat(kEarlierDocumentFormatName) || format == RegisteredFormat(kEmbeddedObjectFormatName)) {
        return paste_check::kDocument;
    }
    if (format == RegisteredFormat(kBlockObjectFormatName) || format == RegisteredFormat(kEarlierBlockFormatName)) {
        return paste_check::kBlock;
    }
    return 0;
}

// The check of a transfer document of the first of `names` that the clipboard offers as a
// storage. Only the first name's, the system's own object, is pasted; the earlier versions and
// embedded objects are refused as the paste refuses them (-100). None offered: the document
// cannot be read (-2).
int32_t CheckClipboardDocument(CEditPublic& edit, const CTextPos& place,
                               std::initializer_list<const char16_t*> names) {
    bool pasted = true;
    for (const char16_t* name : names) {
        std::vector<uint8_t> bytes;
        if (ReadClipboardStorage(RegisteredFormat(name), bytes)) {
            return pasted ? CheckTransferDocument(&edit, bytes, place) : code::kCannotPaste;
        }
        pasted = false;
    }
    return code::kBadData;
}

}  // namespace

std::optional<int32_t> CanPasteFromClipboard(CEditPublic& edit, const CTextPos& place) {
    PasteDocumentState state;
    state.stateFlags = edit.HasControl() ? edit.GetControl().GetDocumentStateFlags() : 0;
    plat::FormatEtc chosen;
    int32_t pasteClass = kPasteClassNone;
    if (NegotiatePasteFormat(nullptr, state, &chosen, &pasteClass) != 1) return 0;
    if (pasteClass == kPasteClassOleObject) return 0;
    if (pasteClass == kPasteClassFrame) return CheckPasteKind(edit, place, paste_check::kFrames);
    const int32_t kind = KindOfFormat(chosen.format);
    // Text goes in from the two text forms and the RTF the paste reads; the other text form and
    // the spreadsheet's document are not pasted yet, and the check answers as the paste would.
    if (kind == paste_check::kText && chosen.format != plat::CF_TEXT && chosen.format != plat::CF_UNICODETEXT &&
        chosen.format != RegisteredFormat(kRtfFormatName)) {
        return PasteResult(code::kCannotPaste);
    }
    return CheckPasteKind(edit, place, kind);
}

int32_t CheckPasteKind(CEditPublic& edit, const CTextPos& place, int32_t kind) {
    int32_t status = code::kCannotPaste;
    switch (kind) {
        case paste_check::kText: status = CheckTextInsert(&edit, place); break;
        case paste_check::kDocument:
            status = CheckClipboardDocument(
                edit, place, {kDocumentObjectFormatName, kEmbeddedObjectFormatName, kEarlierDocumentFormatName});
            break;
        case paste_check::kBlock:
            status = CheckClipboardDocument(edit, place, {kBlockObjectFormatName, kEarlierBlockFormatName});
            break;
        case paste_check::kFrames:
            status = CheckClipboardDocument(edit, place, {kFrameObjectFormatName, kEarlierFrameFormatName});
            break;
        default: break;
    }
    const int32_t answer = PasteResult(status);
    // Frames go in anchored at the caret: its line must have room left.
    if (kind == paste_check::kFrames && answer == 0 && !CaretLineHasRoom(edit)) return frame_anchor_code::kNoRoom;
    return answer;
}

}  // namespace vlk
