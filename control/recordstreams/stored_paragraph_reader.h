#pragma once
// Splits a stored text into paragraphs and lines and keeps their tables: the paragraph
// entries, the frame item entries and the measured characters. One reader serves a text pass
// of the import or of the export; it measures stored lines the way the stored layout did, so
// that frames, tabs and cells land where the stored text put them.

#include <cstdint>

#include "control/recordstreams/stored_text_pass.h"

namespace vlk {

class CTextExportContext;
class CTextImportContext;

class CStoredParagraphReader {
public:
    explicit CStoredParagraphReader(StoredTextPass pass);
    ~CStoredParagraphReader();
    CStoredParagraphReader(const CStoredParagraphReader&) = delete;
    CStoredParagraphReader& operator=(const CStoredParagraphReader&) = delete;

    // -- contexts: lifecycle, paragraph and item tables, measured characters

    // -- line measurement and line layout of stored paragraphs
    // The whole reading of a text from the stored start position: 1, or 0 on failure.
    int32_t ReadParagraphs(uint32_t start);

    // -- page layout blocks, run measurement and side frames
    // Measures paragraph index into the measured-character list: 1, or 0 on failure.
    int32_t MeasureParagraphAt(int32_t index);
    // The end-of-text step of a body import: the frames' final extents.
    void FinishFrameExtents();

private:
    StoredTextPass pass_;

    // -- contexts: lifecycle, paragraph and item tables, measured characters

    // -- line measurement and line layout of stored paragraphs

    // -- page layout blocks, run measurement and side frames
};

}  // namespace vlk
