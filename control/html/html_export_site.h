#pragma once
// What an HTML export needs of the document above the conversion's layer: the document model
// provides it (control/document) for one save, and reaches the document object, the page
// layout, the views and the frames for it. The export's pieces call only this for what lies
// above control/html; the text stores, styles, fonts, fields and frame tables they use directly.
//
// Sections by the piece that calls them; each answers false, null or 0 when the document has
// no such part. Each piece adds the members it needs in its own section only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com/connection_interfaces.h"

namespace vlk {

class IHtmlImportSite;
struct HtmlExportSettings;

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

    // --- pictures and controls (html_export_objects.cpp) ---

    // --- character runs (html_export_runs.cpp) ---

    // --- tables (html_table_layout.cpp, html_table_output.cpp) ---

protected:
    ~IHtmlExportSite() = default;
};

}  // namespace vlk
