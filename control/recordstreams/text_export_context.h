#pragma once
// Walks the laid-out lines of one text and writes its stored text: paragraph headers, the
// characters with their attribute words, stored items for fields, ruled-line rows and frames
// as blank lines or table rows. One context serves one text; its result is final after Run.

#include <cstdint>

#include "control/recordstreams/stored_text_pass.h"

namespace vlk {

class CStoredParagraphReader;

class CTextExportContext {
public:
    CTextExportContext(StoredTextPass pass, int32_t formatCode, int32_t flagsCode);
    ~CTextExportContext();
    CTextExportContext(const CTextExportContext&) = delete;
    CTextExportContext& operator=(const CTextExportContext&) = delete;

    // -- contexts, lists and the export walk (document text to stored text)
    // Fails the export with code: raises after recording it.
    [[noreturn]] void Raise(int32_t code);
    // Exports n units of document text from the reader position; the units consumed.
    int32_t ExportSpan(int32_t n);

    // -- ruled-line objects and rows of the export
    int32_t CollectRuledLineObjects();

    // -- stored item writers, field items and paragraph headers
    // The field item at the reader, limit units left in the enclosing span; the units
    // consumed.
    int32_t ExportField(int32_t limit);
    void ExportDeferredItems();

private:
    StoredTextPass pass_;
    int32_t formatCode_ = 0;
    int32_t flagsCode_ = 0;

    // -- contexts, lists and the export walk

    // -- ruled-line objects and rows of the export

    // -- stored item writers, field items and paragraph headers
};

}  // namespace vlk
