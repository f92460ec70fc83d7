#pragma once
// The HTML reader of a document: after a load brought an HTML file into the body as text, it takes
// the paragraphs of the page out of the markup (html_text.h) and puts them in place of the body's
// text. A plain-text page has no embedded objects to rebuild.

#include <string>

#include "control/fileio/format_transfer.h"

namespace vlk {

class CDocTextStores;

class CHtmlReader final : public IHtmlImport {
public:
    // The answer of Parse that asks for the document to be built.
    static constexpr int32_t kParseBuild = 1;

    explicit CHtmlReader(CDocTextStores* textStores) : textStores_(textStores) {}

    // 1 when the body text can be had, else 0.
    [[nodiscard]] int32_t Init() override;
    // Takes the paragraphs out of the body's markup: kParseBuild, 5 for an empty body, 0 without
    // a body.
    [[nodiscard]] int32_t Parse() override;
    // The paragraphs in place of the body's text; false (the body as it was) when the store
    // refuses.
    [[nodiscard]] bool Build() override;
    [[nodiscard]] bool RebuildObjects() override { return true; }
    // Drops what the parse found.
    void Finish() override { paragraphs_.clear(); }

private:
    CDocTextStores* textStores_;
    std::u16string paragraphs_;
};

}  // namespace vlk
