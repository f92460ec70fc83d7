#pragma once
// CHtmlImportSiteProvider: what an HTML import needs of the document above the conversion's
// layer (IHtmlImportSite), provided by the document model for one import. The document object's
// part (frame-set flag, hold data, page colours, file information) comes from the file load;
// the rest the model has itself. Sections as in IHtmlImportSite: each piece of the import
// implements its own section in a file of its own.

#include "control/html/html_import_site.h"

namespace vlk {

class CDocumentModel;

class CHtmlImportSiteProvider final : public IHtmlImportSite {
public:
    CHtmlImportSiteProvider(CDocumentModel& model, IHtmlDocumentPart* document)
        : model_(model), document_(document) {}

    // --- document (the reader): html_import_site_provider.cpp ---
    [[nodiscard]] CDocTextStores* TextStores() override;
    [[nodiscard]] IHtmlDocumentPart* DocumentPart() override { return document_; }
    [[nodiscard]] CLayoutStyleSheet* StyleSheet() override;
    [[nodiscard]] CFontTable* FontTable() override;

    // --- tables (html_import_site_tables.cpp) ---
    [[nodiscard]] bool ReadBodyArea(BodyArea& area) override;

    // --- links, pictures and object sizes: html_import_site_media.cpp ---
    [[nodiscard]] std::optional<uint32_t> DocumentMediaBits() override;

    // --- objects, frames and controls: html_import_site_frames.cpp ---
    // Named positions and notes in the body (text 0). Control frames are embedded-object
    // frames made by the frame controller, anchored by the item the builder puts in the text
    // (character-anchored, paragraph-anchored when floating).
    [[nodiscard]] bool CanMakeControlFrames() override;
    [[nodiscard]] bool AddNamedPosition(std::u16string_view name, int32_t pos) override;
    [[nodiscard]] bool AddNote(std::u16string_view text, int32_t pos) override;
    [[nodiscard]] std::optional<plat::gfx::Size> ControlNaturalExtent(std::u16string_view progId) override;
    [[nodiscard]] int32_t CreateControlFrame(HtmlControlFrameRequest& request) override;
    void DeleteControlFrame(int32_t frame) override;
    void SetFrameOleState(int32_t frame, int32_t state) override;
    void SetFrameOption(int32_t frame, int32_t value) override;
    [[nodiscard]] bool SetFrameHyperlink(int32_t frame, std::u16string_view url, std::u16string_view target) override;
    [[nodiscard]] bool SetFrameSourceUrl(int32_t frame, std::u16string_view url) override;
    [[nodiscard]] bool SetFrameClickableMap(int32_t frame, std::span<const uint8_t> record) override;
    [[nodiscard]] plat::ComPtr<plat::IDispatch> FrameControlDispatch(int32_t frame) override;
    [[nodiscard]] plat::ComPtr<plat::IUnknown> FrameControlObject(int32_t frame) override;
    [[nodiscard]] plat::gfx::Size FrameNaturalExtent(int32_t frame) override;
    void UpdateFrameItem(int32_t frame) override;
    void SizeControlFrame(int32_t frame, plat::gfx::Size size) override;
    void SetBackgroundImageFile(std::u16string_view file) override;
    int32_t FireInquireInstruction(uint32_t code, int32_t kind) override;

private:
    CDocumentModel& model_;
    IHtmlDocumentPart* document_;
};

// The body's area at its first paragraph, read through an area context of the body opened
// for the purpose; false when it cannot be opened or gives no line.
[[nodiscard]] bool ReadHtmlBodyArea(CDocumentModel& model, IHtmlImportSite::BodyArea& area);

}  // namespace vlk
