// The numbering formats of the document: one per area key, their defaults and level settings.
#include <string>

#include "control/core/runtime/registry_key.h"
#include "control/links/link_resources.h"
#include "control/links/link_snapshot.h"
#include "control/links/numbering_settings.h"
#include "control/links/number_to_text.h"
#include "control/styles/layout_style_sheet.h"

namespace vlk {

namespace {

// Keeps one set of 14 levels per area key, with one set selected as current, and a separate
// reference style name. The level getters and setters work on the selected set, so SelectFormat
// must run first when another area is meant. Defaults come from the registry when its values are
// complete and free of parent cycles, otherwise from the built-in resource. A setter that changes
// something records the old state in the journal, then writes the new one and calls MarkModified;
// replaying a snapshot follows the same order once its bytes have been checked.
constexpr std::u16string_view kLevelsKey = u"System\\Document\\Numbering";
constexpr std::u16string_view kReferenceKey = u"System\\Document\\NumberingRefer";

std::u16string NumberedName(std::u16string_view name, int32_t n) {
    std::u16string text(name);
    for (const char c : std::to_string(n)) text.push_back(static_cast<char16_t>(c));
    return text;
}

bool IsLevel(int16_t level) { return level >= 0 && level < kNumberingLevels; }

}  // namespace

CNumberingDef* CNumberingSettings::FindFormat(NumberingAreaKey key) const {
    for (const auto& def : formats_) {
        if (def->areaKind == key.kind && def->areaId == key.id) return def.get();
    }
    return nullptr;
}

// An unknown key falls back to the first set, so formats_ must not be empty.
const CNumberingDef& CNumberingSettings::FormatOf(NumberingAreaKey key) const {
    const CNumberingDef* def = FindFormat(key);
    return def != nullptr ? *def : *formats_.front();
}

bool CNumberingSettings::IsTextStyle(std::u16string_view name) const {
    const CLayoutStyleSheet* sheet = StyleSheet();
    return sheet != nullptr && !name.empty() && sheet->GetTextStyleByName(name, nullptr, nullptr) == 1;
}

// The search fills a local first and id is written only on success, so the caller's value survives
// a miss.
bool CNumberingSettings::StyleIdOf(std::u16string_view name, uint16_t& id) const {
    const CLayoutStyleSheet* sheet = StyleSheet();
    uint16_t found = 0xFFFF;
    if (sheet == nullptr || name.empty() || sheet->GetTextStyleByName(name, &found, nullptr) != 1) return false;
    id = found;
    return true;
}

// Makes the area's set current and creates it when there is none, so 1 is the sole result;
// HasFormat asks without creating.
int32_t CNumberingSettings::SelectFormat(int32_t areaKind, int32_t areaId) {
    for (size_t i = 0; i < formats_.size(); ++i) {
        if (formats_[i]->areaKind == areaKind && formats_[i]->areaId == areaId) {
            current_ = i;
            return 1;
        }
    }
    auto def = std::make_unique<CNumberingDef>();
    def->areaKind = areaKind;
    def->areaId = areaId;
    // Without resources the levels stay empty; the format still exists.
    static_cast<void>(LoadDefaultLevels(*def));
    formats_.push_back(std::move(def));
    // current_ is an index, so it stays right when a push_back moves the vector's storage.
    current_ = formats_.size() - 1;
    return 1;
}

int32_t CNumberingSettings::HasFormat(int32_t areaKind, int32_t areaId) const {
    return FindFormat({areaKind, areaId}) != nullptr ? 1 : 0;
}

bool CNumberingSettings::LoadDefaultLevels(CNumberingDef& def) const {
    CRegistryKey key;
    if (key.Open(kLevelsKey) == 1) {
        NumberingLevels levels{};
        bool complete = true;
        // Registry names count from 1: level index 0 reads Format1, ParentNumber1 and
        // StyleSheetName1. One missing value gives up the whole registry set, so levels from the
        // two sources are never mixed.
        for (int16_t i = 0; i < kNumberingLevels && complete; ++i) {
            std::u16string format;
            std::u16string parent;
            std::u16string name;
            complete = key.GetString(NumberedName(u"Format", i + 1), format) == 1 &&
                       key.GetString(NumberedName(u"ParentNumber", i + 1), parent) == 1 &&
                       key.GetString(NumberedName(u"StyleSheetName", i + 1), name) == 1;
            if (!complete) break;
            NumberingLevel& level = levels[static_cast<size_t>(i)];
            static_cast<void>(ParseNumberingFormat(format, kNumberingLevels, level));  // a bad tail keeps the head
            // "-1" is caught first because ParseDecimalDigits counts the minus as 0 and would
            // return 1, making level 0 the parent.
            const int32_t value = parent == u"-1" ? 0 : ParseDecimalDigits(parent);
            // The registry's parent counts from 1: "3" becomes index 2, while 0, the -1 for an
            // overlong text and anything above 14 become -1.
            level.parent = value >= 1 && value <= kNumberingLevels ? static_cast<int16_t>(value - 1) : int16_t{-1};
            level.styleName = IsTextStyle(name) ? name.substr(0, kLinkStyleNameUnits) : std::u16string(kStandardStyleName);
        }
        // Registry parents that run in a circle are refused with the rest of the registry's levels.
        if (complete && !HasParentCycle(levels)) {
            def.levels = levels;
            return true;
        }
    }
    const auto builtIn = BuiltInNumberingLevels();
    if (!builtIn) return false;
    def.levels = *builtIn;
    return true;
}

int32_t CNumberingSettings::LoadDefaults() {
    CRegistryKey key;
    std::u16string name;
    if (key.Open(kReferenceKey) == 1 && key.GetString(u"StyleSheetName", name) == 1) {
        referenceStyleName_ = IsTextStyle(name) ? name.substr(0, kLinkStyleNameUnits) : std::u16string(kStandardStyleName);
    } else {
        const auto resourceName = ResourceStyleName(link_resource::kDefaultStyleName);
        // Failing here leaves both the reference style and the current levels as they were.
        if (!resourceName) return 0;
        referenceStyleName_ = *resourceName;
    }
    return LoadDefaultLevels(*formats_[current_]) ? 1 : 0;
}

// Compares whole levels, so a different style name, font or parent is enough to give false, as is
// a built-in resource that cannot be loaded.
bool CNumberingSettings::IsBuiltIn(const CNumberingDef& def) const {
    const auto builtIn = BuiltInNumberingLevels();
    return builtIn && def.levels == *builtIn;
}

int32_t CNumberingSettings::GetFormatText(int16_t level, std::u16string& text) const {
    if (!IsLevel(level)) return 0;
    return PrintNumberingFormat(CurrentFormat().levels[static_cast<size_t>(level)], kNumberingLevels, text);
}

int32_t CNumberingSettings::SetFormatText(int16_t level, std::u16string_view text) {
    if (!IsLevel(level)) return 0;
    NumberingLevel& target = formats_[current_]->levels[static_cast<size_t>(level)];
    // Parsing wipes and refills its target even when it fails, so it works on a copy; that copy
    // also carries over the parent and style name, which parsing leaves alone.
    NumberingLevel parsed = target;
    if (ParseNumberingFormat(text, kNumberingLevels, parsed) != 1) return 0;
    // JournalLevel reads the level as it stands, so it must run before the assignment.
    JournalLevel({formats_[current_]->areaKind, formats_[current_]->areaId}, level);
    target = parsed;
    MarkModified();
    return 1;
}

int16_t CNumberingSettings::GetParent(int16_t level) const {
    return IsLevel(level) ? CurrentFormat().levels[static_cast<size_t>(level)].parent : int16_t{-1};
}

int32_t CNumberingSettings::SetParent(int16_t level, int16_t parent) {
    if (!IsLevel(level) || parent < -1 || parent >= kNumberingLevels) return 0;
    NumberingLevels& levels = formats_[current_]->levels;
    // The range checks above come first because WouldCloseCycle shifts by level.
    if (WouldCloseCycle(levels, level, parent)) return 0;
    if (levels[static_cast<size_t>(level)].parent != parent) {
        JournalLevel({formats_[current_]->areaKind, formats_[current_]->areaId}, level);
        levels[static_cast<size_t>(level)].parent = parent;
        MarkModified();
    }
    return 1;
}

std::u16string CNumberingSettings::GetLevelStyleName(int16_t level) const {
    return IsLevel(level) ? CurrentFormat().levels[static_cast<size_t>(level)].styleName : std::u16string();
}

int32_t CNumberingSettings::SetLevelStyleName(int16_t level, std::u16string_view name) {
    if (!IsLevel(level)) return 0;
    JournalLevel({formats_[current_]->areaKind, formats_[current_]->areaId}, level);
    // The cut keeps the name within the bound that RestoreLevel uses when it reads the snapshot
    // back.
    formats_[current_]->levels[static_cast<size_t>(level)].styleName = std::u16string(name.substr(0, kLinkStyleNameUnits));
    MarkModified();
    return 1;
}

int32_t CNumberingSettings::SetReferenceStyleName(std::u16string_view name) {
    JournalReferenceStyle();
    referenceStyleName_ = std::u16string(name.substr(0, kLinkStyleNameUnits));
    MarkModified();
    return 1;
}

// Goes through the sets of all areas, not just the current one, and journals each matching level
// before changing it. A result of 1 means that at least one name matched.
int32_t CNumberingSettings::RenameStyle(std::u16string_view oldName, std::u16string_view newName) {
    int32_t renamed = 0;
    const std::u16string kept(newName.substr(0, kLinkStyleNameUnits));
    for (const auto& def : formats_) {
        for (int16_t level = 0; level < kNumberingLevels; ++level) {
            std::u16string& name = def->levels[static_cast<size_t>(level)].styleName;
            if (name != oldName) continue;
            JournalLevel({def->areaKind, def->areaId}, level);
            name = kept;
            renamed = 1;
        }
    }
    if (referenceStyleName_ == oldName) {
        JournalReferenceStyle();
        referenceStyleName_ = kept;
        renamed = 1;
    }
    return renamed;
}

// ---- The undo snapshots ----

void CNumberingSettings::JournalLevel(NumberingAreaKey key, int16_t level) {
    const CNumberingDef* def = FindFormat(key);
    if (def == nullptr || !IsLevel(level)) return;
    const NumberingLevel& held = def->levels[static_cast<size_t>(level)];
    std::vector<uint8_t> bytes;
    plat::LittleEndianAppender out(bytes);
    // The order and widths here must match the reads in RestoreLevel: key, level count, level,
    // format arrays, parent, style name.
    out.Append(key.kind);
    out.Append(key.id);
    out.Append(def->levelCount);
    out.Append(level);
    AppendFormatArrays(out, held.characters, held.kinds, held.fontsPresent, held.fonts);
    out.Append(held.parent);
    AppendSnapshotText(out, held.styleName);
    chainJournal_.RecordSnapshot(kLevelCode, bytes);
}

// Decodes into a local level and checks it before the held one is touched, so a rejected snapshot
// changes nothing.
bool CNumberingSettings::RestoreLevel(std::span<const uint8_t> bytes) {
    plat::LittleEndianReader in(bytes);
    NumberingAreaKey key;
    key.kind = in.I32();
    key.id = in.I32();
    const int16_t levelCount = in.I16();
    const int16_t level = in.I16();
    NumberingLevel restored;
    if (!ReadFormatArrays(in, restored.characters, restored.kinds, restored.fontsPresent, restored.fonts)) return false;
    restored.parent = in.I16();
    if (!ReadSnapshotText(in, kLinkStyleNameUnits, restored.styleName) || in.Remaining() != 0) return false;
    CNumberingDef* def = FindFormat(key);
    // IsLevel is tested before WouldCloseCycle shifts by level. The cycle test runs against the
    // present parents, which may differ from those at the time of recording.
    if (def == nullptr || !IsLevel(level) || levelCount < 1 || levelCount > kNumberingLevels || restored.parent < -1 ||
        restored.parent >= kNumberingLevels || WouldCloseCycle(def->levels, level, restored.parent)) {
        return false;
    }
    // The state being replaced is recorded in turn; once restored is moved in, it is gone.
    JournalLevel(key, level);
    def->levelCount = levelCount;
    def->levels[static_cast<size_t>(level)] = std::move(restored);
    MarkModified();
    return true;
}

void CNumberingSettings::JournalReferenceStyle() {
    std::vector<uint8_t> bytes;
    plat::LittleEndianAppender out(bytes);
    AppendSnapshotText(out, referenceStyleName_);
    chainJournal_.RecordSnapshot(kReferenceStyleCode, bytes);
}

bool CNumberingSettings::RestoreReferenceStyle(std::span<const uint8_t> bytes) {
    plat::LittleEndianReader in(bytes);
    std::u16string name;
    if (!ReadSnapshotText(in, kLinkStyleNameUnits, name) || in.Remaining() != 0) return false;
    JournalReferenceStyle();
    referenceStyleName_ = std::move(name);
    MarkModified();
    return true;
}

// The code recorded with the snapshot picks the decoder; an unknown code gives false and changes
// nothing.
bool CNumberingSettings::ReplaySnapshot(uint32_t code, std::span<const uint8_t> bytes) {
    if (code == kLevelCode) return RestoreLevel(bytes);
    if (code == kReferenceStyleCode) return RestoreReferenceStyle(bytes);
    return false;
}

}  // namespace vlk
