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
#include <span>
#include <string>
#include <string_view>

#include "platform/com/connection_interfaces.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CDocTextStores;
class CFontTable;
class CLayoutStyleSheet;
class IHtmlDocumentPart;

// The frame an HTML control is made in: its size and how it stands (what the import fills of
// a frame creation record).
struct HtmlControlFrameRequest {
    std::u16string_view progId;
    plat::gfx::Size size;  // 0.01 mm; a side of 0 takes the control's natural extent
    bool inTable = false;  // in a ruled-line table cell (never floating)
    bool floating = false;
    int32_t hAlign = -1;  // -1: not set
    int32_t wrap = -1;    // -1: not set
};

class IHtmlImportSite {
public:
    // --- document (the reader) ---
    [[nodiscard]] virtual CDocTextStores* TextStores() { return nullptr; }
    // What the import changes on the document object (fileio/html_document_part.h); null when
    // the document has no document object.
    [[nodiscard]] virtual IHtmlDocumentPart* DocumentPart() { return nullptr; }
    // The document's style sheet and font table.
    [[nodiscard]] virtual CLayoutStyleSheet* StyleSheet() { return nullptr; }
    [[nodiscard]] virtual CFontTable* FontTable() { return nullptr; }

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
    [[nodiscard]] virtual std::optional<uint32_t> DocumentMediaBits() { return std::nullopt; }

    // --- objects, frames and controls ---
    // Whether the document can hold control frames (it has an OLE container); without one the
    // pictures and controls stay kept elements.
    [[nodiscard]] virtual bool CanMakeControlFrames() { return false; }
    // A named text position at pos of the body; false when it cannot be added.
    [[nodiscard]] virtual bool AddNamedPosition(std::u16string_view /*name*/, int32_t /*pos*/) { return false; }
    // A note holding the text, its mark placed at pos of the body; false (nothing left) when
    // it cannot be made.
    [[nodiscard]] virtual bool AddNote(std::u16string_view /*text*/, int32_t /*pos*/) { return false; }
    // The natural extent (0.01 mm) of a new control of the class; nothing when none can be made.
    [[nodiscard]] virtual std::optional<plat::gfx::Size> ControlNaturalExtent(std::u16string_view /*progId*/) {
        return std::nullopt;
    }
    // A control of the class in a new frame as asked (its size filled in where it was 0); the
    // frame's identifier, or -1 when the control or the frame cannot be made (nothing is left).
    // The frame's anchor item is the caller's to insert.
    [[nodiscard]] virtual int32_t CreateControlFrame(HtmlControlFrameRequest& /*request*/) { return -1; }
    // Deletes a frame made by CreateControlFrame with its control (a later step failed).
    virtual void DeleteControlFrame(int32_t /*frame*/) {}
    // The frame's OLE state value and its further setting.
    virtual void SetFrameOleState(int32_t /*frame*/, int32_t /*state*/) {}
    virtual void SetFrameOption(int32_t /*frame*/, int32_t /*value*/) {}
    // The frame's hyperlink record and source URL; false when they cannot be stored.
    [[nodiscard]] virtual bool SetFrameHyperlink(int32_t /*frame*/, std::u16string_view /*url*/,
                                                 std::u16string_view /*target*/) {
        return false;
    }
    [[nodiscard]] virtual bool SetFrameSourceUrl(int32_t /*frame*/, std::u16string_view /*url*/) { return false; }
    // The frame's clickable map from a map record (length-prefixed block); false when it
    // cannot be stored.
    [[nodiscard]] virtual bool SetFrameClickableMap(int32_t /*frame*/, std::span<const uint8_t> /*record*/) {
        return false;
    }
    // The frame's control: its dispatch interface and its object (null when none).
    [[nodiscard]] virtual plat::ComPtr<plat::IDispatch> FrameControlDispatch(int32_t /*frame*/) { return {}; }
    [[nodiscard]] virtual plat::ComPtr<plat::IUnknown> FrameControlObject(int32_t /*frame*/) { return {}; }
    // The frame control's natural extent (300 x 300 until the control reports one).
    [[nodiscard]] virtual plat::gfx::Size FrameNaturalExtent(int32_t /*frame*/) { return {300, 300}; }
    // Brings the frame's item up to date after its settings changed.
    virtual void UpdateFrameItem(int32_t /*frame*/) {}
    // The frame, its item's extent and the control take the size; the control is recomposed
    // to the frame.
    virtual void SizeControlFrame(int32_t /*frame*/, plat::gfx::Size /*size*/) {}
    // The document's HTML background-image file name.
    virtual void SetBackgroundImageFile(std::u16string_view /*file*/) {}
    // Asks the host (the control's FireInquireInstruction); the host's answer.
    virtual int32_t FireInquireInstruction(uint32_t /*code*/, int32_t /*kind*/) { return 0; }

protected:
    ~IHtmlImportSite() = default;
};

}  // namespace vlk
