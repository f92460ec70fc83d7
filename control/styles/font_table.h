#pragma once
// The document font table: turns the 16-bit font ids that attributes, styles and page layouts
// hold into fonts. One belongs to each document model, which creates it empty with the control
// as its owner; tables of other document images have no owner. Table ids are 0..32767; an id
// with bit 15 set names no table font and is answered with a default description.
//
// The table is saved as the stream "Font" with only the fonts that are marked used, and can
// merge another document's "Font" stream, giving a remap table from that document's ids to
// this table's ids.

#include <cstdint>
#include <span>
#include <string_view>

#include "control/styles/font_entry.h"
#include "control/styles/font_id_comparison.h"
#include "control/styles/font_key_index.h"
#include "control/styles/header_footer_record.h"
#include "control/textstore/id_map.h"
#include "control/textstore/wide_string.h"

namespace plat {
class IStorage;
}

namespace vlk {

class CIdRemapTable;
class CVireonControl;
struct CAreaFormat;
struct CDocPageLayout;
struct CPageLayoutStyle;
struct CTextLayoutStyle;

class CFontTable final : public IFontRecordSource {
public:
    static constexpr uint32_t kMaxEntries = 32768;
    static constexpr int16_t kNoFont = -1;
    static constexpr int16_t kDefaultAId = -4;  // answered with default description A
    // Style classes of GetStyleSimulation.
    static constexpr uint32_t kNoSimulation = 0x10000;
    static constexpr uint32_t kSimulatedItalic = 0x20000;
    static constexpr uint32_t kSimulatedBold = 0x40000;

    explicit CFontTable(CVireonControl* owner);
    ~CFontTable();
    CFontTable(const CFontTable&) = delete;
    CFontTable& operator=(const CFontTable&) = delete;

    CVireonControl* GetOwner() const { return owner_; }
    uint32_t GetCount() const { return entries_.GetCount(); }
    // Deletes every entry and empties both external-character font paths; the used count is
    // kept (a save recomputes the marks first).
    void Clear();

    // Lookups. The two getters keep one cached entry each: GetEntry for the record getters,
    // GetEntryForStyle for variant resolution.
    const CFontEntry* GetEntry(int16_t id) const;
    CFontEntry* GetEntryForStyle(int16_t id);
    // The font record of a table font; default A for -4, default B for other ids.
    void GetFontRecord(uint16_t id, FontRecord& record) const override;
    // The description whose first 104 bytes are that font record.
    const CFontDescription& GetFontRecordRef(int16_t id) const;
    [[nodiscard]] bool GetDescription(int16_t id, CFontDescription& out) const;
    // The effective description and -1 for a font the font service did not know, 1 for
    // others; 0 when the id is not in the table.
    [[nodiscard]] int32_t GetDescriptionKind(int16_t id, CFontDescription& out) const;
    // The three forms of a font's name: key (face,style), face name, style name. False with
    // an empty string when the id is not in the table.
    [[nodiscard]] bool GetFontKey(int16_t id, CWString& out) const;
    [[nodiscard]] bool GetFaceName(int16_t id, CWString& out) const;
    [[nodiscard]] bool GetStyleName(int16_t id, CWString& out) const;
    // face,style of the resolved description.
    [[nodiscard]] bool GetRecordKey(int16_t id, CWString& out) const;
    [[nodiscard]] bool GetFontByName(std::u16string_view key, int16_t& outId, CFontDescription& out) const;
    // The first entry in id order whose key equals key (code units compared), found through
    // the key index; id -1 when none.
    [[nodiscard]] bool FindByKey(std::u16string_view key, int16_t& outId, CFontEntry** outEntry = nullptr) const;
    // The style class under which the font service draws the font: kNoSimulation, or
    // kSimulatedBold and kSimulatedItalic alone or together. kNoSimulation for other ids.
    uint32_t GetStyleSimulation(int16_t id);
    bool IsJapaneseFont(int16_t id) const;
    bool IsRomanFont(int16_t id) const;
    int32_t CountUnnormalizedFonts() const;

    // Adding fonts.
    // face + "," + style, or face + ",標準" when style is empty.
    static void ComposeKey(std::u16string_view face, std::u16string_view style, CWString& out);
    // The id of the font of a description, added when new. A description whose orientation
    // is 1 carries code page 932 names: they are converted in place and the orientation set
    // to 0. An empty style name becomes "標準" in place. False with id -1 on failure.
    [[nodiscard]] bool FindOrAddFont(int16_t& outId, CFontDescription& description);
    // The entry with this key, else a new one under the lowest free id. False with id -1 when
    // the table is full or memory runs out.
    [[nodiscard]] bool FindOrAddEntry(int16_t& outId, const CFontDescription& description, std::u16string_view key);
    // The entry with this key (face,style), else the font service's description of that name
    // added under the key of its own face and style. 1 with the id, 0 with -1.
    [[nodiscard]] int32_t FindOrAddByName(int16_t& outId, std::u16string_view key);
    // A new entry under a given id (0..32767), keyed by the face and style of its effective
    // description (what a save writes, so that the entry loads back under the same key); false
    // when the id is taken or invalid, the table is full or memory runs out.
    [[nodiscard]] bool AddEntryWithId(int16_t id, const CFontDescription& description);
    // The font id of font id with bold and italic forced on (> 0), off (0) or left (< 0).
    [[nodiscard]] bool ResolveStyledFont(int16_t id, int32_t bold, int32_t italic, int16_t& outId);
    // A Japanese (Roman) face: the first such font of the table, else the well-known default
    // face, else the first installed face of the script. Non-zero when found, else 0 with -1.
    [[nodiscard]] int32_t GetDefaultJapaneseFont(int16_t& outId);
    [[nodiscard]] int32_t GetDefaultRomanFont(int16_t& outId);

    // Used marks, for saving only the fonts in use. Each marking call returns true as soon as
    // every entry is used.
    bool MarkFontUsed(int16_t id);
    bool MarkFontIdsUsed(std::span<const int16_t> ids);
    bool MarkAreaFormatFonts(const CAreaFormat& format);
    bool MarkHeaderFooterFonts(std::span<const CHeaderFooterRecord, CHeaderFooterRecord::kAreaCount> records);
    // The body format, the footnote-area format and the nine header/footer formats.
    bool MarkPageLayoutFonts(const CDocPageLayout& layout);
    bool MarkPageStyleFonts(const CPageLayoutStyle& style);
    bool MarkTextStyleFonts(const CTextLayoutStyle& style);
    // all == 0: no entry is used any more (kept marks stay); otherwise MarkAllUsed.
    void ClearUsedMarks(int32_t all);
    void MarkAllUsed();
    // Deletes the entries neither used nor kept.
    void PurgeNotInUse();
    int32_t GetUsedCount() const { return usedCount_; }

    // The stream "Font". Save: 1, or 0 on failure (the storage then has no "Font" element, or
    // is untouched when the stream could not be made). Load: 1, also when there is no stream;
    // 0 on a bad stream, leaving the table unchanged. MergeFrom: 1 (also for a stream of
    // another version), 0 on a bad stream.
    [[nodiscard]] int32_t Save(plat::IStorage* storage);
    [[nodiscard]] int32_t Load(plat::IStorage* storage);
    [[nodiscard]] int32_t MergeFrom(plat::IStorage* storage, CIdRemapTable& remap);

    // The files of the document's two external-character fonts (kind 0 and kind 1).
    void SetExtCharFontPath(std::u16string_view path) { extCharFontPaths_[0] = CWString(path); }
    void SetExtCharFontPath2(std::u16string_view path) { extCharFontPaths_[1] = CWString(path); }
    const CWString& GetExtCharFontPath() const { return extCharFontPaths_[0]; }
    const CWString& GetExtCharFontPath2() const { return extCharFontPaths_[1]; }
    // The font service's description of the external-character font of kind 0 (1), named by
    // the file of its path or "QFGAIJ" ("QFHGAIJ") when there is none.
    [[nodiscard]] bool GetExtCharFont(CFontDescription& out) const;
    [[nodiscard]] bool GetExtCharFont2(CFontDescription& out) const;

private:
    struct LookupCache {
        int16_t id = kNoFont;
        CFontEntry* entry = nullptr;
    };

    [[nodiscard]] CFontEntry* FindEntry(int16_t id) const;
    CFontEntry* CachedEntry(int16_t id, LookupCache& slot) const;
    void ForgetCachedEntries() const;
    // Bits 8-15 of the entry's flags, the simulation bits computed on first use.
    uint32_t ComputeSimulationFlags(CFontEntry& entry) const;
    // Adds the entry under the lowest free id; -1 when the table is full or the map cannot grow.
    int16_t AddNewEntry(std::unique_ptr<CFontEntry> entry);
    // Puts the entry into the map and the key index under id; false, with neither changed and
    // the entry deleted, when the id is taken or memory runs out.
    [[nodiscard]] bool InsertEntry(uint16_t id, std::unique_ptr<CFontEntry> entry);
    [[nodiscard]] int32_t GetDefaultFont(uint32_t classBit, std::u16string_view wellKnownKey, uint32_t filter, int16_t& outId);
    bool AllEntriesUsed() const { return usedCount_ >= static_cast<int32_t>(GetCount()); }
    void MarkEntryUsed(CFontEntry& entry);
    [[nodiscard]] bool GetExtCharFontOfKind(int32_t kind, CFontDescription& out) const;

    CVireonControl* owner_;
    CIdMap<CFontEntry> entries_;
    CFontKeyIndex keyIndex_;  // the ids of entries_ by key
    mutable LookupCache recordCache_;
    mutable LookupCache styleCache_;
    int32_t usedCount_ = 0;
    CWString extCharFontPaths_[2];
};

// The id in `to` of the font that `id` names in `from`, entered in `to` when new. Ids with bit
// 15 set (no font, the following codes) stay as they are; an id `from` does not hold, or a font
// `to` cannot take, gives no font (-1).
[[nodiscard]] int16_t TranslateFontId(int16_t id, const CFontTable& from, CFontTable& to);

}  // namespace vlk
