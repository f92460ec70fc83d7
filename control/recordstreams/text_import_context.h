#pragma once
// Drives the import of one stored text into its text store: paragraphs, character runs,
// ruled-line rows and stored items become the engine's units, field items and attribute
// records. One context serves the whole import of a document; ImportText runs once a text.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "control/records/stored_item_headers.h"
#include "control/records/stored_text_reader.h"
#include "control/records/text_unit_cursors.h"
#include "control/recordstreams/stored_text_pass.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {

class CStoredParagraphReader;
class CTextStore;
struct StoredTextBuffers;

class CTextImportContext {
public:
    explicit CTextImportContext(StoredTextPass pass);
    ~CTextImportContext();
    CTextImportContext(const CTextImportContext&) = delete;
    CTextImportContext& operator=(const CTextImportContext&) = delete;

    // -- contexts: lifecycle, the text loop, frame anchors

    // -- paragraphs, runs, rows and paragraph headers
    // One paragraph of n stored bytes; the bytes consumed.
    uint32_t ConvertParagraph(uint32_t n);
    // Closes an open table: a code-32 item of kind 1 with value 0, then unit 10.
    void EndTable();
    // Converts n stored bytes at the reader (characters and items); the bytes consumed.
    uint32_t ConvertRun(uint32_t n);
    // Writes the held-back spaces; their count becomes 0.
    void WritePendingSpaces();
    // The attribute word of a stored character (its bytes) into the record.
    void ApplyWord(std::span<const uint8_t> bytes, uint32_t word, CTextAttrRecord& record);

    // -- ruled-line objects and layout-box anchors
    // Notes the anchors of the current text below stored position p at document position u.
    void CollectAnchors(uint32_t p, int32_t u);
    void CollectRemainingAnchors();
    void RegisterAnchors();
    void RestoreRuledLineObjects();

    // -- stored items to field items; numerals, dates and times
    // The looks a parameter item's first four units carry (0 and 0xFFFF: unset): the character
    // size, the width and height ratios (low and high byte) and one font per unit.
    struct ParamLooks {
        uint16_t size = 0;
        uint16_t ratios = 0;
        std::array<uint16_t, 4> fonts{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    };

    // With the reader on a 0x1E byte: converts one stored item; the stored bytes consumed. A
    // damaged item (a length its window or the text cannot hold, nesting deeper than
    // kMaxItemNesting) raises plat::CArchiveException.
    uint32_t ConvertItem();
    // A field item of kind, value, flags and data; start is the item's stored position (the
    // anchors before start + the item's length go to the writer position; negative raises).
    // Held spaces are written first, their count into written when given. attributes: the
    // record of the head and tail units (null: the blank record).
    void WriteFieldHeader(uint16_t kind, uint32_t flags, uint16_t value, std::span<const char16_t> data,
                          int64_t start, const CTextAttrRecord* attributes, int32_t* written);
    // A parameter item of key and value with blank records.
    void WriteParam(uint16_t key, uint16_t value);
    // The same, its first four units with the looks.
    void WriteParamWithAttrs(uint16_t key, uint16_t value, const ParamLooks& looks);
    // An end mark; first closes a page-index key that is open inside another item.
    void WriteEndMark();
    // The record of an item's head: the blank record with the attribute word at the reader's
    // 0x1E byte applied and, inside a marked run when withRunStates, the run's two switches on.
    void MakeItemAttributes(CTextAttrRecord& record, bool withRunStates = true);
    static constexpr int32_t kMaxItemNesting = 64;
    // Binds the stored-text reader to a stored text at its start and the unit writer to a text
    // store at position (negative: before its end mark); false when either cannot be bound.
    bool AttachItemText(const StoredTextBuffers& text, CTextStore* store, int32_t position);
    // Flushes the unit writer and lets the stored text and the store go.
    void DetachItemText();

    // -- link-table, page-index, document-information, hyperlink and decoration items
    // Each with the reader on the item's 0x1E byte; the stored bytes consumed.
    uint32_t ConvertLinkItem();
    uint32_t ConvertPageRefTarget();
    uint32_t ConvertNamedRangeItem();
    uint32_t ConvertNoteItem();
    uint32_t ConvertPageIndexItem();
    uint32_t ConvertDecoratedRun();
    uint32_t ConvertDocInfoItem();
    uint32_t ConvertHyperLinkItem();
    // Closes an open page-index or decorated run that does not go on (force: close it).
    void FlushPageIndex(int32_t force);

private:
    StoredTextPass pass_;

    // -- contexts: lifecycle, the text loop, frame anchors
    CStoredArrayReader reader_;
    CTextUnitWriter writer_;
    uint32_t conversionFlags_ = 0;  // import_flag bits
    int32_t itemDepth_ = 0;

    // -- paragraphs, runs, rows and paragraph headers
    uint32_t pendingSpaces_ = 0;

    // -- ruled-line objects and layout-box anchors

    // -- stored items to field items; numerals, dates and times
    // An item as the dispatcher found it: its stored position and header.
    struct ItemAt {
        uint32_t start = 0;
        StoredItemHeader header;
        uint32_t End() const { return start + header.length; }
    };
    // The numbered pair that begins the data of numbered items: {1, number} or {0, -1}.
    struct NumberedPair {
        bool numbered = false;
        uint16_t number = 0xFFFF;
    };

    // The checked readers of an item's pieces at the reader; each raises
    // plat::CArchiveException for a piece that its item (or the open window) does not hold.
    ItemAt PeekItem();
    StoredItemHeaderEx ReadExtendedHeader(const ItemAt& item);
    void SkipExtendedBody(const ItemAt& item, const StoredItemHeaderEx& header);
    StoredResultHeader PeekResultHeader(const ItemAt& item);
    StoredResultHeader ReadResultHeader(const ItemAt& item);
    std::vector<uint8_t> PeekWithin(const ItemAt& item, uint32_t n);
    std::vector<uint8_t> ReadWithin(const ItemAt& item, uint32_t n);
    void SkipWithin(const ItemAt& item, uint32_t n);
    // Converts the n stored bytes of a result text at the reader; a conversion that does not
    // end with them raises.
    void ConvertResultText(uint32_t n);
    // The end of what the item being converted may cover: its result's end, else the text's.
    uint32_t WindowEnd() const;
    // Writes the held-back spaces when the conversion holds spaces back.
    void WriteHeldSpaces();
    // The numbered pair of an item: {1, number} when its extended flags ask (or always).
    NumberedPair NumberOfItem(const StoredItemHeaderEx& header, bool always);

    uint32_t ConvertItemOfKind(const ItemAt& item);
    uint32_t ConvertTwinResultItem(const ItemAt& item);
    uint32_t ConvertFixedWidthItem(const ItemAt& item);
    uint32_t ConvertKind7Item(const ItemAt& item);
    uint32_t ConvertMarkedRun(const ItemAt& item);
    uint32_t ConvertTabItem(const ItemAt& item);
    uint32_t ConvertCharacterField(const ItemAt& item, bool frameItem);
    uint32_t ConvertFrameItem(const ItemAt& item);
    uint32_t ConvertKind28Item(const ItemAt& item);
    uint32_t ConvertFillItem(const ItemAt& item);
    uint32_t ConvertNumeralItem(const ItemAt& item);
    // Date items (stored kind 20) and time items (21).
    uint32_t ConvertClockItem(const ItemAt& item, bool time);
    // Writes the units of a text with blank records.
    void WriteTextUnits(std::u16string_view text);
    // The looks of the first character of the n-byte result text at the reader: converted,
    // taken into record and deleted again; the reader stays.
    void TakeFirstCharacterLooks(CTextAttrRecord& record, uint32_t n);

    int32_t itemNesting_ = 0;       // items open around the conversion, every kind counted
    uint32_t runEnd_ = 0;           // stored position of the last byte of the open marked run
    uint16_t itemSerial_ = 0;       // the last number given to a numbered item
    uint32_t windowEnd_ = UINT32_MAX;  // end of the result being converted

    // -- link-table, page-index, document-information, hyperlink and decoration items
    bool pageIndexNested_ = false;  // the open page-index item lies inside another item
};

}  // namespace vlk
