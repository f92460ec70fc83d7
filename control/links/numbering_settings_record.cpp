// Record 0x2001 of the edit style stream: the numbering formats that differ from the built-in
// ones or that links use, and the reference style name.
#include <algorithm>

#include "control/links/format_kind.h"
#include "control/links/link_resources.h"
#include "control/links/link_table.h"
#include "control/links/numbering_settings.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

namespace format_item {
constexpr uint16_t kLevelCount = 0;
constexpr uint16_t kCharacters = 1;
constexpr uint16_t kKinds = 2;
constexpr uint16_t kParent = 3;
constexpr uint16_t kStyleName = 4;
constexpr uint16_t kReferenceName = 5;
constexpr uint16_t kFonts = 6;
constexpr uint16_t kEnd = 0xFFFF;
}  // namespace format_item
// Set on an area key, this bit means a 32-bit area id follows instead of a 16-bit one. The writer
// never sets it; the reader accepts both forms.
constexpr uint16_t kWideIdBit = 0x8000;
// Shares the value 3 with format_item::kParent, so a bare 3 can only be told apart by its position
// in the record.
constexpr uint16_t kLayoutBoxKey = 3;
// In bytes, level word included: 102 leaves room for (102 - 2) / 2 = 50 units.
constexpr uint16_t kMaxUnitsItemLength = 102;

// The length word counts the bytes after itself, level word included, but neither the id nor the
// length word: 3 units give 2 + 2 * 3 = 8.
template <class Unit>
void AppendLevelItem(plat::BigEndianAppender& out, uint16_t id, int16_t level, const Unit* units, size_t n) {
    out.Append(id);
    out.Append(static_cast<uint16_t>(2 + 2 * n));
    out.Append(level);
    for (size_t i = 0; i < n; ++i) out.Append(static_cast<uint16_t>(units[i]));
}

// Characters must come before the other items of a level, because reading them resets the whole
// level. The parent items must run upward and end with the last level, since that one tells the
// reader that the next bare 3 is an area key.
void AppendBlock(plat::BigEndianAppender& out, const CNumberingDef& def) {
    out.Append(uint16_t{format_item::kLevelCount});
    out.Append(uint16_t{2});
    out.Append(def.levelCount);
    for (int16_t i = 0; i < kNumberingLevels; ++i) {
        const NumberingLevel& level = def.levels[static_cast<size_t>(i)];
        AppendLevelItem(out, format_item::kCharacters, i, level.characters.data(), level.Length());
    }
    for (int16_t i = 0; i < kNumberingLevels; ++i) {
        const NumberingLevel& level = def.levels[static_cast<size_t>(i)];
        AppendLevelItem(out, format_item::kKinds, i, level.kinds.data(), level.Length());
    }
    for (int16_t i = 0; i < kNumberingLevels; ++i) {
        out.Append(uint16_t{format_item::kParent});
        out.Append(uint16_t{4});
        out.Append(i);
        out.Append(def.levels[static_cast<size_t>(i)].parent);
    }
    for (int16_t i = 0; i < kNumberingLevels; ++i) {
        const NumberingLevel& level = def.levels[static_cast<size_t>(i)];
        // An empty name gets no item; on reading, the level keeps the name it got when its
        // characters item reset it.
        if (!level.styleName.empty()) AppendLevelItem(out, format_item::kStyleName, i, level.styleName.data(), level.styleName.size());
    }
    for (int16_t i = 0; i < kNumberingLevels; ++i) {
        const NumberingLevel& level = def.levels[static_cast<size_t>(i)];
        AppendLevelItem(out, format_item::kFonts, i, level.fonts.data(), std::min(level.Length(), NumberingLevel::kFonts));
    }
}

}  // namespace

bool CNumberingSettings::MustSaveSettings() const {
    const auto defaultName = ResourceStyleName(link_resource::kDefaultStyleName);
    // A default name that cannot be loaded counts as a difference, so the record is written rather
    // than the current name lost.
    if (referenceCount_ > 0 || !defaultName || referenceStyleName_ != *defaultName) return true;
    if (count_ > 0) return true;
    return std::any_of(formats_.begin(), formats_.end(), [this](const auto& def) { return !IsBuiltIn(*def); });
}

int32_t CNumberingSettings::SaveSettings(std::vector<uint8_t>& out) {
    if (!MustSaveSettings()) return 1;
    // Which area keys links use.
    std::vector<NumberingAreaKey> used;
    int32_t visited = 0;
    // The bound on visited ends the walk after count_ + 1 links at the latest, even if the next
    // ids form a loop.
    for (int16_t id = first_; id >= 0 && visited <= count_; ++visited) {
        NumberingLink link;
        if (!ReadLink(id, link)) break;
        if (std::find(used.begin(), used.end(), KeyOf(link)) == used.end()) used.push_back(KeyOf(link));
        id = link.next;
    }
    plat::BigEndianAppender append(out);
    // The body format has no area key: the reader starts out in it, so its block must come first.
    AppendBlock(append, *formats_.front());
    append.Append(uint16_t{format_item::kReferenceName});
    append.Append(static_cast<uint16_t>(referenceStyleName_.size() * 2));
    for (const char16_t unit : referenceStyleName_) append.Append(static_cast<uint16_t>(unit));
    // Runs from the last format down to index 1, leaving out the body format already written: with
    // three formats, 2 and then 1.
    for (size_t i = formats_.size(); i-- > 1;) {
        CNumberingDef& def = *formats_[i];
        const bool usedByLinks = std::find(used.begin(), used.end(), NumberingAreaKey{def.areaKind, def.areaId}) != used.end();
        // The key is written with a 16-bit id, so an area id outside 0 .. 0xFFFF has no form here
        // and its format is skipped.
        if (def.areaKind != kLayoutBoxKey || def.areaId < 0 || def.areaId > 0xFFFF) continue;
        if (!usedByLinks && IsBuiltIn(def)) continue;
        // No length word follows an area key, unlike every other entry. The bare 3 is read as a
        // key because the block before it has already given its last level's parent.
        append.Append(kLayoutBoxKey);
        append.Append(static_cast<uint16_t>(def.areaId));
        AppendBlock(append, def);
        def.usedByCopy = false;
    }
    formats_.front()->usedByCopy = false;
    append.Append(uint16_t{format_item::kEnd});
    append.Append(uint16_t{0});
    return 1;
}

// Everything is parsed into local copies, and the members change only once the end marker is
// reached and all parent chains are free of cycles. A false return therefore leaves the formats
// and the reference name as they were.
bool CNumberingSettings::ParseSettings(std::span<const uint8_t> body, int32_t mode) {
    plat::BigEndianReader reader(body);
    std::vector<std::unique_ptr<CNumberingDef>> formats;
    formats.push_back(std::make_unique<CNumberingDef>(*formats_.front()));
    formats.back()->levels = NumberingLevels{};
    CNumberingDef* def = formats.back().get();
    // A record without a reference name item keeps the present name.
    std::u16string referenceName = referenceStyleName_;
    bool lastLevelParentRead = false;
    for (;;) {
        const uint16_t id = reader.U16();
        if (!reader.Ok()) return false;
        // The end marker needs its zero length word; only then does the lambda check and commit. A
        // body that runs out before the marker fails at the read above.
        if (id == format_item::kEnd) return reader.U16() == 0 && reader.Ok() && [&] {
            for (const auto& made : formats) {
                if (HasParentCycle(made->levels)) return false;
            }
            if (mode == 3 && (referenceName.empty() || !IsTextStyle(referenceName))) referenceName = std::u16string(kStandardStyleName);
            for (size_t i = 1; i < formats.size(); ++i) {
                if (CNumberingDef* existing = FindFormat({formats[i]->areaKind, formats[i]->areaId})) {
                    // Only the levels are replaced, so the existing format object stays in place.
                    // Formats the record does not name are left alone.
                    existing->levels = formats[i]->levels;
                } else {
                    formats_.push_back(std::move(formats[i]));
                }
            }
            formats_.front()->levels = formats.front()->levels;
            referenceStyleName_ = referenceName;
            return true;
        }();
        // Must be tested before the length is read, as a key has none. 0x8003 is a key anywhere; a
        // plain 3 is a parent item until the last level's parent has been read. So 3, 4, 13, -1 is
        // the parent item of level 13, and a following 3, 7 opens the format of area 7.
        if ((id & ~kWideIdBit) == kLayoutBoxKey && (lastLevelParentRead || (id & kWideIdBit) != 0)) {
            const uint32_t areaId = (id & kWideIdBit) != 0 ? reader.U32() : reader.U16();
            if (!reader.Ok() || areaId > 0xFFFF || formats.size() > 0xFFFF) return false;
            formats.push_back(std::make_unique<CNumberingDef>());
            def = formats.back().get();
            def->areaKind = kLayoutBoxKey;
            def->areaId = static_cast<int32_t>(areaId);
            lastLevelParentRead = false;
            continue;
        }
        const uint16_t length = reader.U16();
        if (!reader.Ok()) return false;
        switch (id) {
            case format_item::kLevelCount: {
                // The count is only checked for range, not stored; the levels are filled by their
                // own items.
                if (length != 2) return false;
                const int16_t count = reader.I16();
                if (count < 1 || count > kNumberingLevels) return false;
                break;
            }
            case format_item::kCharacters:
            case format_item::kKinds:
            case format_item::kStyleName:
            case format_item::kFonts: {
                const size_t limit = id == format_item::kStyleName ? 2 + 2 * kLinkStyleNameUnits : kMaxUnitsItemLength;
                // The minimum of 2 keeps length - 2 below from wrapping, and the limit is what
                // bounds the copies into the level's arrays.
                if (length < 2 || length % 2 != 0 || length > limit) return false;
                const int16_t index = reader.I16();
                std::vector<uint16_t> units((length - 2) / 2);
                if (index < 0 || index >= kNumberingLevels || !reader.ReadInts(std::span<uint16_t>(units))) return false;
                NumberingLevel& level = def->levels[static_cast<size_t>(index)];
                if (id == format_item::kCharacters) {
                    // Drops whatever earlier items set for this level, its parent and style name
                    // included.
                    level = NumberingLevel{};
                    std::copy(units.begin(), units.end(), level.characters.begin());
                } else if (id == format_item::kKinds) {
                    std::transform(units.begin(), units.end(), level.kinds.begin(), format_kind::FromStored);
                } else if (id == format_item::kStyleName) {
                    level.styleName.assign(units.begin(), units.end());
                    if (mode == 3 && !IsTextStyle(level.styleName)) level.styleName = std::u16string(kStandardStyleName);
                } else {
                    const size_t n = std::min(units.size(), NumberingLevel::kFonts);
                    std::copy_n(units.begin(), n, level.fonts.begin());
                    // A list holding nothing but 0xFFFF does not set the flag.
                    if (std::any_of(units.begin(), units.end(), [](uint16_t f) { return f != 0xFFFF; })) level.fontsPresent = 1;
                }
                break;
            }
            case format_item::kParent: {
                if (length != 4) return false;
                const int16_t index = reader.I16();
                const int16_t parent = reader.I16();
                if (index < 0 || index >= kNumberingLevels || parent < -1 || parent >= kNumberingLevels) return false;
                def->levels[static_cast<size_t>(index)].parent = parent;
                // Stays set through the style name, font and reference name items that follow,
                // until the next area key clears it.
                lastLevelParentRead = index == kNumberingLevels - 1;
                break;
            }
            case format_item::kReferenceName: {
                // No level word here, so the limit lacks the extra 2 bytes of the level items.
                // Length 0 is accepted and gives an empty name, which mode 3 replaces at the end.
                if (length % 2 != 0 || length > 2 * kLinkStyleNameUnits) return false;
                std::vector<uint16_t> units(length / 2);
                if (!reader.ReadInts(std::span<uint16_t>(units))) return false;
                referenceName.assign(units.begin(), units.end());
                break;
            }
            default:
                // Unknown items are stepped over by their length, so they do not make the record
                // fail.
                if (!reader.Skip(length)) return false;
                break;
        }
    }
}

int32_t CNumberingSettings::LoadSettings(std::span<const uint8_t> body, int32_t mode) {
    // LoadDefaults fills the current format, so the body format has to be selected before falling
    // back to it.
    current_ = 0;
    if (ParseSettings(body, mode)) return 1;
    return LoadDefaults() == 1 ? 1 : -2;
}

}  // namespace vlk
