#pragma once
// A document for the settings stream tests and fuzzing: it keeps whatever the stream gives it
// and hands that back on a save. The pane records it writes are empty; the pane tags read and
// the select-list levels applied are noted.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "control/core/shell/side_data_store.h"
#include "control/records/record_streams.h"
#include "control/recordstreams/document_settings.h"
#include "control/recordstreams/settings_stream_model.h"

namespace vlk::record_test {

class EchoSettingsModel : public ISettingsStreamModel {
public:
    std::u16string DocumentPath() const override { return documentPath; }
    bool GetCaretWords(uint16_t& paragraph, uint16_t& line) override {
        paragraph = caret.first;
        line = caret.second;
        return hasCaret;
    }
    void SetPendingCaret(uint16_t paragraph, uint16_t line) override { pendingCaret = {paragraph, line}; }
    uint32_t StateFlags() const override { return stateFlags; }
    int32_t ReadPaneRecord(uint16_t tag, plat::IStream*, uint32_t, bool) override {
        paneTagsRead.push_back(tag);
        return 1;
    }
    int32_t WritePaneRecord(uint16_t, plat::IStream*, uint32_t* length, bool) override {
        *length = 0;
        return 1;
    }
    int32_t ApplySelectListLevels(const SelectListLevels& read) override {
        levels = read;
        return 1;
    }
    CSideDataStore* SideData() override { return &sideData; }
    std::u16string PageIndexFileName() const override { return pageIndexName; }
    int32_t SetPageIndexFileName(std::u16string_view name) override {
        pageIndexName = name;
        return 1;
    }
    std::optional<MergeSourceSetting> MergeSource() override { return mergeSource; }
    std::optional<int32_t> MergeRecordForSave() override { return mergeRecord; }
    bool SetMergeSource(std::u16string_view path, bool type4) override {
        mergeSource = MergeSourceSetting{std::u16string(path), type4};
        return true;
    }
    bool SetMergeRecord(int32_t number) override {
        mergeRecord = number;
        return true;
    }

    std::u16string documentPath = u"C:\\docs\\letter.kls";
    bool hasCaret = true;
    std::pair<uint16_t, uint16_t> caret{12, 3};
    std::optional<std::pair<uint16_t, uint16_t>> pendingCaret;
    uint32_t stateFlags = 0;
    std::vector<uint16_t> paneTagsRead;
    std::optional<SelectListLevels> levels;
    CSideDataStore sideData;
    std::u16string pageIndexName;
    std::optional<MergeSourceSetting> mergeSource;
    std::optional<int32_t> mergeRecord;
};

// The linked records of a document without fonts: an empty font list.
inline LinkedSettingsRecords EmptyFontList() {
    LinkedSettingsRecords linked;
    linked.fontList.write = [](plat::IStream*, uint32_t* length) {
        *length = 0;
        return 1;
    };
    return linked;
}

}  // namespace vlk::record_test
