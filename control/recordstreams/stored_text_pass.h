#pragma once
// What one text conversion of a record pass (the stored-text import or export of a body,
// footnote or frame text) reaches: the serializer with its tables, and the document model's
// pieces. The document model fills it for a pass; every pointer may be null where a pass has
// no such table, and the conversions check before use.

#include <cstdint>
#include <functional>
#include <string>

namespace vlk {

class CALayoutManager;
class CDocFrameTable;
class CDocumentSettings;
class CFrameObjectTables;
class CKeisenManager;
class CLayoutBoxAnchors;
class CRecordSerializer;
class CStoredFontMap;
class CStoredTexts;
class ITextDocument;
class CRuledLineRecords;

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

    // -- ruled-line objects, rows of the export and layout-box anchors
    // The pass's ruled-line object records (streams 0x17 and 0x18).
    CRuledLineRecords* ruledLineRecords = nullptr;
    // Sets a layout box's anchor in the document's layout-box table and marks the box anchored
    // (box number, text store id, document position, name): false on failure. None: the import
    // registers no anchors.
    std::function<bool(uint16_t boxNumber, uint16_t textId, int32_t position, const std::u16string& name)> anchorLayoutBox;

    // -- stored items to field items; numerals, dates and times

    // -- link-table, page-index, document-information, hyperlink and decoration items

    // -- stored item writers, field items and paragraph headers of the export
};

}  // namespace vlk
