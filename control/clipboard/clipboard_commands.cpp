#include "control/clipboard/clipboard_commands.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "control/clipboard/clipboard_formats.h"
#include "control/clipboard/frame_anchor_check.h"
#include "control/clipboard/overlay_marks.h"
#include "control/clipboard/paste_check.h"
#include "control/clipboard/paste_negotiation.h"
#include "control/clipboard/paste_property.h"
#include "control/clipboard/paste_text.h"
#include "control/clipboard/range_dispatch.h"
#include "control/clipboard/rtf_paste.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_reader.h"
#include "control/clipboard/transfer_result.h"
#include "control/core/olebase/format_etc.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/caret_line_room.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_range.h"
#include "control/editing/edit_public.h"
#include "platform/transfer/ole_data_object.h"
#include "platform/transfer/stg_medium.h"

namespace vlk {

namespace {

namespace code = transfer_code;

// The result when the format a member names is not on the clipboard.
constexpr int32_t kNoSuitableFormat = 0x01012726;
// PasteObject's result when the object made from the clipboard cannot be put in a frame.
constexpr int32_t kObjectNotInserted = 0x01011464;

// The system's own objects, read as its transfer documents.
bool IsObjectFormat(uint32_t format) {
    return format == RegisteredFormat(kDocumentObjectFormatName) ||
           format == RegisteredFormat(kBlockObjectFormatName) || format == RegisteredFormat(kFrameObjectFormatName);
}

bool IsRtfFormat(uint32_t format) { return format == RegisteredFormat(kRtfFormatName); }

bool IsPastedFormat(uint32_t format) {
    return IsObjectFormat(format) || format == plat::CF_UNICODETEXT || format == plat::CF_TEXT || IsRtfFormat(format);
}

// The format a paste takes from the clipboard for a document in that state: none when the
// clipboard holds nothing that can be pasted there, 0 for an object of another program (pasted
// as an embedded object in a frame).
std::optional<uint32_t> NegotiatedFormat(uint32_t documentStateFlags) {
    PasteDocumentState state;
    state.stateFlags = documentStateFlags;
    plat::FormatEtc chosen;
    int32_t pasteClass = kPasteClassNone;
    if (NegotiatePasteFormat(nullptr, state, &chosen, &pasteClass) != 1) return std::nullopt;
    return pasteClass == kPasteClassDocument || pasteClass == kPasteClassFrame ? chosen.format : 0;
}

// Pastes one clipboard format at the caret: the engine's transfer status. The system's document,
// block and frame objects, RTF and text go in; the other formats are not pasted yet (-100). A document
// object's text goes in as many times as the control's paste count says (once for a count below
// 1); a block and a frame list go in once.
int32_t PasteFormat(CEditPublic& edit, uint32_t format) {
    if (IsObjectFormat(format)) {
        std::vector<uint8_t> bytes;
        if (!ReadClipboardStorage(format, bytes)) return code::kCannotPaste;
        return PasteTransferDocument(&edit, bytes, edit.GetControl().GetPasteTimes());
    }
    if (format == plat::CF_UNICODETEXT || format == plat::CF_TEXT) {
        std::u16string units;
        const int32_t read = ReadPastedTextFormat(nullptr, format, false, &units);
        if (read != 1) return read == 0 ? code::kCannotPaste : read;
        return PastePlainText(&edit, units);
    }
    if (IsRtfFormat(format)) return PasteClipboardRtf(edit);
    return code::kCannotPaste;
}

// The format that PasteText's formatNo names, when the clipboard holds it; 0 when not.
uint32_t NamedClipboardFormat(int32_t formatNo) {
    const auto present = [](uint32_t format, uint32_t kind) { return IsOnClipboard(format, kind) ? format : 0u; };
    switch (formatNo) {
        case 1:
            for (const char16_t* name : {kDocumentObjectFormatName, kBlockObjectFormatName, kEarlierDocumentFormatName,
                                         kEarlierBlockFormatName}) {
                if (const uint32_t format = present(RegisteredFormat(name), plat::TYMED_ISTORAGE)) return format;
            }
            return 0;
        case 3: return present(plat::CF_TEXT, plat::kAnyMediumKind);
        case 4: return present(plat::CF_OEMTEXT, plat::kAnyMediumKind);
        case 6: return present(plat::CF_UNICODETEXT, plat::kAnyMediumKind);
        case 7: return present(RegisteredFormat(kRtfFormatName), plat::kAnyMediumKind);
        case 8: return present(RegisteredFormat(kSpreadsheetDocumentFormatName), plat::TYMED_ISTORAGE);
        default: return 0;
    }
}

// Whether PasteSpecial pastes the format as data of its own (not as an embedded object).
bool IsSpecialPasteFormat(uint32_t format) {
    if (format == plat::CF_TEXT || format == plat::CF_OEMTEXT || format == plat::CF_UNICODETEXT) return true;
    for (const char16_t* name : {kDocumentObjectFormatName, kEarlierDocumentFormatName, kBlockObjectFormatName,
                                 kEarlierBlockFormatName, kFrameObjectFormatName, kEarlierFrameFormatName,
                                 kRtfFormatName, kSpreadsheetDocumentFormatName}) {
        if (format == RegisteredFormat(name)) return true;
    }
    return false;
}

// The selection a replacing paste goes over: the caret's open range, else the first listed one;
// null when there is none.
const CRangeUnit* FirstSelection(CEditPublic& edit) {
    CEditCaret& caret = edit.GetCaret();
    if (caret.HasOpenRange()) return caret.GetCurrentRange();
    return edit.GetRanges().GetItem(0, true);
}

bool IsBlockFormat(uint32_t format) {
    return format == RegisteredFormat(kBlockObjectFormatName) || format == RegisteredFormat(kEarlierBlockFormatName);
}

bool IsFrameFormat(uint32_t format) {
    return format == RegisteredFormat(kFrameObjectFormatName) || format == RegisteredFormat(kEarlierFrameFormatName);
}

// The macro functions of a paste that went in: the deletion a replacing paste begins with, the
// paste of a document or text with its settings, of frames and of another program's object.
constexpr int32_t kDeletionMacro = 1194;
constexpr int32_t kPasteSettingsMacro = 1228;
constexpr int32_t kFramePasteMacro = 718;
constexpr int32_t kObjectPasteMacro = 857;

// The format a recorded paste names: 3 CF_TEXT, 4 CF_OEMTEXT, 6 CF_UNICODETEXT, 7 RTF, 8 the
// spreadsheet's document, 1 any other.
int32_t RecordedFormatIndex(uint32_t format) {
    if (format == plat::CF_TEXT) return 3;
    if (format == plat::CF_OEMTEXT) return 4;
    if (format == plat::CF_UNICODETEXT) return 6;
    if (format == RegisteredFormat(kRtfFormatName)) return 7;
    if (format == RegisteredFormat(kSpreadsheetDocumentFormatName)) return 8;
    return 1;
}

// While macros are recorded, the steps of a paste of the format (0: another program's object)
// that went in; `replaced` when it went in over the selection.
void RecordPaste(CVireonControl& control, uint32_t format, bool replaced) {
    if (!control.IsMacroRecording()) return;
    if (format == 0) {
        static_cast<void>(control.RecordMacroCall(kObjectPasteMacro));
        return;
    }
    if (IsFrameFormat(format)) {
        static_cast<void>(control.RecordMacroCall(kFramePasteMacro));
        return;
    }
    if (replaced) static_cast<void>(control.RecordMacroCall(kDeletionMacro));
    const int32_t values[] = {0, std::max(control.GetPasteTimes(), 1), 0, RecordedFormatIndex(format)};
    static_cast<void>(control.FireMacroRecordValues(kPasteSettingsMacro, values));
}

// The status of a paste over the first selection: the selection's contents are deleted first and
// the paste goes in their place, one undo step for both; when the paste fails the deletion is
// taken back.
int32_t PasteOverSelection(CEditPublic& edit, uint32_t format) {
    CEditCaret& caret = edit.GetCaret();
    const CRangeUnit* selection = FirstSelection(edit);
    if (selection == nullptr) return PasteFormat(edit, format);
    const CUndoStepGroup step(edit.GetControl().GetUndoJournal());
    CRangeCommandRecord deletion;
    if (CRangeDispatcher::Dispatch(edit, *selection, range_command::kDelete, &deletion) != 1) return deletion.result;
    static_cast<void>(caret.CancelRange(CEditCaret::kCancelListed, 0));
    const int32_t status = PasteFormat(edit, format);
    if (status != code::kOk) {
        if (CUndoJournal* journal = edit.GetControl().GetUndoJournal()) static_cast<void>(journal->UndoInternal(true));
    }
    return status;
}

bool ReadStorage(plat::COleDataObject& source, uint32_t format, std::vector<uint8_t>& bytes) {
    const plat::FormatEtc asked{format, plat::DVASPECT_CONTENT, -1, plat::TYMED_ISTORAGE};
    plat::StgMedium medium;
    if (!source.IsDataAvailable(format, &asked) || !source.GetData(format, &medium, &asked)) return false;
    const bool read = plat::Succeeded(plat::MediumToBytes(medium, &bytes));
    plat::ReleaseStgMedium(&medium);
    return read;
}

}  // namespace

bool ReadClipboardStorage(uint32_t format, std::vector<uint8_t>& bytes) {
    plat::COleDataObject clipboard;
    return clipboard.AttachClipboard() && ReadStorage(clipboard, format, bytes);
}

bool ReadDataStorage(plat::IDataObject* data, uint32_t format, std::vector<uint8_t>& bytes) {
    if (data == nullptr) return false;
    plat::COleDataObject source;
    source.Attach(data);
    return ReadStorage(source, format, bytes);
}

bool IsOnClipboard(uint32_t format, uint32_t kinds) {
    plat::COleDataObject clipboard;
    const plat::FormatEtc asked{format, plat::DVASPECT_CONTENT, -1, kinds};
    return clipboard.AttachClipboard() && clipboard.IsDataAvailable(format, &asked);
}

bool CanPasteClipboard(uint32_t documentStateFlags) {
    const std::optional<uint32_t> format = NegotiatedFormat(documentStateFlags);
    return format && (*format == 0 || IsPastedFormat(*format));
}

bool GetBlockSize(int32_t& width, int32_t& height) {
    for (const char16_t* name : {kBlockObjectFormatName, kEarlierBlockFormatName}) {
        std::vector<uint8_t> bytes;
        if (!ReadClipboardStorage(RegisteredFormat(name), bytes)) continue;
        CPasteProperty property;
        if (ReadTransferProperty(bytes, property) != code::kOk || property.rangeType != paste_property::kRectangle) {
            return false;
        }
        width = property.widestRow;
        height = static_cast<int32_t>(property.rows.size());
        return true;
    }
    return false;
}

int32_t CClipboardCommands::ClipDataCheck() { return vlk::ClipDataCheck(); }

int32_t CClipboardCommands::Paste(CEditPublic& edit) {
    const std::optional<uint32_t> format = NegotiatedFormat(edit.GetControl().GetDocumentStateFlags());
    // Nothing to paste (an empty clipboard, text offered only in the OEM form): pasting nothing
    // succeeds and changes nothing.
    if (!format) return 0;
    const int32_t status = *format != 0 ? PasteFormat(edit, *format) : PasteClipboardObject();
    if (status == code::kOk) RecordPaste(edit.GetControl(), *format, false);
    return MapTransferResult(status, kTransferOperationPaste);
}

int32_t CClipboardCommands::PasteClipboardObject() {
    if (ClipboardHoldsOwnDocument()) return code::kOwnDocumentObject;
    CFrameController* controller = FrameController();
    CVadFrameInfo* item = controller != nullptr ? controller->CreateItemFromClipboard(nullptr) : nullptr;
    return item != nullptr && controller->InsertItemAsFrame(*item) != 0 ? code::kOk : code::kObjectNotPlaced;
}

int32_t CClipboardCommands::PasteText(CEditPublic& edit, int32_t formatNo) {
    const uint32_t format = NamedClipboardFormat(formatNo);
    if (format == 0) return kNoSuitableFormat;
    return MapTransferResult(PasteFormat(edit, format), kTransferOperationPaste);
}

int32_t CClipboardCommands::PasteSpecial(CEditPublic& edit, uint16_t formatId, const CPastedObjectForm& form) {
    if (IsSpecialPasteFormat(formatId)) return MapTransferResult(PasteFormat(edit, formatId), kTransferOperationPaste);
    CFrameController* controller = FrameController();
    if (const int32_t refused = NewFrameRefusal(edit, controller); refused != 0) return refused;
    CVadFrameInfo* item =
        controller->CreateItemFromClipboardAs(static_cast<int16_t>(formatId), form.link, form.displayAsIcon, form.icon);
    int32_t status = code::kNoObjectMade;
    if (item != nullptr) status = controller->InsertItemAsFrame(*item) != 0 ? code::kOk : code::kNoMemory;
    return MapTransferResult(status, kTransferOperationPaste);
}

int32_t CClipboardCommands::PasteFrame(CEditPublic& edit) {
    for (const char16_t* name : {kFrameObjectFormatName, kEarlierFrameFormatName}) {
        const uint32_t format = RegisteredFormat(name);
        if (IsOnClipboard(format, plat::TYMED_ISTORAGE)) {
            return MapTransferResult(PasteFormat(edit, format), kTransferOperationPaste);
        }
    }
    return kNoSuitableFormat;
}

int32_t CClipboardCommands::PasteObject(CEditPublic& edit) {
    CFrameController* controller = FrameController();
    if (const int32_t refused = NewFrameRefusal(edit, controller); refused != 0) return refused;
    CVadFrameInfo* item = controller->CreateItemFromClipboard(nullptr);
    if (item == nullptr) return kNoSuitableFormat;
    return controller->InsertItemAsFrame(*item) != 0 ? 0 : kObjectNotInserted;
}

int32_t CClipboardCommands::InsertAlbumLeaf(CEditPublic& edit, plat::IDataObject* data) {
    // A leaf holds a piece of document, or the frames a frame selection kept.
    std::vector<uint8_t> bytes;
    const bool read = ReadDataStorage(data, RegisteredFormat(kDocumentObjectFormatName), bytes) ||
                      ReadDataStorage(data, RegisteredFormat(kFrameObjectFormatName), bytes);
    const int32_t status = read ? PasteTransferDocument(&edit, bytes) : code::kCannotPaste;
    const int32_t result = MapTransferResult(status, kTransferOperationAlbumLeaf);
    // A leaf that did not go in is never reported as inserted.
    return result == 0 && status != code::kOk && status != code::kEmptyRange ? kTransferGeneralFailure : result;
}

int32_t CClipboardCommands::InsertSummaryContents(CEditPublic& edit, plat::IStorage* storage) {
    if (storage == nullptr) return kTransferGeneralFailure;
    const int32_t status = InsertNativeDocument(&edit, storage);
    return status == code::kOk || status == code::kEmptyRange ? 0 : kTransferGeneralFailure;
}

int32_t CClipboardCommands::ReplacePaste(CEditPublic& edit) {
    const std::optional<uint32_t> format = NegotiatedFormat(edit.GetControl().GetDocumentStateFlags());
    // Nothing to paste: the selection stays, and pasting nothing succeeds.
    if (!format) return 0;
    // Blocks, frames and objects go in beside the selection, never over it.
    const bool beside = *format == 0 || IsBlockFormat(*format) || IsFrameFormat(*format);
    int32_t status = code::kCannotPaste;
    if (beside) {
        static_cast<void>(edit.GetCaret().CancelRange(CEditCaret::kCancelListed, 0));
        status = *format == 0 ? PasteClipboardObject() : PasteFormat(edit, *format);
    } else {
        status = PasteOverSelection(edit, *format);
    }
    if (status == code::kOk) RecordPaste(edit.GetControl(), *format, !beside);
    const int32_t result = MapTransferResult(status, kTransferOperationPaste);
    return result == 0 && status != code::kOk ? MapTransferResult(status, kTransferOperationCut) : result;
}

int32_t CClipboardCommands::OverlayChange(CEditPublic& edit, int32_t modeID) {
    if (!edit.HasControl()) return overlay_code::kCaretNotInBody;
    COverlayParaCursor cursor(edit);
    COverlayRequest request{modeID, 0};
    static_cast<void>(cursor.ChangeAtCaret(request));
    return request.result;
}

CFrameController* CClipboardCommands::FrameController() const {
    return frameController_ ? frameController_() : nullptr;
}

int32_t CClipboardCommands::NewFrameRefusal(CEditPublic& edit, const CFrameController* controller) {
    if (controller == nullptr) return frame_anchor_code::kNoCaret;
    const uint32_t refused = controller->CheckAnchorAtCaret(controller->GetFrameSetup().GetAnchorType());
    return refused == 0 && !CaretLineHasRoom(edit) ? frame_anchor_code::kNoRoom : static_cast<int32_t>(refused);
}

bool CClipboardCommands::CheckExecutable(CEditPublic& edit, const CTextPos& position, int32_t command,
                                         int32_t& answer) {
    // The two checks of a new frame at the caret.
    constexpr int32_t kNewFrame = 500;
    constexpr int32_t kNewFrameToo = 506;
    switch (command) {
        case kNewFrame:
        case kNewFrameToo: answer = NewFrameRefusal(edit, FrameController()); return true;
        case paste_check::kClipboard: {
            const std::optional<int32_t> checked = CanPasteFromClipboard(edit, position);
            if (!checked) return false;
            answer = *checked;
            return true;
        }
        case paste_check::kFrames:
        case paste_check::kText:
        case paste_check::kDocument:
        case paste_check::kBlock: answer = CheckPasteKind(edit, position, command); return true;
        default: return false;
    }
}

}  // namespace vlk
