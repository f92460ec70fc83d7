#pragma once
// What an HTML export needs of the document above the conversion's layer: the document model
// provides it (control/document) for one save, and reaches the document object, the page
// layout, the views and the frames for it. The export's pieces call only this for what lies
// above control/html; the text stores, styles, fonts, fields and frame tables they use directly.
//
// Sections by the piece that calls them; each answers false, null or 0 when the document has
// no such part. Each piece adds the members it needs in its own section only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/connection_interfaces.h"
#include "platform/gfx/geometry.h"

namespace plat::gfx {
class Picture;
}  // namespace plat::gfx

namespace vlk {

class IHtmlImportSite;
struct HtmlExportSettings;
struct HtmlFrameArea;

// What the picture and control solids read of an embedded object's frame.
struct HtmlObjectFrame {
    std::u16string progId;  // the item's class; empty when it has none
    int32_t type = 0;       // 0 in the text, 1 anchored to a paragraph, other kinds of placement
    int32_t textAlign = 0;
    int32_t hAlign = 0;
    int32_t oleState = 0;   // 0-3, as GetFrameOleState gives it
    plat::gfx::Size size;   // 0.01 mm
    std::u16string linkUrl;  // the frame's hyperlink
    std::u16string linkTarget;
    std::u16string sourceUrl;  // the URL the object was loaded from
};

class IHtmlExportSite {
public:
    // --- writer (html_writer.cpp) ---
    // The site the HTML engine objects of the export are made with (rule file, model, parser).
    [[nodiscard]] virtual IHtmlImportSite& EngineSite() = 0;
    // The document object's HTML settings; false without a document object.
    [[nodiscard]] virtual bool ReadSettings(HtmlExportSettings& settings) {
        static_cast<void>(settings);
        return false;
    }
    // The document object's state flags (the modified state is in the top two bits).
    [[nodiscard]] virtual uint32_t StateFlags() { return 0; }
    virtual void SetStateFlags(uint32_t /*flags*/) {}
    // Asks the host (the control's FireInquireInstruction); the host's answer.
    virtual int32_t FireInquireInstruction(uint32_t /*code*/, int32_t /*buttons*/) { return 0; }
    // Completes the page layout of the whole document; false without a layout.
    virtual bool CompleteLayout() { return false; }
    // Recomputes the numbering (kinds 10, 11) and footnote (14, 15) field results of the text
    // on the pages the layout found, the lines of its area kept in step with each change; false
    // when its fields could not be walked to the end.
    virtual bool RefreshLinkedFields(uint16_t /*textId*/) { return false; }

    // --- page builder (html_page_builder*.cpp) ---
    // The title and the keywords of the document information; false when it has none.
    [[nodiscard]] virtual bool ReadDocumentInfo(std::u16string& title, std::u16string& keywords) {
        static_cast<void>(title);
        static_cast<void>(keywords);
        return false;
    }
    // The view's page colours (0x00BBGGRR): the background (the print-image screen's when it has
    // a colour of its own) and the text; -1 for the system's colour or automatic text.
    virtual void ReadViewColours(int32_t& background, int32_t& text) {
        background = -1;
        text = -1;
    }
    // The end (exclusive) of the footnote text that the page layout has laid out; 0 when none.
    [[nodiscard]] virtual int32_t LaidOutFootnoteEnd() { return 0; }
    // What the frame placement reads of the frame (its index in the frame table) and the text
    // area it lies over; false when the page layout has no object for it.
    [[nodiscard]] virtual bool ReadFrameArea(int32_t frame, HtmlFrameArea& area) {
        static_cast<void>(frame);
        static_cast<void>(area);
        return false;
    }

    // --- pictures and controls (html_export_objects.cpp) ---
    // The frames of frame kind 1 that hold an OLE item, in table order.
    [[nodiscard]] virtual std::vector<int32_t> ObjectFrames() { return {}; }
    // The frame of an embedded object with its item loaded; false when the frame holds no item
    // or the item cannot be loaded.
    [[nodiscard]] virtual bool ReadObjectFrame(int32_t frame, HtmlObjectFrame& out) {
        static_cast<void>(frame);
        static_cast<void>(out);
        return false;
    }
    // The loaded object of the frame's item: its dispatch interface and the object itself (the
    // picture control's own interface is asked of it); null without one.
    [[nodiscard]] virtual plat::ComPtr<plat::IDispatch> ObjectDispatch(int32_t /*frame*/) { return {}; }
    [[nodiscard]] virtual plat::ComPtr<plat::IUnknown> ObjectControl(int32_t /*frame*/) { return {}; }
    // The item's stored presentation drawn over pixels; null when it has none.
    [[nodiscard]] virtual std::shared_ptr<const plat::gfx::Picture> ObjectPresentation(int32_t /*frame*/,
                                                                                      plat::gfx::Size /*pixels*/) {
        return {};
    }

    // --- character runs (html_export_runs.cpp) ---

    // --- tables (html_table_layout.cpp, html_table_output.cpp) ---

protected:
    ~IHtmlExportSite() = default;
};

}  // namespace vlk
