#pragma once
// The clipboard commands of IEdit as the transfer layer carries them out for the document, and
// the executability checks of pastes and new frames.

#include "control/editing/edit_clipboard_commands.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "control/frameobjects/frame_controller.h"

namespace vlk {

// The clipboard's data of a format as a storage, as the bytes of its compound-file image; false
// when it is not there as a storage.
[[nodiscard]] bool ReadClipboardStorage(uint32_t format, std::vector<uint8_t>& bytes);
// The same for the data a data object offers.
[[nodiscard]] bool ReadDataStorage(plat::IDataObject* data, uint32_t format, std::vector<uint8_t>& bytes);
// Whether the clipboard holds the format in one of the medium kinds.
[[nodiscard]] bool IsOnClipboard(uint32_t format, uint32_t kinds);
// Whether a paste would take what the clipboard holds now, for a document in that state: the
// format the negotiation prefers is the system's document object, RTF or text, or another
// program's object.
[[nodiscard]] bool CanPasteClipboard(uint32_t documentStateFlags);

// The block on the clipboard (its block object, else the earlier one): its width (the widest
// row, in half columns) and its number of rows, without pasting it. False, the outs unchanged,
// when the clipboard holds no block or its property record does not read.
[[nodiscard]] bool GetBlockSize(int32_t& width, int32_t& height);

class CClipboardCommands final : public IEditClipboardCommands {
public:
    // frameController: the document's frame controller (null, or none given: it has none).
    explicit CClipboardCommands(std::function<CFrameController*()> frameController = {})
        : frameController_(std::move(frameController)) {}

    int32_t ClipDataCheck() override;
    int32_t Paste(CEditPublic& edit) override;
    int32_t PasteText(CEditPublic& edit, int32_t formatNo) override;
    int32_t PasteSpecial(CEditPublic& edit, uint16_t formatId, const CPastedObjectForm& form) override;
    int32_t PasteFrame(CEditPublic& edit) override;
    int32_t PasteObject(CEditPublic& edit) override;
    int32_t InsertAlbumLeaf(CEditPublic& edit, plat::IDataObject* data) override;
    int32_t InsertSummaryContents(CEditPublic& edit, plat::IStorage* storage) override;
    // summary_copy.cpp.
    int32_t CopySummaryContents(CEditPublic& edit, plat::ComPtr<plat::IStorage>& storage) override;
    int32_t ReplacePaste(CEditPublic& edit) override;
    int32_t OverlayChange(CEditPublic& edit, int32_t modeID) override;
    // The paste checks (501-505) and whether a new frame of the frame setup's anchor type may be
    // anchored at the caret (500, 506).
    bool CheckExecutable(CEditPublic& edit, const CTextPos& position, int32_t command, int32_t& answer) override;

private:
    // The document's frame controller; null without one.
    CFrameController* FrameController() const;
    // Another program's object on the clipboard embedded in a new frame at the caret: 1, -147 for
    // one of the system's own documents, -130 when no item is made or placed.
    int32_t PasteClipboardObject();
    // 0 when a new frame of the frame setup's anchor type may be anchored at the caret and the
    // caret line has room for it, else the refusal code (that of no caret without a controller).
    static int32_t NewFrameRefusal(CEditPublic& edit, const CFrameController* controller);

    std::function<CFrameController*()> frameController_;
};

}  // namespace vlk
