#pragma once
// What one text conversion of a record pass (the stored-text import or export of a body,
// footnote or frame text) reaches: the serializer with its tables, and the document model's
// pieces. The document model fills it for a pass; every pointer may be null where a pass has
// no such table, and the conversions check before use.

#include <cstdint>
#include <functional>
#include <optional>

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

    // -- line measurement and line layout of stored paragraphs

    // -- page layout blocks, run measurement and side frames

    // -- paragraphs, runs, rows and paragraph headers of the import
    // The stored style and page-style numbers of the pass and the sheet's styles they map to.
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

    // -- stored items to field items; numerals, dates and times
    // Sets bits of the document's state flags (the others kept); null: nothing to tell.
    std::function<void(uint32_t bits)> setDocumentStateBits;

    // -- link-table, page-index, document-information, hyperlink and decoration items
    // The link records a load read (entries by link number, the numbering-id map); null when
    // the pass read none.
    const CLinkRecords* links = nullptr;

    // -- stored item writers, field items and paragraph headers of the export
};

}  // namespace vlk
