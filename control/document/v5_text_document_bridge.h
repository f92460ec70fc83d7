#pragma once
// The document's side of the version-5 text passes: style ranks and used marks from the style
// sheet, the mark table, and the ruled-line objects of a text through the ruled-line manager.
// The copies of a text's objects that a save makes, and their removal afterwards, are kept out
// of the undo journal: a save is not an edit.

#include "control/records/v5_text_document.h"

namespace vlk {

class CDocumentModel;

class CV5TextDocumentBridge final : public IV5TextDocument {
public:
    // Also makes sure the link-code library can be loaded by name.
    explicit CV5TextDocumentBridge(CDocumentModel& model);

    int32_t RankOfTextStyle(uint16_t styleNumber) override;
    void MarkTextStyleUsed(uint16_t styleNumber) override;
    CTextPositionTable* GetMarkTable() override;
    bool HasRuledLineManager() override;
    bool CopyTextObjects(uint16_t source, uint16_t target) override;
    void RemoveTextObjects(uint16_t textId) override;

private:
    CDocumentModel& model_;
};

}  // namespace vlk
