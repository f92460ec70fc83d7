#pragma once
// What one text conversion of a record pass (the stored-text import or export of a body,
// footnote or frame text) reaches: the serializer with its tables, and the document model's
// pieces. The document model fills it for a pass; every pointer may be null where a pass has
// no such table, and the conversions check before use.

#include <cstdint>
#include <functional>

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
    // The pass's page and text styles (text-style defaults of paragraph headers).
    const CStyleTables* styles = nullptr;

    // -- page layout blocks, run measurement and side frames

    // -- paragraphs, runs, rows and paragraph headers of the import

    // -- ruled-line objects, rows of the export and layout-box anchors

    // -- stored items to field items; numerals, dates and times

    // -- link-table, page-index, document-information, hyperlink and decoration items

    // -- stored item writers, field items and paragraph headers of the export
};

}  // namespace vlk
