// Fields linked to the document's tables or to outside texts: footnote marks and numbers,
// page-reference targets, hyperlinks, notes and decorated runs.
#include <algorithm>
#include <string>
#include <vector>

#include "control/links/footnote_manager.h"
#include "control/links/note_table.h"
#include "control/records/link_code_client.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/records/stored_field_values.h"
#include "control/records/stored_item_headers.h"
#include "control/records/stored_text_measure.h"
#include "control/recordstreams/export_field_kinds.h"
#include "control/recordstreams/text_export_context.h"
#include "control/textstore/text_document.h"
#include "platform/base/exceptions.h"
#include "platform/modules/link_code_library.h"
#include "platform/text/code_page_932.h"

namespace vlk {

namespace {

// The widest displayed text a hyperlink item keeps, in columns: 31 columns stay whole, 32 are cut
// by CutResult and counted as a loss.
constexpr int32_t kHyperLinkColumns = 31;
// Two type bytes followed by the link text. A string of kLinkStringBytes fills the rest exactly (2
// + 102 = 104), while text made from a link code stops at 100 and leaves at least two zero bytes.
// Raising either limit without this size would make the copy in HyperLinkBody run past the body.
constexpr size_t kHyperLinkBodySize = 104;
constexpr size_t kLinkCodeTextBytes = 100;
constexpr size_t kLinkStringBytes = 102;
constexpr uint16_t kLinkCodeType = 10;

}  // namespace

// Writes the result text first and then inserts the item at the position where that text began. A
// page-reference target has no text, so it leaves early and needs no document. Both paths finish
// with the reader at the end of the field and return the field's code length.
int32_t CTextExportContext::ExportLinkField(const ExportFieldHead& head) {
    RefuseNesting(head.kind == field_kind::kPageReferenceTarget ? engine_result::kWriteFailed
                                                                 : engine_result::kListFieldNotKept);
    const int32_t fieldStart = reader_.Tell();
    const auto link = static_cast<int16_t>(head.FirstData());
    const uint32_t start = writer_.Tell();
    ItemPlan plan;
    plan.kind = head.kind;
    plan.extended = true;
    if (head.kind == field_kind::kPageReferenceTarget) {
        // A page-reference target has no result and needs no footnotes.
        plan.word = HeadWord(head);
        plan.flagByte = 1;
        plan.flags = 0x4020;
        plan.extendedFlags = 0x1902;
        plan.itemNumber = static_cast<uint16_t>(link);
        plan.result = false;
        reader_.Seek(fieldStart + head.codeLength);
        InsertItem(start, std::move(plan));
        return head.codeLength;
    }
    CFootnoteManager* footnotes = pass_.document != nullptr ? pass_.document->GetFootnoteSettings(1) : nullptr;
    // Without a document or its footnote settings neither the style nor the number offset can be
    // found, so the save stops instead of writing an item with a guessed number.
    if (footnotes == nullptr) throw plat::CArchiveException();
    FootnoteLink probe;
    // Stored numbers leave 0 for a footnote number without a link, so they shift by one when link
    // 0 is in use. With link 0 readable, link 3 is stored as 4; otherwise it stays 3.
    const int32_t offset = footnotes->ReadLink(0, probe) == 1 ? 1 : 0;
    CTextAttrRecord record = head.record;
    plan.word = PrepareItemRecord(record, footnotes->GetStyleId(head.kind));
    reader_.Skip(head.itemLength);
    // A footnote number with a negative link gets the fixed text NOTE and item number 0. Its own
    // slot is not read, so the reader still stands at the slot's start after this branch.
    if (head.kind == field_kind::kFootnoteNumber && link < 0) {
        static constexpr uint8_t kNote[] = {'N', 'O', 'T', 'E'};
        writer_.PutBytesZeroWords(kNote);
        plan.itemNumber = 0;
    } else {
        uint16_t value = 0;
        ExportSlot(value);
        plan.itemNumber = static_cast<uint16_t>(link + offset);
    }
    // An absolute seek brings both branches to the same place, whether the slot was exported or
    // passed over.
    reader_.Seek(fieldStart + head.codeLength);
    plan.flagByte = 5;
    plan.flags = 0x4020 | (head.kind == field_kind::kFootnoteMark ? 4u : 7u);
    plan.extendedFlags = head.kind == field_kind::kFootnoteMark ? 0x1D02 : 0x1902;
    plan.resultValues = {0, 66, 66};
    // The width covers the text from start to the writer's present end, so it has to be measured
    // after the result is written and before InsertItem puts the item in at start.
    plan.width = static_cast<uint16_t>(MeasureStoredText(writer_, start, writer_.Tell() - start, nullptr, nullptr));
    plan.word |= SharedResultBits(start);
    InsertItem(start, std::move(plan));
    return head.codeLength;
}

// Builds the stored body, the type and then the link text, without writing to the stream. When a
// link code has no text, resolved becomes false and the body is empty; the caller must test
// resolved before using it.
std::vector<uint8_t> CTextExportContext::HyperLinkBody(const ExportFieldHead& head, bool& resolved) {
    // The type is a 32-bit value with its low unit first, but the body has two bytes for it, so a
    // nonzero second unit raises an error. Data {10, 0, ...} gives type 10, the link code case.
    // Fewer than two units give type 0 and an empty link text.
    const uint32_t type = head.data.size() >= 2 ? head.data[0] | (uint32_t{head.data[1]} << 16) : 0u;
    if (type > 0xFFFF) Raise(engine_result::kWriteFailed);
    const std::u16string_view linkData = head.data.size() > 2
                                             ? std::u16string_view(head.data.data() + 2, head.data.size() - 2)
                                             : std::u16string_view();
    std::vector<uint8_t> body(kHyperLinkBodySize, 0);
    body[0] = static_cast<uint8_t>(type);
    body[1] = static_cast<uint8_t>(type >> 8);
    std::string text;
    bool cut = false;
    if (type == kLinkCodeType) {
        const std::string code = ExportEightBitText(linkData, plat::kLinkCodeLength, cut);
        const std::optional<std::string> linked = CallLinkCodeEntry(plat::kLinkCodeToTextEntry, code);
        resolved = linked.has_value();
        // Returns before the cut is counted, because the caller counts the whole link as lost;
        // this keeps it to one loss per field.
        if (!resolved) return {};
        // The entry's text comes back in code page 932 and goes through UTF-16 so that the same
        // export routine can limit it to 100 bytes. If the conversion yields nothing, the link
        // still counts as resolved and is stored with its type and no text.
        const std::optional<std::u16string> units = plat::Cp932ToUtf16(*linked, plat::Cp932Invalid::kReplace);
        text = units ? ExportEightBitText(*units, kLinkCodeTextBytes, cut) : std::string();
    } else {
        resolved = true;
        text = ExportEightBitText(linkData, kLinkStringBytes, cut);
    }
    if (cut) ++cutItems_;
    std::copy(text.begin(), text.end(), body.begin() + 2);
    return body;
}

int32_t CTextExportContext::ExportHyperLinkField(const ExportFieldHead& head) {
    RefuseNesting(engine_result::kWriteFailed);
    bool resolved = false;
    // The body comes before any output of the field, so a type that cannot be stored raises the
    // error while none of the field's text has been written.
    std::vector<uint8_t> body = HyperLinkBody(head, resolved);
    const uint32_t start = writer_.Tell();
    CTextAttrRecord record = head.record;
    const uint32_t word = PrepareItemRecord(record, 0xFFFF);
    ExportFirstSlot(head);
    if (!resolved) {
        // The link cannot be written: its displayed text stays, and the save reports the loss.
        ++cutItems_;
        return head.codeLength;
    }
    const uint32_t written = writer_.Tell() - start;
    // The cut is made before the plan is filled, since the width below is measured again over what
    // remains.
    if (MeasureStoredText(writer_, start, written, nullptr, nullptr) > kHyperLinkColumns) {
        CutResult(start, kHyperLinkColumns);
        ++cutItems_;
    }
    ItemPlan plan;
    plan.flagByte = 7;
    plan.kind = field_kind::kHyperLink;
    plan.flags = 0x422D;
    plan.word = word | SharedResultBits(start);
    plan.extended = true;
    plan.body = std::move(body);
    plan.resultValues = {0, 69, 69};
    plan.width = static_cast<uint16_t>(MeasureStoredText(writer_, start, writer_.Tell() - start, nullptr, nullptr));
    InsertItem(start, std::move(plan));
    return head.codeLength;
}

// Refuses nesting and table cells, and passes over a field whose note is not in the table. The
// stored item number is the note's index plus one, so index 0 becomes 1.
int32_t CTextExportContext::ExportNoteField(const ExportFieldHead& head) {
    static constexpr int32_t kLeastSlot = 13;
    static constexpr size_t kNameBytes = 64;
    static constexpr size_t kNoteBodySize = 73;
    RefuseNesting(engine_result::kNestedNoteField);
    if (inTable_ != 0) Raise(engine_result::kNestedNoteField);
    const int32_t fieldStart = reader_.Tell();
    CNoteTable* notes = pass_.document != nullptr ? pass_.document->GetNoteTable(0) : nullptr;
    const int32_t index = head.FirstData();
    const Note* note = notes != nullptr ? notes->Find(index) : nullptr;
    if (note == nullptr) return SkipItem();
    if (SlotLength(fieldStart + head.itemLength) < kLeastSlot) throw plat::CArchiveException();
    // An open marked run is closed with the length written so far. This must precede the reading
    // of start, so that start is where the note's own text begins.
    if ((conversionFlags_ & kMarkedRunOpen) != 0) CloseMarkedRun(writer_.Tell() - static_cast<uint32_t>(runStart_));
    const uint32_t start = writer_.Tell();
    ItemPlan plan;
    plan.word = HeadWord(head);
    ExportFirstSlot(head);
    bool cut = false;
    const std::string name = ExportEightBitText(note->annotator, kNameBytes, cut);
    if (cut) ++cutItems_;
    plan.body.assign(kNoteBodySize, 0);
    std::copy(name.begin(), name.end(), plan.body.begin());
    // Body layout: name in bytes 0 to 63, byte 64 left zero so that a full name still ends, width
    // in 65 to 68 and height in 69 to 72, low byte first. A width of 300 (0x12C) gives 0x2C, 0x01,
    // 0, 0.
    for (size_t i = 0; i < 4; ++i) {
        plan.body[65 + i] = static_cast<uint8_t>(note->windowWidth >> (8 * i));
        plan.body[69 + i] = static_cast<uint8_t>(note->windowHeight >> (8 * i));
    }
    plan.flagByte = 7;
    plan.kind = 27;
    plan.flags = 0xC;
    plan.word |= SharedResultBits(start);
    plan.extended = true;
    plan.extendedFlags = 0x80002;
    plan.itemNumber = static_cast<uint16_t>(index + 1);
    plan.resultValues = {0, 69, 69};
    plan.width = static_cast<uint16_t>(MeasureStoredText(writer_, start, writer_.Tell() - start, nullptr, nullptr));
    InsertItem(start, std::move(plan));
    return head.codeLength;
}

// Unlike the other fields, the item is written before its text, and the text is then exported
// while the decoration members and kDecoratedRunOpen are set. They must be reset afterwards, or
// later characters would be treated as part of this run.
int32_t CTextExportContext::ExportDecoratedField(const ExportFieldHead& head) {
    static constexpr size_t kNameUnits = 64, kNameAt = 5, kKeptAt = 69, kKeptBytes = 9, kDataUnits = 74;
    static constexpr uint32_t kDecoratedWord = 0x6000;  // in a run, with a decoration of its own
    RefuseNesting(engine_result::kNestedRunField);
    if (inTable_ != 0) Raise(engine_result::kNestedRunField);
    if ((conversionFlags_ & kMarkedRunOpen) != 0) CloseMarkedRun(writer_.Tell() - static_cast<uint32_t>(runStart_));
    const int32_t fieldStart = reader_.Tell();
    uint16_t value = 0;
    if (areaKind_ == kAreaFrame) {
        // Layout-box texts keep only the run's text.
        reader_.Skip(head.itemLength);
        ExportSlot(value);
        reader_.Seek(fieldStart + head.codeLength);
        return head.codeLength;
    }
    // Five units of colours and style, 64 of name and five that hold the nine kept bytes make 74;
    // the last unit gives only its low byte. The frame path above returns earlier because it reads
    // none of them.
    if (head.data.size() < kDataUnits) Raise(engine_result::kBadData);
    const bool border = head.kind == field_kind::kDecoratedBorder;
    const uint32_t firstColour = head.data[0] | (uint32_t{head.data[1]} << 16);
    const uint32_t secondColour = head.data[3] | (uint32_t{head.data[4]} << 16);
    const uint32_t style = head.data[2];
    // The colour indexes go to bits 16 and 19. A border only records at bit 22 that it has a
    // style; a run keeps the low four style bits at bit 24. For a run with indexes 2 and 5 and
    // style 3 this gives 0x20000 | 0x280000 | 0x3000000 = 0x32A0000.
    const uint32_t colourWord = (StoredColorIndexOf(firstColour) << 16) | (StoredColorIndexOf(secondColour) << 19) |
                                (border ? (style != 0 ? 0x400000u : 0u) : (style & 15u) << 24);
    // The bits that the decoration owns. A run leaves bits 22 and 23 out, so those keep the values
    // from PrepareItemRecord; a border takes them too.
    decorationWord_ = border ? 0x0FFF0000u : 0x0F3F0000u;
    decorationMask_ = decorationWord_;
    CTextAttrRecord record = head.record;
    // The owned bits are cleared before the colours are set, otherwise the character's earlier
    // bits would mix into the indexes.
    const uint32_t word = ((PrepareItemRecord(record, 0xFFFF) | kDecoratedWord) & ~decorationWord_) | colourWord;
    std::vector<uint8_t> body(kNameUnits + kKeptBytes, 0);
    bool cut = false;
    const std::string name = ExportEightBitText(std::u16string_view(head.data.data() + kNameAt, kNameUnits), kNameUnits, cut);
    if (cut) ++cutItems_;
    std::copy(name.begin(), name.end(), body.begin());
    for (size_t i = 0; i < kKeptBytes; ++i) {
        const char16_t unit = head.data[kKeptAt + i / 2];
        body[kNameUnits + i] = static_cast<uint8_t>(i % 2 == 0 ? unit : unit >> 8);
    }
    const auto length = static_cast<uint16_t>(kStoredItemHeaderExSize + body.size());
    WriteItemHeader(3, length, 0, static_cast<uint16_t>(head.kind - field_kind::kDecoratedRun + 25), 0x40021, word, -1);
    WriteExtendedPart(0x40000, 0, 0, {0, 0, 0, 0, 0xFFFF, 0}, body, -1);
    conversionFlags_ |= kDecoratedRunOpen;
    reader_.Skip(head.itemLength);
    ExportSlot(value);
    reader_.Seek(fieldStart + head.codeLength);
    conversionFlags_ &= ~kDecoratedRunOpen;
    decorationWord_ = 0;
    decorationMask_ = 0;
    return head.codeLength;
}

}  // namespace vlk
