#pragma once
// What one text conversion of a record pass (the stored-text import or export of a body,
// footnote or frame text) reaches: the serializer with its tables, and the document model's
// pieces. The document model fills it for a pass; every pointer may be null where a pass has
// no such table, and the conversions check before use.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vlk {

class CALayoutManager;
class CDocFrameTable;
class CDocumentSettings;
class CFrameObjectTables;
class CKeisenManager;
class CLayoutBoxAnchors;
class CLinkRecords;
class CLayoutStyleSheet;
class CPrinterFontStyles;
class CRecordSerializer;
class CStoredFontMap;
class CStoredTexts;
class CStyleTables;
class ITextDocument;
struct FrameLineWidths;
struct FrameTableEntry;
struct StoredFrameItem;
class CRuledLineRecords;

// A figure anchored in an exported text: its frame number, stored anchor position, paragraph,
// layout placement and height in anchor units (height x 5 / 2).
struct StoredFigureAnchor {
    int32_t areaKind = 0;
    int32_t areaIndex = -1;
    int32_t frameNumber = 0;
    int32_t position = 0;
    int32_t paragraph = 0;
    int32_t placement = 0;
    int32_t height = 0;
};

// A layout box of the document: its index, the text its chain flows through, the document
// position of its text's start there and its name (stored form).
struct StoredLayoutBox {
    int32_t box = 0;
    uint16_t textId = 0;
    int32_t start = 0;
    std::string name;
};

struct StoredTextPass {
    CRecordSerializer* serializer = nullptr;
    CStoredTexts* texts = nullptr;
    CDocumentSettings* settings = nullptr;
    CStoredFontMap* fonts = nullptr;
    CFrameObjectTables* frameObjects = nullptr;
    ITextDocument* document = nullptr;
    CDocFrameTable* frames = nullptr;
    CALayoutManager* layout = nullptr;
    CKeisenManager* keisen = nullptr;

    // -- contexts, lists and the export walk
    // Figures anchored in the texts (the document model's figure manager); each may be null
    // for a document without figures. Import: a text of the area kind (and frame index) begins;
    // the frame numbers of the figures anchored in a paragraph (endOfText: those left at the
    // text's end); the text is done.
    std::function<void(int32_t areaKind, int32_t frameIndex)> beginFigureText;
    std::function<std::vector<int32_t>(int32_t paragraph, bool endOfText)> figuresOfParagraph;
    std::function<void()> endFigureText;
    // Export: a figure's anchor for storing the drawings with the text.
    std::function<void(const StoredFigureAnchor&)> placeFigure;
    // Export: the editing controller is told of a line holding objects.
    std::function<void(int32_t line)> lineHasObjects;
    // Export failure in the body: the page and the line within it (both from 1) of the failure
    // are shown, the caret moved there.
    std::function<void(int32_t page, int32_t line)> showFailureLine;
    // Export: whether the tab setting of the paragraph at the document position names a leader.
    std::function<bool(int32_t position)> tabsHaveLeaders;
    // Export: whether an abstract range of the select list's key starts at the body position
    // (the paragraph's header is marked with code 8).
    std::function<bool(int32_t position)> abstractRangeAt;
    // Export: the layout boxes of the document (at most seven are kept).
    std::function<std::vector<StoredLayoutBox>()> layoutBoxes;
    // Import of the body: the count of numbered objects is handed to the settings.
    std::function<void(int32_t count)> numberedObjects;

    // -- line measurement and line layout of stored paragraphs

    // -- page layout blocks, run measurement and side frames
    // Load: makes the document's frame of a stored frame item on a stored line: its number, or
    // -1. Save: completes a frame entry of a line (its frame-table index set when entered):
    // false when the frame is refused. Not given: frames stay as text (load) or are not stored.
    std::function<int32_t(const StoredFrameItem& item, const FrameLineWidths& widths)> createStoredFrame;
    std::function<bool(FrameTableEntry& entry, int32_t columnWidth, int32_t lineWidth, int32_t frame)> storeFrame;

    // -- paragraphs, runs, rows and paragraph headers of the import
    // The stored style and page-style numbers of the pass (with the text-style defaults of
    // paragraph headers) and the sheet's styles they map to.
    const CStyleTables* styleTables = nullptr;
    CLayoutStyleSheet* styleSheet = nullptr;
    CPrinterFontStyles* printerFonts = nullptr;
    // The document's id of the grouping file of a stored number, registered on first use;
    // nullopt when it cannot be registered.
    std::function<std::optional<uint16_t>(uint16_t number)> registerGroupingFile;
    // Registers a document position in the abstract-range table with two values; false when the
    // table refuses it.
    std::function<bool(int32_t position, int32_t first, int32_t second)> addAbstractRange;
    // The settings switch cell colours of ruled-line rows off.
    bool cellColoursOff = false;

    // -- ruled-line objects, rows of the export and layout-box anchors
    // The pass's ruled-line object records (streams 0x17 and 0x18).
    CRuledLineRecords* ruledLineRecords = nullptr;
    // Sets a layout box's anchor in the document's layout-box table and marks the box anchored
    // (box number, text store id, document position, name): false on failure. None: the import
    // registers no anchors.
    std::function<bool(uint16_t boxNumber, uint16_t textId, int32_t position, const std::u16string& name)> anchorLayoutBox;

    // -- stored items to field items; numerals, dates and times
    // Sets bits of the document's state flags (the others kept); null: nothing to tell.
    std::function<void(uint32_t bits)> setDocumentStateBits;

    // -- link-table, page-index, document-information, hyperlink and decoration items
    // The link records a load read (entries by link number, the numbering-id map); null when
    // the pass read none.
    const CLinkRecords* links = nullptr;

    // -- stored item writers, field items and paragraph headers of the export
    // The stored number of a text style (a style-sheet id) in the save's style table, 0xFFFF
    // when the table lacks it; unset when the save keeps no style table.
    std::function<uint16_t(uint16_t styleId)> storedTextStyleNumber;
    // The same for page styles.
    std::function<uint16_t(uint16_t styleId)> storedPageStyleNumber;
    // The link records a save writes: the export adds the looks of numbering and page-reference
    // fields to their lists. Null: such fields cannot be saved.
    CLinkRecords* linkLooks = nullptr;
};

}  // namespace vlk
