// The font table's lifetime, lookups and external-character fonts.
#include "control/styles/font_table.h"

#include "control/styles/font_default_records.h"
#include "platform/text/font_service.h"

namespace vlk {

namespace {

// The file name of a path without its folder and extension.
std::u16string_view FileStemOfPath(std::u16string_view path) {
    // With "D:\fonts\EUDC.TTE" the last separator is the second backslash, the name is "EUDC.TTE"
    // and the result "EUDC". A name without a dot is kept whole, because substr accepts npos as
    // its length.
    const size_t separator = path.find_last_of(u"\\/:");
    std::u16string_view name = separator == std::u16string_view::npos ? path : path.substr(separator + 1);
    return name.substr(0, name.find(u'.'));
}

}  // namespace

CFontTable::CFontTable(CVireonControl* owner) : owner_(owner) {}

CFontTable::~CFontTable() {
    Clear();
}

void CFontTable::Clear() {
    entries_.DeleteAllObjects();
    keyIndex_.Clear();
    // Both cache slots hold plain pointers into the entries just deleted, so they must be emptied
    // along with the map, or the next lookup of a cached id would return a dead entry.
    ForgetCachedEntries();
    for (CWString& path : extCharFontPaths_) path.Free();
}

void CFontTable::ForgetCachedEntries() const {
    recordCache_ = LookupCache{};
    styleCache_ = LookupCache{};
}

CFontEntry* CFontTable::FindEntry(int16_t id) const {
    CFontEntry* entry = nullptr;
    if (id < 0 || !entries_.Lookup(static_cast<uint16_t>(id), entry)) return nullptr;
    return entry;
}

// Looks in both slots whichever one the caller fills, so a font cached for the record getters also
// serves the style lookups. Only a map hit is written to the caller's slot; a missing id is not
// remembered, so a font added under it later is found.
CFontEntry* CFontTable::CachedEntry(int16_t id, LookupCache& slot) const {
    if (id < 0) return nullptr;
    if (recordCache_.id == id) return recordCache_.entry;
    if (styleCache_.id == id) return styleCache_.entry;
    CFontEntry* entry = FindEntry(id);
    if (entry != nullptr) slot = LookupCache{id, entry};
    return entry;
}

const CFontEntry* CFontTable::GetEntry(int16_t id) const {
    return CachedEntry(id, recordCache_);
}

CFontEntry* CFontTable::GetEntryForStyle(int16_t id) {
    return CachedEntry(id, styleCache_);
}

// For a table font the reference points into the entry itself and is valid only as long as that
// entry lives; copy the description if the table may change meanwhile.
const CFontDescription& CFontTable::GetFontRecordRef(int16_t id) const {
    if (const CFontEntry* entry = GetEntry(id)) return entry->Normalized;
    return DefaultFontDescription(id == kDefaultAId ? plat::DefaultFont::kA : plat::DefaultFont::kB);
}

void CFontTable::GetFontRecord(uint16_t id, FontRecord& record) const {
    // The cast turns ids with bit 15 set into negative ones: 0xFFFC becomes -4 and selects default
    // A, while 0xFFFF becomes -1 and selects default B.
    StoreFontRecord(GetFontRecordRef(static_cast<int16_t>(id)), record);
}

bool CFontTable::GetDescription(int16_t id, CFontDescription& out) const {
    const CFontEntry* entry = GetEntry(id);
    if (entry == nullptr) return false;
    out = entry->Description;
    return true;
}

int32_t CFontTable::GetDescriptionKind(int16_t id, CFontDescription& out) const {
    const CFontEntry* entry = GetEntry(id);
    if (entry == nullptr) return 0;
    out = entry->Description;
    return entry->Kind() == CFontEntry::kKindUnnormalized ? -1 : 1;
}

// Goes straight to the map, so asking for a key does not displace the entry held in either cache
// slot.
bool CFontTable::GetFontKey(int16_t id, CWString& out) const {
    const CFontEntry* entry = FindEntry(id);
    out = entry != nullptr ? entry->Key : CWString();
    return entry != nullptr;
}

bool CFontTable::GetFaceName(int16_t id, CWString& out) const {
    const CFontEntry* entry = FindEntry(id);
    out = entry != nullptr ? CWString(entry->Description.FaceName()) : CWString();
    return entry != nullptr;
}

bool CFontTable::GetStyleName(int16_t id, CWString& out) const {
    const CFontEntry* entry = GetEntry(id);
    out = entry != nullptr ? CWString(entry->Description.StyleName()) : CWString();
    return entry != nullptr;
}

// Composes the key from the resolved names on each call, so it can differ from the stored Key that
// GetFontKey returns. Unlike the other name getters, it leaves out unchanged when the id is
// unknown.
bool CFontTable::GetRecordKey(int16_t id, CWString& out) const {
    const CFontEntry* entry = FindEntry(id);
    if (entry == nullptr) return false;
    ComposeKey(entry->Normalized.FaceName(), entry->Normalized.StyleName(), out);
    return true;
}

bool CFontTable::GetFontByName(std::u16string_view key, int16_t& outId, CFontDescription& out) const {
    CFontEntry* entry = nullptr;
    if (!FindByKey(key, outId, &entry)) return false;
    out = entry->Description;
    return true;
}

// The index yields the id and the map the entry, so both must be kept in step when entries come or
// go. On a miss outId becomes kNoFont, but outEntry is not written.
bool CFontTable::FindByKey(std::u16string_view key, int16_t& outId, CFontEntry** outEntry) const {
    uint16_t id = 0;
    CFontEntry* entry = keyIndex_.Find(key, id) ? FindEntry(static_cast<int16_t>(id)) : nullptr;
    if (entry == nullptr) {
        outId = kNoFont;
        return false;
    }
    outId = static_cast<int16_t>(id);
    if (outEntry != nullptr) *outEntry = entry;
    return true;
}

// Translates the entry's flag bits into style classes: kSimulateBold alone gives 0x40000, and bold
// with italic gives 0x60000. kNoSimulation is a bit of its own, so the answer is never 0, not even
// for an unknown id.
uint32_t CFontTable::GetStyleSimulation(int16_t id) {
    CFontEntry* entry = GetEntryForStyle(id);
    if (entry == nullptr) return kNoSimulation;
    const uint32_t bits = ComputeSimulationFlags(*entry);
    uint32_t styleClass = 0;
    if ((bits & CFontEntry::kSimulateBold) != 0) styleClass |= kSimulatedBold;
    if ((bits & CFontEntry::kSimulateItalic) != 0) styleClass |= kSimulatedItalic;
    return styleClass != 0 ? styleClass : kNoSimulation;
}

bool CFontTable::IsJapaneseFont(int16_t id) const {
    const CFontEntry* entry = GetEntry(id);
    return entry != nullptr && (entry->Description.classBits & plat::font_class::kJapanese) != 0;
}

bool CFontTable::IsRomanFont(int16_t id) const {
    const CFontEntry* entry = GetEntry(id);
    return entry != nullptr && (entry->Description.classBits & plat::font_class::kRoman) != 0;
}

int32_t CFontTable::CountUnnormalizedFonts() const {
    int32_t count = 0;
    // Walks by position rather than by id, since ids may have gaps.
    for (uint32_t index = 0; index < entries_.GetCount(); ++index) {
        if (entries_.GetObjectAt(index)->Kind() == CFontEntry::kKindUnnormalized) ++count;
    }
    return count;
}

// The kind indexes both the paths and the default faces without a check, so it must be 0 or 1, as
// the two public getters pass it. After Clear the paths are empty and the default faces apply
// again.
bool CFontTable::GetExtCharFontOfKind(int32_t kind, CFontDescription& out) const {
    static constexpr std::u16string_view kDefaultFaces[] = {u"QFGAIJ", u"QFHGAIJ"};
    const CWString& path = extCharFontPaths_[kind];
    const std::u16string_view face = path.IsEmpty() ? kDefaultFaces[kind] : FileStemOfPath(path.View());
    return plat::CurrentFontService().ExternalCharFont(kind, face, out);
}

bool CFontTable::GetExtCharFont(CFontDescription& out) const {
    return GetExtCharFontOfKind(0, out);
}

bool CFontTable::GetExtCharFont2(CFontDescription& out) const {
    return GetExtCharFontOfKind(1, out);
}

}  // namespace vlk
