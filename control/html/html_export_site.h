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

    // --- page builder (html_page_builder*.cpp) ---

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
