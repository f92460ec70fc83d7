#pragma once
// The document's page-setup object: made on the first read of IDocument::PageSetup and bound to
// its document for the document's life. Its settings members come with the page-setup object.

namespace vlk {

class CVireonDocument;

class CPageSetup {
public:
    explicit CPageSetup(CVireonDocument& document) : document_(document) {}

    CVireonDocument& Document() const { return document_; }

private:
    CVireonDocument& document_;
};

}  // namespace vlk
