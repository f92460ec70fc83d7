#pragma once
// What an HTML load changes on the document object (which lies above the file layer and the
// conversion): the frame-set flag that IDocument::xvlIsFrameHtmlFile reads, the hold data that a
// later HTML write hands back to the model, the express page width, the background image, the
// colours of the panes and the file information; and what an HTML write reads of it and puts
// back: the state flags, the hold data and the title and keywords. The document object
// implements it and hands it out through IDocFileOwner::HtmlDocumentPart.

#include <cstdint>
#include <string>
#include <string_view>

namespace plat::html {
struct HtmlDataBlock;
}

namespace vlk {

class IHtmlDocumentPart {
public:
    static constexpr int32_t kNoColour = -1;

    // The document came from a frame-set page (cleared by every load).
    virtual void SetFrameHtmlFile(bool frameSet) = 0;
    // Replaces the hold data by a new object that takes over the three blocks (their texts and
    // tag-data handles); false, with the blocks still the caller's, when memory runs out.
    [[nodiscard]] virtual bool KeepHtmlHoldData(plat::html::HtmlDataBlock (&blocks)[3]) = 0;
    virtual void SetHtmlExpressPageWidth(int32_t width) = 0;
    virtual void SetHtmlBackImageUrl(std::u16string url) = 0;
    // The local file the background image was fetched into.
    virtual void SetHtmlBackImageFileName(std::u16string name) = 0;
    // The colours of the page (COLORREF; kNoColour leaves a colour as it is) in the view
    // settings of the current pane, for every screen type.
    virtual void SetPageColours(int32_t background, int32_t text) = 0;
    // A text of the document's file information (document_items.h numbers); false when the
    // information cannot take it.
    [[nodiscard]] virtual bool SetInformationText(uint32_t item, std::u16string_view text) = 0;
    // The document's location: the path of the file being loaded; empty when it has none.
    [[nodiscard]] virtual std::u16string DocumentLocation() = 0;

    // ---- what an HTML write reads ----
    // The state flags (the modified state in the top two bits), and their restoration.
    [[nodiscard]] virtual uint32_t StateFlags() const = 0;
    virtual void SetStateFlags(uint32_t flags) = 0;
    // The three blocks of the hold data of the last HTML read, borrowed: their texts and handles
    // stay the document's, valid until the next HTML read. False when no HTML file was read.
    [[nodiscard]] virtual bool HtmlHoldDataBlocks(plat::html::HtmlDataBlock (&blocks)[3]) const = 0;
    // A text of the document's file information (document_items.h numbers); empty when the
    // document has none.
    [[nodiscard]] virtual std::u16string InformationText(uint32_t item) = 0;
    // The page colours of the current pane's view (COLORREF): the background of the print-image
    // screen when it has a colour of its own, else of the draft screen, and the text colour;
    // kNoColour for the system's colour.
    virtual void ReadPageColours(int32_t& background, int32_t& text) const = 0;

protected:
    ~IHtmlDocumentPart() = default;
};

}  // namespace vlk
