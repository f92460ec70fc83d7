#pragma once
// The page-style and text-style tables of one serializer pass. Each table holds the working
// records (770 bytes for a page style, 86 for a text style; control/settingsrecords) and an
// id map of one 32-bit entry per record:
//   load: low word the stored number (the record's 1-based position among the stored records),
//         high word the style sheet's id (0xFFFF until the style is registered);
//   save: low word the style sheet's id, high word the stored number (table position + 1).
// So the same lookup turns a stored number into an id on load and an id into a stored number
// on save.
//
// Records 0x4001 (page styles) and 0x4011 (text styles) of the document record stream carry
// the tables: field 0 {1, 0, 1}; field 1 {N in use, M stored, 0}, N stored numbers (the last
// record's first), then M stored records (page styles of 640 bytes under format codes 3 and
// 8, 912 under 4 and 9; text styles of 128). At most 16 page styles and 16 written text styles.
//
// Text styles with ids 0xFFDF-0xFFFD are the sheet's built-in ranked styles (the special
// styles, index 0xFFFE - id): those of 0xFFF7-0xFFFD are written only when the text marked
// them used (the serializer's marks, handed in by SetSpecialStyleUse), the others never; every
// one is stored, the unwritten ones as records not in use.
//
// Results are engine codes: 1, -2 bad data, -3 write failure, -7 memory, -32 the style sheet
// refuses a style or a name cannot be made, -187 more than 16 page styles, -191 more than 16
// text styles, or the code of a record converter. A failed read or build leaves the table as
// it was.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "control/records/doc_serializer.h"
#include "control/recordstreams/record_pass.h"
#include "control/settingsrecords/page_setting.h"
#include "control/settingsrecords/page_style_record.h"
#include "control/settingsrecords/text_style_record.h"
#include "platform/storage/storage.h"

namespace vlk {

class CLayoutStyleSheet;

inline constexpr uint16_t kNoStyleId = 0xFFFF;
inline constexpr size_t kMaxStoredStyles = 16;
inline constexpr size_t kPageStyleLayoutSize = 732;  // a page style's record after its name
inline constexpr size_t kTextStyleLayoutSize = 48;   // a text style's record after its name

// One table: working records and their id map, entry k for record k.
template <size_t Size>
struct StyleTable {
    std::vector<settings_records::Record<Size>> records;
    std::vector<uint32_t> idMap;

    size_t Count() const { return records.size(); }
    // The position of the entry whose low word is key; -1 when none.
    int32_t Find(uint16_t key) const;
    // The high word of that entry, else 0xFFFF.
    uint16_t HighOf(uint16_t key) const;
};

class CStyleTables {
public:
    // The pass decides the stored page-style size (format code), whether styles are registered
    // (flags code 3 registers none) and how frame passes map text styles. It must outlive this.
    explicit CStyleTables(const RecordPass& pass) : pass_(pass) {}

    // ---- Load ----
    // Readers of records 0x4001 and 0x4011 (RecordReader shape: the stream at the body).
    [[nodiscard]] int32_t ReadPageStyles(plat::IStream* stream, uint16_t tag, uint32_t bodyLength);
    [[nodiscard]] int32_t ReadTextStyles(plat::IStream* stream, uint16_t tag, uint32_t bodyLength);
    // Adds the loaded page styles to the sheet, their decoration texts into the document's
    // stores, and notes each id in the map. A failure takes out the styles this call added.
    [[nodiscard]] int32_t RegisterPageStyles(CLayoutStyleSheet& sheet, const CDocSerializer& serializer,
                                             const settings_records::PageSettingDocument& document);
    // Adds the loaded text styles (main pass: frameNumber nullopt). A name the sheet holds
    // already takes that style; in a frame pass, when its settings differ, the style is added
    // under the name followed by the frame number instead. A stored name of a built-in ranked
    // style takes that ranked style.
    [[nodiscard]] int32_t RegisterTextStyleRecords(CLayoutStyleSheet& sheet, const CDocSerializer& serializer,
                                                   std::optional<int32_t> frameNumber);

    // ---- Save ----
    // Builds the tables from the sheet, before any stream is written.
    [[nodiscard]] int32_t BuildPageStyleTable(const CLayoutStyleSheet& sheet, CDocSerializer& serializer);
    [[nodiscard]] int32_t BuildTextStyleTable(const CLayoutStyleSheet& sheet, CDocSerializer& serializer);
    // Writers of the two record bodies (RecordBodyWriter shape): 1 with the length, -9 when
    // there is nothing to write (no page style; no text style written), or the failure.
    [[nodiscard]] int32_t WritePageStyles(plat::IStream* stream, uint32_t* length) const;
    [[nodiscard]] int32_t WriteTextStyles(plat::IStream* stream, uint32_t* length) const;
    // Whether the text marked the special style of an index (0xFFFE - id) as used; none is
    // until it is set.
    using SpecialStyleUse = std::function<bool(int32_t index)>;
    void SetSpecialStyleUse(SpecialStyleUse used) { specialUsed_ = std::move(used); }
    // Whether a text style id is one of the special styles.
    static bool IsSpecialTextStyle(uint16_t id) { return id >= kFirstSpecialId && id <= kLastSpecialId; }
    // Whether the text style at this table position is written, and how many are.
    bool IsTextStyleWritten(size_t position) const;
    size_t WrittenTextStyleCount() const;
    // In a frame pass, the stored number of a text style (a sheet id) in the frame's own table:
    // found there, or taken over from the main pass's table and appended; 0xFFFF when neither
    // has it. The main pass and every pass under another flags code look the id up only.
    uint16_t MapFrameTextStyle(uint16_t key, const CStyleTables* mainPass);

    // ---- Lookups of both passes ----
    int32_t FindPageStyle(uint16_t key) const { return page_.Find(key); }
    int32_t FindTextStyle(uint16_t key) const { return text_.Find(key); }
    uint16_t StoredToSheetPageStyle(uint16_t key) const { return page_.HighOf(key); }
    uint16_t StoredToSheetTextStyle(uint16_t key) const { return text_.HighOf(key); }
    // Copies the layout part (after the name) or the whole record of a style. With byNumber on
    // a save the key is a stored number, else it is looked up in the low words. False when
    // there is no such style.
    [[nodiscard]] bool GetPageStyleData(std::span<uint8_t, kPageStyleLayoutSize> out, uint16_t key,
                                        bool byNumber) const;
    [[nodiscard]] bool GetTextStyleData(std::span<uint8_t, kTextStyleLayoutSize> out, uint16_t key,
                                        bool byNumber) const;
    [[nodiscard]] bool GetTextStyleRecord(uint16_t key, settings_records::TextStyleRecord& out, bool byNumber) const;
    [[nodiscard]] bool GetTextStyleAt(size_t position, settings_records::TextStyleRecord& out) const;

    const StyleTable<settings_records::kPageStyleRecordSize>& PageStyles() const { return page_; }
    const StyleTable<settings_records::kTextStyleRecordSize>& TextStyles() const { return text_; }
    // Empties both tables.
    void Clear();

private:
    static constexpr uint16_t kFirstSpecialId = 0xFFDF;
    static constexpr uint16_t kLastSpecialId = 0xFFFD;
    static constexpr uint16_t kFirstMarkedId = 0xFFF7;  // the first one the text may mark used

    const RecordPass& pass_;
    StyleTable<settings_records::kPageStyleRecordSize> page_;
    StyleTable<settings_records::kTextStyleRecordSize> text_;
    SpecialStyleUse specialUsed_;
};

}  // namespace vlk
