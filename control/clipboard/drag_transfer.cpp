/*
 * Decides whether data dragged over the document can be dropped, and carries the drop out. The
 * query functions only ask which formats are offered, or read the descriptor for the hold point.
 * PasteDroppedData reads a transfer document or, failing that, text, and pastes it at the caret.
 * DropBlocks replaces the contents of a rectangular box: it makes its checks first, then clears,
 * places the caret and pastes under a rollback point, so that a failed step can be undone.
 */
#include "control/clipboard/drag_transfer.h"

#include <span>
#include <string>
#include <vector>

#include "control/clipboard/clipboard_commands.h"
#include "control/clipboard/clipboard_formats.h"
#include "control/clipboard/paste_property.h"
#include "control/clipboard/paste_text.h"
#include "control/clipboard/range_clear.h"
#include "control/clipboard/range_data_object.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_op.h"
#include "control/clipboard/transfer_reader.h"
#include "control/core/olebase/format_etc.h"
#include "control/core/olebase/object_descriptor.h"
#include "control/editing/edit_public.h"
#include "control/editing/range_unit.h"
#include "platform/transfer/ole_data_object.h"
#include "platform/transfer/stg_medium.h"

namespace vlk {

namespace {

class CRangeDragData final : public IDragDataSite {
public:
    plat::ComPtr<plat::IDataObject> MakeRangeData(CEditPublic& root, const CRangeUnit& unit) override {
        // The status ends here: the caller learns of a refusal only through the pointer it gets
        // back.
        int32_t status = 0;
        return MakeRangeDataObject(root, unit, status);
    }
};

plat::FormatEtc StorageAsked(uint32_t format) {
    return plat::FormatEtc{format, plat::DVASPECT_CONTENT, -1, plat::TYMED_ISTORAGE};
}

// Whether the source of a dropped transfer document could be removed when it was rendered, as
// a move needs: 1, else the refusal it met (or -2 for a property record that does not read).
int32_t MoveState(std::span<const uint8_t> bytes) {
    CPasteProperty property;
    const int32_t read = ReadTransferProperty(bytes, property);
    // A failed read takes precedence over the recorded state, which means something only when the
    // property was read.
    return read != transfer_code::kOk ? read : property.editState;
}

bool OffersStorage(const plat::COleDataObject& dropped, const char16_t* formatName) {
    const uint32_t format = RegisteredFormat(formatName);
    const plat::FormatEtc asked = StorageAsked(format);
    // Passing the full description asks for the format as a storage, so the same format offered in
    // another medium alone does not count.
    return dropped.IsDataAvailable(format, &asked);
}

// Whether dropped data (null: none) offers the named format as a storage.
bool DataOffersStorage(plat::IDataObject* data, const char16_t* formatName) {
    if (data == nullptr) return false;
    plat::COleDataObject dropped;
    dropped.Attach(data);
    return OffersStorage(dropped, formatName);
}

}  // namespace

IDragDataSite& RangeDragData() {
    static CRangeDragData data;
    return data;
}

bool CanPasteDroppedData(plat::IDataObject* data) {
    if (data == nullptr) return false;
    plat::COleDataObject dropped;
    dropped.Attach(data);
    // Tests the same five formats PasteDroppedData reads, so the two lists must change together.
    // Only availability is tested; the paste may still refuse the data once it reads it.
    return OffersStorage(dropped, kDocumentObjectFormatName) || OffersStorage(dropped, kBlockObjectFormatName) ||
           OffersStorage(dropped, kFrameObjectFormatName) || dropped.IsDataAvailable(plat::CF_UNICODETEXT) ||
           dropped.IsDataAvailable(plat::CF_TEXT);
}

bool IsDroppedBlock(plat::IDataObject* data) { return DataOffersStorage(data, kBlockObjectFormatName); }

bool IsDroppedFrameList(plat::IDataObject* data) { return DataOffersStorage(data, kFrameObjectFormatName); }

std::optional<plat::gfx::Point> DroppedFramesHold(plat::IDataObject* data) {
    if (data == nullptr) return std::nullopt;
    plat::COleDataObject dropped;
    dropped.Attach(data);
    const plat::GlobalHandle block = dropped.GetGlobalData(RegisteredFormat(kObjectDescriptorFormatName));
    if (block == 0) return std::nullopt;
    // The bytes are copied out before the block is freed, so the descriptor is read from the copy.
    const std::vector<uint8_t> bytes = plat::GlobalBytes(block);
    static_cast<void>(plat::GlobalFree(block));  // ours since GetGlobalData
    const std::optional<ObjectDescriptor> descriptor = ReadObjectDescriptor(bytes);
    if (!descriptor) return std::nullopt;
    return plat::gfx::Point{descriptor->x, descriptor->y};
}

int32_t PasteDroppedData(CEditPublic& root, plat::IDataObject* data, bool moving) {
    if (data == nullptr) return transfer_code::kCannotPaste;
    std::vector<uint8_t> bytes;
    for (const char16_t* format : {kDocumentObjectFormatName, kBlockObjectFormatName, kFrameObjectFormatName}) {
        if (!ReadDataStorage(data, RegisteredFormat(format), bytes)) continue;
        // The recorded state matters only for a move, whose source is to be removed; a copy goes
        // on without looking at it. A refusal returns at once and does not fall through to the
        // text formats.
        if (const int32_t state = moving ? MoveState(bytes) : transfer_code::kOk; state != transfer_code::kOk) {
            return state;
        }
        return PasteTransferDocument(&root, bytes);
    }
    for (const uint32_t format : {plat::CF_UNICODETEXT, plat::CF_TEXT}) {
        std::u16string units;
        // A result of 1 pastes the text, 0 goes on to the next format, and anything else ends the
        // drop with that code. If Unicode text gives 0 and CF_TEXT gives 1, the latter is pasted.
        const int32_t read = ReadPastedTextFormat(data, format, false, &units);
        if (read == 1) return PastePlainText(&root, units);
        if (read != 0) return read;
    }
    return transfer_code::kCannotPaste;
}

int32_t DropBlocks(CEditPublic& root, plat::IDataObject* data, const CRangeUnit& box,
                   const std::function<bool()>& placeCaretAtDrop) {
    if (data == nullptr || box.GetRangeType() != CRangeUnit::kTypeRectangle) return transfer_code::kBadStructure;
    std::vector<uint8_t> bytes;
    if (!ReadDataStorage(data, RegisteredFormat(kBlockObjectFormatName), bytes)) return transfer_code::kCannotPaste;
    // Unlike PasteDroppedData, this applies the move check every time. It and the fit check come
    // before the clear, so a refusal by either leaves the box untouched.
    if (const int32_t state = MoveState(bytes); state != transfer_code::kOk) return state;
    if (const int32_t fits = CheckTransferDocumentAtCaret(&root, bytes); fits != transfer_code::kOk) return fits;
    // The clear is taken back when the block does not go in after all.
    CTransferOp bracket(&root);
    const int32_t bracketed = TransferCodeOf([&] {
        bracket.SetRollbackPoint();
        return transfer_code::kOk;
    });
    // Without a rollback point the clear could not be taken back, so nothing is changed in that
    // case.
    if (bracketed != transfer_code::kOk) return bracketed;
    int32_t status = CRangeClearOp(root).Run(box, CRangeClearOp::kClearBoxContents);
    // A box of blanks only has nothing to clear.
    if (status == transfer_code::kEmptyRange) status = transfer_code::kOk;
    if (status == transfer_code::kOk) {
        // The callback runs only after a successful clear, because the drop position has to be set
        // in the text as the clear left it. When it returns false the status becomes kCannotPaste,
        // and the clear is rolled back below.
        status = placeCaretAtDrop() ? PasteTransferDocument(&root, bytes) : transfer_code::kCannotPaste;
    }
    if (status == transfer_code::kOk) {
        bracket.DropRollbackPoint();
    } else {
        // The rollback's own result is dropped so that the caller gets the code of the step that
        // failed.
        static_cast<void>(bracket.RollBack());
    }
    return status;
}

}  // namespace vlk
