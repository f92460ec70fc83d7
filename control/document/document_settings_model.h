#pragma once
// The settings stream's view of the document model and its control. A load keeps what the
// stream gives (caret, select-list levels, side data, print-merge record) until ApplyKept hands
// it to the document, so that a load that fails leaves the document as it was; a save reads the
// document directly.
//
// What the document does not keep yet: the page-index link table has no file name (a stored one
// answers -32), the print-merge list keeps no data-source path (none is written; a stored one is
// refused by the list). The pane records go to the control's panes (IControlPanes); a control
// without panes skips them on load and writes zero bodies of their sizes.

#include <optional>
#include <utility>

#include "control/core/shell/side_data_store.h"
#include "control/recordstreams/settings_stream_model.h"

namespace vlk {

class CDocumentModel;

class CDocumentSettingsModel final : public ISettingsStreamModel {
public:
    CDocumentSettingsModel(CDocumentModel& model, bool saving) : model_(model), saving_(saving) {}

    std::u16string DocumentPath() const override;
    bool GetCaretWords(uint16_t& paragraph, uint16_t& line) override;
    void SetPendingCaret(uint16_t paragraph, uint16_t line) override { caret_.emplace(paragraph, line); }
    uint32_t StateFlags() const override;
    [[nodiscard]] int32_t ReadPaneRecord(uint16_t tag, plat::IStream* stream, uint32_t bodyLength,
                                         bool format4or9) override;
    [[nodiscard]] int32_t WritePaneRecord(uint16_t tag, plat::IStream* stream, uint32_t* length,
                                          bool format4or9) override;
    [[nodiscard]] int32_t ApplySelectListLevels(const SelectListLevels& levels) override;
    CSideDataStore* SideData() override;
    std::u16string PageIndexFileName() const override;
    [[nodiscard]] int32_t SetPageIndexFileName(std::u16string_view name) override;
    std::optional<MergeSourceSetting> MergeSource() override { return std::nullopt; }
    std::optional<int32_t> MergeRecordForSave() override;
    [[nodiscard]] bool SetMergeSource(std::u16string_view path, bool type4) override;
    [[nodiscard]] bool SetMergeRecord(int32_t number) override;

    // Hands the document what a load kept: 1, or -7 when a table cannot be made.
    [[nodiscard]] int32_t ApplyKept();

private:
    CDocumentModel& model_;
    bool saving_;
    std::optional<std::pair<uint16_t, uint16_t>> caret_;
    std::optional<SelectListLevels> levels_;
    CSideDataStore sideData_;
    std::optional<int32_t> mergeRecord_;
};

}  // namespace vlk
