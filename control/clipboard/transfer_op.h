#pragma once
// The data-transfer operation, bound to the control's edit root object. It writes texts to a
// data interface: the body text (all of it, or the selected range) for the text and link-text
// formats, the footnote text (empty when the document has none) for the footnote-text format; the
// text as it shows (in-text items left out, as the clipboard's text takes it), as code page 932
// with CR LF line ends (a character without a code page 932 form becomes '?'), or
// as UTF-16 little-endian after its byte-order mark. It also copies a range of a text with its
// character records and the ruled-line objects anchored in it into a segment stream, and pastes
// such a stream into a text.
//
// The copy, cut and delete of a range (TransferRange) write the range into a transfer
// document (transfer_document.h) with its plain-text forms and remove it from the document in
// one undo step. They need an edit root object made for its control (CEditPublic::Create): with
// one that has no control they refuse with -7 (DeleteSpan with 0) and change nothing.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "control/fileio/format_transfer.h"

namespace vlk {

struct CBlockRange;
struct CBlockRow;
class CEditPublic;
class CEditRange;
class CKeisenManager;
class CRangeUnit;
class CTextAccessor;
class CTextStore;
struct CPasteProperty;
class CTransferCopier;
struct CTransferContent;
class CTransferDocument;
struct CTransferWalkNotes;

// A range of one text as a transfer takes it in: the units [start, end).
struct CTransferRange {
    int32_t type = 0;  // 0, 1 characters; 2-4, 6, 7 line units; 5 a rectangle (CRangeUnit)
    uint16_t textId = 0;
    int32_t start = 0;
    int32_t end = 0;
};

// A frame of a frame list and where its anchor stands: units [pos, pos + length) of its text.
struct CAnchoredFrame {
    int32_t frame = -1;
    uint16_t textId = 0;
    int32_t pos = -1;
    int32_t length = 0;
};

class CTransferOp {
public:
    explicit CTransferOp(CEditPublic* editRoot) : editRoot_(editRoot) {}

    // Writes to the request's data interface: 1; -3 when the data interface refuses a write, -7
    // when memory runs out, -32 without an edit root object or its text. A write of the selection
    // ends the caret's range onto the range list and writes the list's one range (of any text);
    // -90 when it holds none or several, or a rectangle, or when an item of the text cannot be
    // walked (as ShownText's codes). The link texts go as comma-separated values (transfer_operations_csv.h) in their 8-bit
    // form: code 16 by paragraphs, in records of the request's link item number of fields (below
    // 1: one), code 17 by blanks.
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

    // Requests of TransferRange.
    static constexpr int32_t kRequestCopy = 0;
    static constexpr int32_t kRequestCut = 1;
    static constexpr int32_t kRequestDelete = 2;

    // Copies, cuts or deletes one range that is no rectangle, in one undo step. Copy and cut
    // fill `content` (null: not wanted) with the transfer document and the text forms; cut and
    // delete remove the range, or in correction mode mark a character range deleted (fields of
    // kind 66) and leave it in place. The frames anchored in a copied range travel with it (not
    // those anchored in the footnote texts it carries); a cut takes them from the document, but
    // a frame that must stay keeps its anchor and is not copied. 1, or the code of the failure with the
    // document (and `content`) as before: -98 an empty range, -99 correction mode and no
    // character range, -91 an end inside a correction mark or a lone parameter item, -90, -94,
    // -95 structure the range cannot carry, -92 protected content in a range that is deleted,
    // -93 an item that correction mode cannot mark, -1 a section item that cannot be
    // transferred, -3 a stream of the transfer document, -7 memory or a text.
    [[nodiscard]] int32_t TransferRange(const CTransferRange& range, int32_t request, CTransferContent* content);
    // The same for several ranges as one transfer document: their texts one after another (a
    // line-unit range ends its own line), the footnotes each range references one by one, the
    // "PasteProperty" of the first range's type; the plain text puts a line end between them.
    // The ranges are removed from the last to the first. Also -98 for no range and -90 for
    // ranges that overlap.
    [[nodiscard]] int32_t TransferRanges(std::span<const CTransferRange> ranges, int32_t request,
                                         CTransferContent* content);
    // The range of a selected range unit (ranges to the text end and of the whole text reach
    // the text's last unit before its end mark).
    [[nodiscard]] static CTransferRange RangeOf(const CRangeUnit& unit);
    // The ranges of the edit root object's range list, in list order.
    [[nodiscard]] static std::vector<CTransferRange> RangesOf(const CEditRange& list);
    // The transfer document and text forms of a range for a rendering on demand (the clipboard's
    // delayed rendering, a drag): the document and the clipboard stay as they are, nothing is
    // journaled. "PasteProperty" tells whether the range could be deleted: 1, or the code of the
    // deletability check (-90, -92). 1, or a code as TransferRange's.
    [[nodiscard]] int32_t RenderRange(const CTransferRange& range, CTransferContent& content);
    // The plain text of a whole text, in-text items left out (their shown texts kept), line ends
    // as line feeds; empty when the text cannot be read.
    [[nodiscard]] std::u16string GetStoreText(uint16_t textId);
    // Deletes the units [start, end) of text `textId` with re-layout in one undo step, without
    // copy or caret handling: 1 with the units removed and whether a removed field asks for the
    // whole view to be drawn again (its update flag, or a footnote reference), or a code as
    // TransferRange's.
    [[nodiscard]] int32_t DeleteChars(uint16_t textId, int32_t start, int32_t end, int32_t& removed, bool& updateNeeded);

    // Deletes the n units from pos of a text (a paragraph's characters; no undo step of its own,
    // no re-layout): the units deleted, 0 when refused (n below 1, a range past the text, the
    // text refusing). marked: a removed field carried its update flag, so that the caller draws
    // the whole of what it changed.
    [[nodiscard]] static int32_t DeleteParaChars(CTextAccessor& text, int32_t pos, int32_t n, bool& marked);
    // Deletes the whole paragraphs first..last of text `textId` (their breaks with them, not the
    // text's end mark) with re-layout in one undo step: 1 with the units removed; 1 with none
    // when the first paragraph is not laid out yet (a last paragraph not laid out yet is taken
    // back to the last one that is); 0 when last is before first, the text or a paragraph cannot
    // be reached, or the deletion fails (the text then as before).
    [[nodiscard]] int32_t DeleteSpan(uint16_t textId, int32_t firstPara, int32_t lastPara, int32_t& removed);

    // ---- Frame lists (transfer_op_frames.cpp) ----
    // Copies, cuts or deletes frames (by frame index) with their anchors, in one undo step. Copy
    // and cut fill `content` (null: not wanted) with a transfer document of the frames: its
    // text their anchors in the order given, the frames' records, texts and paste hints, and a
    // frame list's "PasteProperty" (which frame types it holds); no plain text. Cut and delete
    // remove each frame's anchor from the body or the footnote text, and the frame with it. 1,
    // or with the document (and `content`) as before: -98 no frame, -99 correction mode, -90 a
    // frame the document does not hold, given twice, anchored in no body or footnote text or
    // that may not go with its anchor (cut and delete), -3, -7.
    [[nodiscard]] int32_t TransferFrames(std::span<const int32_t> frames, int32_t request, CTransferContent* content);

    // ---- Box ranges (transfer_op_block.cpp) ----
    // Copies or deletes the rows of a box range (block_rows.h); a box's cut is a copy and a clear
    // (range_dispatch_transfer.h). A copy fills `content` (null: not wanted) with the block's
    // transfer document: its text the rows one after another, each with the blanks that keep it
    // in its place, and "PasteProperty" of a rectangle telling every row's width (in half
    // columns: a half-width character counts 2, a full-width one 4) and text length; the plain
    // text holds a row a line. A delete removes the rows' characters from the last row to the
    // first in one undo step. 1, or with the document (and `content`) as before: -99 a delete in
    // correction mode, -98 a band without width or a delete of rows without characters, a row's
    // code as TransferRange's (-90, -91, -92, -94, -95), -3, -7; -90 for a cut request.
    [[nodiscard]] int32_t TransferBlock(const CBlockRange& range, int32_t request, CTransferContent* content);
    // The block's transfer document for a rendering on demand, journal and clipboard untouched;
    // "PasteProperty" tells whether it could be cut (1, or CheckBlockCut's code). 1 or a code as
    // TransferBlock's copy.
    [[nodiscard]] int32_t RenderBlock(const CBlockRange& range, CTransferContent& content);
    // Whether the block may be cut: 1, -99 in correction mode, else the first refusing row's code
    // (-91, -92, -94, -95) or -98, -7.
    [[nodiscard]] int32_t CheckBlockCut(const CBlockRange& range);

    // ---- A summary's sentences (transfer_op_summary.cpp) ----
    // The transfer document of body sentences (character ranges in text order, as a summary
    // selected them) and its text forms, journal and clipboard untouched: each sentence with its
    // paragraph formats but without its in-text items (fields by their shown texts); a sentence
    // of a lone unit 3 or 5 becomes a blank, one of a lone unit 6 nothing; a sentence that does
    // not end its paragraph is followed by a line end when the next one lies in another
    // paragraph. 1, -98 for no sentence, -90 for sentences that overlap, are out of order or
    // outside the body, else a code as TransferRange's (-90, -3, -7).
    [[nodiscard]] int32_t CopySummaryContents(std::span<const CTransferRange> sentences, CTransferContent& content);

    // Takes a range to clear in: 1, or the code that refuses it (as TransferRange's for a
    // range that is deleted: -98, -90, -91, -92, -94, -95, -7).
    [[nodiscard]] int32_t BeginClear(const CTransferRange& range);

    // The rollback bracket of an operation that changes the document in several steps within
    // its caller's undo step. SetRollbackPoint puts a rollback point (an inner boundary) into the
    // control's undo journal and throws CpErrorCode(-7) when the journal refuses it.
    // DropRollbackPoint takes the point out again once the operation has succeeded, so that its
    // records belong to the caller's step; RollBack replays the journal back to the point,
    // leaving the document as the operation found it: the replay's result, 0 when no point was
    // set. Either ends the bracket.
    void SetRollbackPoint();
    void DropRollbackPoint();
    int32_t RollBack();
    bool HasRollbackPoint() const { return rollbackSet_; }

private:
    // Units [start, end) of a text.
    struct TextSpan {
        CTextStore* store = nullptr;
        int32_t start = 0;
        int32_t end = 0;
    };
    // The spans that WriteToData writes, one after another: 1, -90 for a selection of no range,
    // with a rectangle or with ranges that overlap, -32 without the text.
    [[nodiscard]] int32_t WriteSpansOf(const TransferWriteRequest& request, std::vector<TextSpan>& spans);
    // The units [start, end) of a text as it shows, as the clipboard's text forms take it: in-text
    // items left out (fields by what they show), a table row's ruled lines as a line of
    // box-drawing units before its text, line ends as line feeds. Throws CpErrorCode for an item
    // that cannot be walked.
    static std::u16string ShownText(CTextStore& store, int32_t start, int32_t end);
    // The spans' texts so, each ended with a line end before the next (one that ends a line
    // already takes none).
    static std::u16string ShownText(std::span<const TextSpan> spans);
    // Throws CpErrorCode.
    CTextStore& TextOf(uint16_t textId) const;
    bool IsCorrectionMode() const;
    // The ranges taken in and checked, in the order given; -90 when two of them overlap.
    std::vector<CTransferRange> LoadRanges(std::span<const CTransferRange> requested, bool deletes) const;
    // editState: what "PasteProperty" says of the content's deletability (1, -90, -92).
    void WriteTransferDocument(std::span<const CTransferRange> ranges, bool deletes, bool correction,
                               int16_t editState, CTransferContent& content);
    // The transfer document of what copyMain puts into the transfer text (the copier writes there),
    // its "PasteProperty" as describe completes it (the source and edit state are filled in).
    using CopyMainText = std::function<void(CTransferCopier&, CTextStore&)>;
    using DescribeCopy = std::function<void(const CTransferWalkNotes&, CPasteProperty&)>;
    struct WriteOptions {
        bool deletes = false;
        bool correction = false;
        bool notesOneByOne = false;  // the footnotes of several ranges go one by one
        bool summary = false;        // the copier's summary mode
    };
    void WriteDocument(const CopyMainText& copyMain, const DescribeCopy& describe, WriteOptions options,
                       int16_t editState, CTransferContent& content);
    // Writes the tables every transfer document carries (styles, fonts), then "PasteProperty"
    // as content.property holds it, with the source and edit state filled in; commits and keeps
    // the document's image in content.
    void CompleteDocument(CTransferDocument& transfer, int16_t editState, CTransferContent& content) const;
    // The frames taken in: each the table's, listed once and anchored in the body or the
    // footnote text (one that is deleted also one the controller lets go).
    std::vector<CAnchoredFrame> LoadFrames(std::span<const int32_t> frames, bool deletes) const;
    void WriteFramesDocument(std::span<const CAnchoredFrame> frames, CTransferContent& content);
    // Removes the frames' anchors, each frame with its anchor, from the last anchor to the first.
    void RemoveFrames(std::span<const CAnchoredFrame> frames);
    void WriteBlockDocument(const CBlockRange& range, std::span<const CBlockRow> rows, int16_t editState,
                            CTransferContent& content);
    // The character spans of the block's rows, checked as TransferRange checks a deleted range
    // when deletes (else as a copied one); rows in areas of different width are refused (-97).
    std::vector<CTransferRange> LoadBlockSpans(const CBlockRange& range, std::span<const CBlockRow> rows,
                                               bool deletes) const;
    // CheckBlockCut's answer for rows already loaded.
    [[nodiscard]] int32_t BlockCutState(const CBlockRange& range, std::span<const CBlockRow> rows) const;
    // Removes the ranges (marks them deleted in correction mode). The frames anchored in them go
    // with them: after a copy only those it carries (`travelling`), others stay with their
    // anchors; null: every frame that may go.
    void RemoveRanges(std::span<const CTransferRange> ranges, const std::vector<uint32_t>* travelling, bool correction);
    // Replays the journal back to the step the operation opened.
    void UndoOpenStep();

    CEditPublic* editRoot_;
    bool rollbackSet_ = false;
};

}  // namespace vlk
