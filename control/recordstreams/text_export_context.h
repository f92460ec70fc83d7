#pragma once
// Walks the laid-out lines of one text and writes its stored text: paragraph headers, the
// characters with their attribute words, stored items for fields, ruled-line rows and frames
// as blank lines or table rows. One context serves one text; its result is final after Run.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "control/records/stored_text_writer.h"
#include "control/records/text_unit_cursors.h"
#include "control/recordstreams/export_field_head.h"
#include "control/recordstreams/stored_text_pass.h"

namespace vlk {

class CALayoutLine;
class CStoredParagraphReader;

class CTextExportContext {
public:
    CTextExportContext(StoredTextPass pass, int32_t formatCode, int32_t flagsCode);
    ~CTextExportContext();
    CTextExportContext(const CTextExportContext&) = delete;
    CTextExportContext& operator=(const CTextExportContext&) = delete;

    // -- contexts, lists and the export walk (document text to stored text)
    // Deletes the last count stored bytes and appends min(width, 256) bytes "=" (words 0).
    void FillWithEquals(int32_t count, int32_t width);
    // Fails the export with code: raises after recording it.
    [[noreturn]] void Raise(int32_t code);
    // Exports n units of document text from the reader position; the units consumed.
    int32_t ExportSpan(int32_t n);

    // -- ruled-line objects and rows of the export
    int32_t CollectRuledLineObjects();

    // -- stored item writers, field items and paragraph headers
    // The field item at the reader, limit units left in the enclosing span; the units
    // consumed. A kind without a stored form is skipped whole.
    int32_t ExportField(int32_t limit);
    // Exports the named ranges taken at the paragraph start (after its header), then returns
    // the reader to where it stood.
    void ExportDeferredItems();
    // One paragraph-level field item at the reader (flag bit 0x20000): named ranges are kept
    // for ExportDeferredItems, frame anchors exported, others skipped. The units consumed;
    // noMore is set, with nothing consumed, when no such item stands there.
    int32_t TakeParagraphItem(bool& noMore);
    // Skips the field at the reader with its parameters: its length.
    int32_t SkipItem();
    // Units of the slot (parameter item, text, end mark) at position, -1 the reader's; 0 when
    // no parameter item stands there.
    int32_t SlotLength(int32_t position);
    // The field item at the reader, which stays; raises -2 when none (or a damaged one) is there.
    ExportFieldHead ReadFieldHead();
    // The header writers: position -1 appends, any other inserts there. Each answers the
    // bytes written.
    uint32_t WriteItemHeader(uint8_t flagByte, uint16_t length, uint16_t width, uint16_t kind, uint32_t flags,
                             uint32_t word, int32_t position);
    // values: the u16 values at offsets 18-28 (26 the item number); the last is set to the
    // body length.
    uint32_t WriteExtendedPart(uint32_t extendedFlags, uint8_t byte16, uint8_t byte17, std::array<uint16_t, 6> values,
                               std::span<const uint8_t> body, int32_t position);
    uint32_t WriteResultHeader(uint16_t length, uint16_t width, uint16_t third, uint16_t fourth, uint16_t fifth,
                               int32_t position);
    // The stored attribute word of an item's looks record, after its text style (styleId, or
    // the record's own when 0xFFFF) filled what it leaves unset.
    uint32_t PrepareItemRecord(CTextAttrRecord& record, uint16_t styleId);
    // Writes the entry {code, size, data} into the paragraph header at headerPosition, keeping
    // the entries sorted by code and replacing one of the same code (words: one per entry
    // byte, or empty for 0). A header is made when none is there, unless replaceOnly. 1 when
    // written, 0 when not.
    int32_t PutHeaderEntry(int32_t headerPosition, std::span<const uint8_t> entry, std::span<const uint32_t> words,
                           bool replaceOnly);
    // Consumes the in-text items at a paragraph start at the reader: paragraph-level field
    // items and the attribute block, whose position is noted for the header. The units consumed.
    int32_t TakeParagraphItems();
    // Writes the stored header of the paragraph whose first laid-out line is line, at the
    // writer position: a table row's always, another paragraph's at the text start or after a
    // break code.
    void BeginParagraph(const CALayoutLine& line);
    // The header entries of the attribute block at blockPosition (-1 none) and the collected
    // paragraph values, into the header at the noted header position.
    void WriteParagraphHeader(int32_t blockPosition, const CALayoutLine& line);
    // The entries of the block's keys.
    void ExportAttributeKeys(int32_t blockPosition, const CALayoutLine& line);
    // Results and values cut to fit their stored form (a hyperlink wider than 31 columns, a
    // link string longer than 100 bytes): the save goes on and reports this count.
    int32_t CutItemCount() const { return cutItems_; }

private:
    StoredTextPass pass_;
    int32_t formatCode_ = 0;
    int32_t flagsCode_ = 0;

    // -- contexts, lists and the export walk
    CStoredTextWriter writer_;
    CTextUnitReader reader_;

    // -- ruled-line objects and rows of the export

    // -- stored item writers, field items and paragraph headers
    // What an item handler inserts in front of its exported result.
    struct ItemPlan {
        uint8_t flagByte = 0;
        uint16_t kind = 0;
        uint32_t flags = 0;
        uint32_t word = 0;
        uint16_t width = 0;
        bool extended = false;
        uint32_t extendedFlags = 0;
        uint16_t itemNumber = 0xFFFF;
        std::vector<uint8_t> body;
        bool result = true;
        std::array<uint16_t, 3> resultValues{0, 1024, 1024};
    };
    // The store the reader walks; raises -2 without one.
    CTextStore& ReaderStore();
    // The item width of a field: its value / 10 (bit 0x10 of its flags: / half the pitch).
    uint16_t ItemWidth(const ExportFieldHead& head) const;
    // At the reader on a parameter item: exports the slot's text and moves past its end mark;
    // value receives the parameter's value. The slot's length, 0 when none stands there.
    int32_t ExportSlot(uint16_t& value);
    // Skips the slot at the reader; its length.
    int32_t SkipSlot();
    // Inserts the headers of plan at start in front of the result written since start.
    void InsertItem(uint32_t start, ItemPlan plan);
    // The word bits 0x10 and 0x40 that every result byte from start carries.
    uint32_t SharedResultBits(uint32_t start);
    int32_t ExportLinkField(const ExportFieldHead& head);
    int32_t ExportHyperLinkField(const ExportFieldHead& head);
    int32_t ExportValueField(const ExportFieldHead& head);
    int32_t ExportCharacterField(const ExportFieldHead& head);
    int32_t ExportTextOnly(const ExportFieldHead& head);
    int32_t ExportNamedRange(const ExportFieldHead& head);
    // The link string of a hyperlink's body: type 10 from the link-code library, others from
    // its data; nullopt when a type-10 code cannot be resolved.
    std::vector<uint8_t> HyperLinkBody(const ExportFieldHead& head, bool& resolved);

    // The pitch values of code 13 collected from keys 1 and 2.
    struct CollectedPitch {
        bool collected = false;
        uint8_t charactersPerLine = 0;
        uint16_t pitchWord = 0;
    };
    void PutEntry(uint8_t code, std::span<const uint8_t> data);
    void CollectPitch(int32_t linePitch, CollectedPitch& pitch);
    void CollectPitchByte(std::span<const char16_t> values, CollectedPitch& pitch);
    void PutKey32Entry(std::span<const char16_t> values, const CALayoutLine& line);
    void PutIndentEntries(std::span<const char16_t> values, const CALayoutLine& line);

    std::vector<int32_t> deferredRanges_;
    int32_t cutItems_ = 0;
    int32_t headerPosition_ = -1;
    int32_t blockPosition_ = -1;
    friend struct ExportItemsProbe;  // the tests' access to the writer and reader
};

}  // namespace vlk
