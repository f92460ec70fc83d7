#pragma once
// The HTML writer of a document: the body text as a page of paragraphs (html_text.h), titled
// with the target file's name.

#include <string>

#include "control/fileio/format_transfer.h"

namespace vlk {

class CDocTextStores;

class CHtmlWriter final : public IHtmlExport {
public:
    explicit CHtmlWriter(CDocTextStores* textStores) : textStores_(textStores) {}

    // Takes the title from the path's file name (without its extension); true.
    [[nodiscard]] bool Open(std::u16string_view fullPath) override;
    // 0; 3 when memory runs out; 8 without a body text or when the data interface refuses the
    // write.
    [[nodiscard]] int32_t Write(plat::IStream* data) override;

private:
    CDocTextStores* textStores_;
    std::u16string title_;
};

}  // namespace vlk
