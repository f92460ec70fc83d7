/*
 * Finds a document's text stores and font table by walking from the frame table to its control,
 * document model and text document; both lookups share that walk.
 */
#include "control/frames/box_frame_document.h"

#include "control/core/shell/document_model_interface.h"
#include "control/frames/doc_frame_table.h"
#include "control/textstore/text_document.h"

namespace vlk {
namespace {

// Each step is checked before the next, so a partly set up document gives null rather than a
// crash.
ITextDocument* TextDocumentOf(const CDocFrameTable* table) {
    if (table == nullptr || table->GetControl() == nullptr) return nullptr;
    IDocumentModel* model = table->GetControl()->GetDocumentModel();
    return model != nullptr ? model->GetTextDocument() : nullptr;
}

}  // namespace

CDocTextStores* TextStoresOf(const CDocFrameTable* table) {
    ITextDocument* document = TextDocumentOf(table);
    return document != nullptr ? document->GetTextStores() : nullptr;
}

CFontTable* FontTableOf(const CDocFrameTable* table) {
    ITextDocument* document = TextDocumentOf(table);
    return document != nullptr ? document->GetFontTable() : nullptr;
}

}  // namespace vlk
