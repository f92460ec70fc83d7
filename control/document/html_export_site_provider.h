#pragma once
// CHtmlExportSiteProvider: what an HTML export needs of the document above the conversion's
// layer (IHtmlExportSite), provided by the document model for one save. The document object's
// part comes from the file code; the rest the model has itself. Sections as in
// IHtmlExportSite: each piece of the export implements its own section in a file of its own.

#include "control/document/html_import_site_provider.h"
#include "control/html/html_export_site.h"

namespace vlk {

class CDocumentModel;

class CHtmlExportSiteProvider final : public IHtmlExportSite {
public:
    CHtmlExportSiteProvider(CDocumentModel& model, IHtmlDocumentPart* document)
        : model_(model), document_(document), engineSite_(model, document) {}

    // --- writer: html_export_site_provider.cpp ---
    [[nodiscard]] IHtmlImportSite& EngineSite() override { return engineSite_; }
    [[nodiscard]] bool ReadSettings(HtmlExportSettings& settings) override;
    [[nodiscard]] uint32_t StateFlags() override;
    void SetStateFlags(uint32_t flags) override;
    int32_t FireInquireInstruction(uint32_t code, int32_t buttons) override;
    bool CompleteLayout() override;
    bool RefreshLinkedFields(uint16_t textId) override;

    // --- page builder: html_export_site_builder.cpp, html_export_site_frame_area.cpp ---
    [[nodiscard]] bool ReadDocumentInfo(std::u16string& title, std::u16string& keywords) override;
    void ReadViewColours(int32_t& background, int32_t& text) override;
    [[nodiscard]] int32_t LaidOutFootnoteEnd() override;
    [[nodiscard]] bool ReadFrameArea(int32_t frame, HtmlFrameArea& area) override;

    // --- pictures and controls: html_export_site_objects.cpp ---
    [[nodiscard]] std::vector<int32_t> ObjectFrames() override;
    [[nodiscard]] bool ReadObjectFrame(int32_t frame, HtmlObjectFrame& out) override;
    [[nodiscard]] plat::ComPtr<plat::IDispatch> ObjectDispatch(int32_t frame) override;
    [[nodiscard]] plat::ComPtr<plat::IUnknown> ObjectControl(int32_t frame) override;
    [[nodiscard]] std::shared_ptr<const plat::gfx::Picture> ObjectPresentation(int32_t frame,
                                                                              plat::gfx::Size pixels) override;

    // --- character runs: html_export_site_runs.cpp ---

    // --- tables: html_export_site_tables.cpp ---

private:
    CDocumentModel& model_;
    IHtmlDocumentPart* document_;
    CHtmlImportSiteProvider engineSite_;
};

}  // namespace vlk
