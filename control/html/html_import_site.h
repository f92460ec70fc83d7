#pragma once
// What an HTML import needs of the document above the conversion's layer: the document model
// provides it (control/document), and reaches the document object and the frames for it. The
// HTML import's pieces below the document model call only this; everything in the layers
// beneath (text stores, styles, fonts, frames tables) they use directly.
//
// Sections by the piece that calls them; each answers false, null or 0 when the document has
// no such part.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vlk {

class CDocTextStores;
class IHtmlDocumentPart;

class IHtmlImportSite {
public:
    // --- document (the reader) ---
    [[nodiscard]] virtual CDocTextStores* TextStores() = 0;
    // What the import changes on the document object (fileio/html_document_part.h); null when
    // the document has no document object.
    [[nodiscard]] virtual IHtmlDocumentPart* DocumentPart() = 0;

    // --- tables ---
    // The body's area at its first paragraph: characters per line (the line length over the
    // character pitch), the line length and the base character height (0.01 mm). False when the
    // document has no body area to read; the table import then takes the session's page
    // figures.
    struct BodyArea {
        int32_t charsPerLine = 0;
        int32_t lineLength = 0;
        int32_t charHeight = 0;
    };
    [[nodiscard]] virtual bool ReadBodyArea(BodyArea& area) {
        static_cast<void>(area);
        return false;
    }

    // --- links, pictures and object sizes ---
    // The media bits (plat::document_item::kMedia) the conversion library answers for the
    // document's open storage; none when the document has no storage or the query fails.
    [[nodiscard]] virtual std::optional<uint32_t> DocumentMediaBits() = 0;

    // --- objects, frames and controls ---

protected:
    ~IHtmlImportSite() = default;
};

}  // namespace vlk
