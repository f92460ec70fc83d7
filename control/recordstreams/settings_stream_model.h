#pragma once
// What the document settings stream needs of the control and its document beyond the page
// layout: the caret, the state flags, the pane settings records, the select-list levels, the
// side data, the page-index link file and the print-merge list. The document model implements
// it; the stream code only moves the values.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/storage.h"

namespace vlk {

class CSideDataStore;

// The level names and the two level settings of a select-list level record.
struct SelectListLevels {
    std::vector<std::string> names;  // code page 932; names[i] is level i + 1 (at most 9 kept)
    int16_t first = 0;
    int16_t second = 0;
};

// The print-merge data source as a save stores it.
struct MergeSourceSetting {
    std::u16string path;
    bool type4 = false;  // the data source is of type 4
};

class ISettingsStreamModel {
public:
    virtual ~ISettingsStreamModel() = default;

    // The document file's path (empty for a document never saved): stored paths are relative to
    // its folder.
    virtual std::u16string DocumentPath() const = 0;

    // The caret's paragraph and line words; false when there is no edit root object with a caret.
    virtual bool GetCaretWords(uint16_t& paragraph, uint16_t& line) = 0;
    // Keeps the two words for the caret to go to once the document is shown.
    virtual void SetPendingCaret(uint16_t paragraph, uint16_t line) = 0;
    // The document's state flags (bits 0, 1, 8 and 9 are stored).
    virtual uint32_t StateFlags() const = 0;

    // The three pane settings records (tags 0x3051, 0x3056, 0x305D), read and written by the
    // control's pane settings recorder; `format4or9` for format codes 4 and 9. Read: with the
    // stream at the body; 1 or a failure code. Write: the body at the stream position, its length
    // in *length; 1 or a failure code.
    [[nodiscard]] virtual int32_t ReadPaneRecord(uint16_t tag, plat::IStream* stream, uint32_t bodyLength,
                                                 bool format4or9) = 0;
    [[nodiscard]] virtual int32_t WritePaneRecord(uint16_t tag, plat::IStream* stream, uint32_t* length,
                                                  bool format4or9) = 0;

    // Sets the select-list level table's names and settings (created on demand); 1, or -7 when
    // memory runs out.
    [[nodiscard]] virtual int32_t ApplySelectListLevels(const SelectListLevels& levels) = 0;

    // The control's side data store (side notes under id 1 and 2); null when there is none.
    virtual CSideDataStore* SideData() = 0;

    // The page-index link table's file name (empty: none) and its setter (the table created on
    // demand); the setter answers 1 or -7.
    virtual std::u16string PageIndexFileName() const = 0;
    [[nodiscard]] virtual int32_t SetPageIndexFileName(std::u16string_view name) = 0;

    // The print-merge list's data source; nullopt when there is no list or it has no source.
    virtual std::optional<MergeSourceSetting> MergeSource() = 0;
    // The current record number to store after the source; fetches the current record first
    // when the list has not fetched one; nullopt when the list's source state is 2.
    virtual std::optional<int32_t> MergeRecordForSave() = 0;
    // Sets the data source (the list created on demand): true when the list took it.
    [[nodiscard]] virtual bool SetMergeSource(std::u16string_view path, bool type4) = 0;
    // Moves the list to the record: true on success.
    [[nodiscard]] virtual bool SetMergeRecord(int32_t number) = 0;
};

}  // namespace vlk
