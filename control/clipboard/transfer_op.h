#pragma once
// A data-transfer operation bound to the control's edit root object. So far it writes texts to
// a data interface: the body text (all of it, or the selected range) for the text and link-text
// formats, the footnote text (empty when the document has none) for the footnote-text format; as
// code page 932 with CR LF line ends (a character without a code page 932 form becomes '?'), or
// as UTF-16 little-endian after its byte-order mark. It also copies a range of a text with its
// character records and the ruled-line objects anchored in it into a segment stream, and pastes
// such a stream into a text.

#include <cstdint>

#include "control/fileio/format_transfer.h"

namespace vlk {

class CEditPublic;
class CKeisenManager;

class CTransferOp {
public:
    explicit CTransferOp(CEditPublic* editRoot) : editRoot_(editRoot) {}

    // Writes to the request's data interface: 1; -3 when the data interface refuses a write, -7
    // when memory runs out, -32 without an edit root object or its text.
    [[nodiscard]] int32_t WriteToData(const TransferWriteRequest& request);

    // Segments of the stream that CopyText writes: the copied text and its position entries.
    static constexpr uint32_t kCopiedTextSegment = 0;
    static constexpr uint32_t kCopiedPositionSegment = 1;

    // Copies the units [start, end) of text `textId` with their records, and the ruled-line
    // objects of `objects` (null: none) that lie in them, into `data` as a segment stream. 1;
    // -34 for a range outside the text, -7 when memory runs out, -3 when the stream refuses a
    // write, -32 without the text.
    [[nodiscard]] int32_t CopyText(CKeisenManager* objects, uint16_t textId, int32_t start, int32_t end, plat::IStream* data);
    // Inserts the text of such a stream at `position` of text `textId` and files its ruled-line
    // objects there. 1; -2 for data that cannot be read (nothing is inserted), -34 for a position
    // outside the text, -7 when memory runs out or the text refuses the insertion, -32 without
    // the text.
    [[nodiscard]] int32_t PasteText(CKeisenManager* objects, uint16_t textId, int32_t position, plat::IStream* data);

private:
    CEditPublic* editRoot_;
};

}  // namespace vlk
