// Adding fonts to the font table: by description, by key and by name; the bold and italic
// variants of a font; the default faces.
#include <new>

#include "control/styles/font_table.h"
#include "platform/base/exceptions.h"
#include "platform/text/font_service.h"

namespace vlk {

namespace {

// Flag-word bits of a derived variant: the simulation bits of the queried face, and the mark
// of a description made from another one.
constexpr uint32_t kQueriedStyleFlags = 0x0F000000;
constexpr uint32_t kDerivedVariantFlag = 0x80000000;

constexpr uint32_t kJapaneseDefaultsFilter = plat::font_filter::kRegularOnly | plat::font_filter::kJapaneseFaces;
constexpr uint32_t kRomanDefaultsFilter = plat::font_filter::kRegularOnly | plat::font_filter::kRomanFaces;

// Runs an add that allocates; a memory shortage makes it fail.
template <class AddFn>
bool FailingOnMemoryShortage(AddFn add) {
    // The add may meet either the standard library's memory exception or the platform's, and both
    // become a false result. Any other exception passes on to the caller.
    try {
        return add();
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const plat::CMemoryException&) {
        return false;
    }
}

// The font service's description of the entry's face with the emphasis of styleClass: asked
// by the entry's key, else by the key of its resolved description, in which case the entry's
// own description takes the emphasis of the answer.
[[nodiscard]] bool QueryStyledFace(const CFontEntry& entry, uint32_t styleClass, CFontDescription& out) {
    const plat::FontService& service = plat::CurrentFontService();
    if (service.QueryFont(entry.Key.View(), styleClass, out)) return true;
    CWString recordKey;
    // The entry's own key led to no face, so the names of its resolved description make a second
    // key. The answer goes into a separate description, since out is to start from the entry's
    // own.
    CFontTable::ComposeKey(entry.Normalized.FaceName(), entry.Normalized.StyleName(), recordKey);
    CFontDescription queried;
    if (!service.QueryFont(recordKey.View(), styleClass, queried)) return false;
    // Starting from the entry's own description keeps its face name and its other values. In the
    // flags only the four queried style bits are exchanged and the top bit is set: own flags
    // 0x01000010 with queried flags 0x02000003 give 0x82000010.
    out = entry.Description;
    out.weight = queried.weight;
    out.italic = queried.italic;
    out.flags = (out.flags & ~kQueriedStyleFlags) | (queried.flags & kQueriedStyleFlags) | kDerivedVariantFlag;
    out.SetStyleName(queried.StyleName());
    return true;
}

}  // namespace

// An empty style takes the name of the regular style, so a face without a style and the same face
// with the regular style named share one key. Face "A" with style "B" gives "A,B". Earlier text in
// out is replaced.
void CFontTable::ComposeKey(std::u16string_view face, std::u16string_view style, CWString& out) {
    const std::u16string_view styleName = style.empty() ? plat::kRegularStyleName : style;
    out.Assign(face.data(), static_cast<int32_t>(face.size()));
    out.Append(u",", 1);
    out.Append(styleName.data(), static_cast<int32_t>(styleName.size()));
}

// The answer is worked out once and kept in the entry's flags, where kSimulationKnown marks it as
// done even if neither emphasis bit is set. A later change of the description goes unnoticed while
// that mark stands.
uint32_t CFontTable::ComputeSimulationFlags(CFontEntry& entry) const {
    if ((entry.Flags & CFontEntry::kSimulationKnown) == 0) {
        const CFontDescription& description = entry.Description;
        uint32_t bits = CFontEntry::kSimulationKnown;
        if (description.italic != 0) bits |= CFontEntry::kSimulateItalic;
        if ((description.flags & plat::font_flag::kSimulatedBold) != 0) {
            bits |= CFontEntry::kSimulateBold;
        } else {
            // Bold is judged against the weight of the face itself, so that a face heavy by design
            // is not taken for an emboldened one: a description of weight 700 is bold over a face
            // of 400, but not over a face of 700. If the query fails, kRegularWeight stands in for
            // the face.
            CFontDescription face;
            int32_t faceWeight = plat::kRegularWeight;
            if (plat::CurrentFontService().QueryFont(entry.Key.View(), plat::font_style_class::kRegular, face)) {
                faceWeight = face.weight;
            }
            if (description.weight > faceWeight) bits |= CFontEntry::kSimulateBold;
        }
        entry.Flags |= bits;
    }
    return entry.Flags & CFontEntry::kSimulationBits;
}

// Takes ownership, so a refused entry is destroyed here. A null entry gives kNoFont, which lets
// callers pass the result of CreateFontEntry on without a check.
int16_t CFontTable::AddNewEntry(std::unique_ptr<CFontEntry> entry) {
    if (entry == nullptr || GetCount() >= kMaxEntries) return kNoFont;
    const int32_t id = entries_.FindFreeId();
    if (id < 0 || !InsertEntry(static_cast<uint16_t>(id), std::move(entry))) return kNoFont;
    return static_cast<int16_t>(id);
}

bool CFontTable::InsertEntry(uint16_t id, std::unique_ptr<CFontEntry> entry) {
    try {
        keyIndex_.Add(entry->Key.View(), id);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // If the table refuses the id, the key just added is taken out again, since a search by key
    // would otherwise lead to an id without an entry. The pointer is released only once the table
    // holds it, so a failure frees the entry.
    if (!entries_.AddWithId(id, entry.get())) {
        keyIndex_.Remove(entry->Key.View(), id);
        return false;
    }
    entry.release();
    return true;
}

bool CFontTable::FindOrAddEntry(int16_t& outId, const CFontDescription& description, std::u16string_view key) {
    // A key already held wins, and the given description is then ignored. The search comes before
    // the check for room, so a full table still hands out the fonts it has.
    if (FindByKey(key, outId)) return true;
    if (GetCount() >= kMaxEntries) return false;
    outId = AddNewEntry(CreateFontEntry(description, key));
    return outId != kNoFont;
}

// Serves callers that must keep a given id, such as Load. It makes no search by key, so two ids
// may hold the same font.
bool CFontTable::AddEntryWithId(int16_t id, const CFontDescription& description) {
    if (id < 0 || GetCount() >= kMaxEntries || entries_.Contains(static_cast<uint16_t>(id))) return false;
    std::unique_ptr<CFontEntry> entry = CreateFontEntry(description, {});
    if (entry == nullptr) return false;
    // The key is made from the names in the finished entry, not from the argument, which is why
    // CreateFontEntry was given an empty key.
    const bool keyed = FailingOnMemoryShortage([&] {
        ComposeKey(entry->Description.FaceName(), entry->Description.StyleName(), entry->Key);
        return true;
    });
    return keyed && InsertEntry(static_cast<uint16_t>(id), std::move(entry));
}

bool CFontTable::FindOrAddFont(int16_t& outId, CFontDescription& description) {
    outId = kNoFont;
    return FailingOnMemoryShortage([&] {
        // An orientation of 1 marks names that still need conversion from code page 932. Setting
        // it to 0 keeps a later call with the same description from converting them twice; the
        // caller sees the changed description.
        if (description.orientation == 1) {
            description.SetFaceName(plat::ConvertCp932FontName(description.faceName));
            description.SetStyleName(plat::ConvertCp932FontName(description.styleName));
            description.orientation = 0;
        }
        if (description.StyleName().empty()) description.SetStyleName(plat::kRegularStyleName);
        CWString key;
        ComposeKey(description.FaceName(), description.StyleName(), key);
        return FindOrAddEntry(outId, description, key.View());
    });
}

int32_t CFontTable::FindOrAddByName(int16_t& outId, std::u16string_view key) {
    if (FindByKey(key, outId)) return 1;
    // The service may answer with other names than those asked for. The key is therefore composed
    // anew from the answer and searched for again, so that another name of a font already held
    // gives its id and not a second entry.
    const bool added = FailingOnMemoryShortage([&] {
        CFontDescription named;
        if (!plat::CurrentFontService().QueryFont(key, plat::font_style_class::kAsNamed, named)) return false;
        CWString namedKey;
        ComposeKey(named.FaceName(), named.StyleName(), namedKey);
        return FindOrAddEntry(outId, named, namedKey.View());
    });
    if (!added) outId = kNoFont;
    return added ? 1 : 0;
}

// For bold and italic alike, a negative value keeps the font's own emphasis, zero takes it off and
// a positive value puts it on. With both negative the id comes back without a check that it names
// an entry.
bool CFontTable::ResolveStyledFont(int16_t id, int32_t bold, int32_t italic, int16_t& outId) {
    if (id < 0) return false;
    if (bold < 0 && italic < 0) {
        outId = id;
        return true;
    }
    CFontEntry* entry = GetEntryForStyle(id);
    if (entry == nullptr) return false;
    constexpr uint32_t kEmphasis = CFontEntry::kSimulateBold | CFontEntry::kSimulateItalic;
    const uint32_t own = ComputeSimulationFlags(*entry) & kEmphasis;
    uint32_t wanted = own;
    if (bold >= 0) wanted = bold > 0 ? wanted | CFontEntry::kSimulateBold : wanted & ~CFontEntry::kSimulateBold;
    if (italic >= 0) wanted = italic > 0 ? wanted | CFontEntry::kSimulateItalic : wanted & ~CFontEntry::kSimulateItalic;
    const bool wantBold = (wanted & CFontEntry::kSimulateBold) != 0;
    const bool wantItalic = (wanted & CFontEntry::kSimulateItalic) != 0;
    // The slot is 0 for plain, 1 for bold, 2 for italic and 3 for both. A font that is itself
    // bold, asked with bold -1 and italic 1, wants both: 1 + 2 = 3.
    const int variant = (wantBold ? 1 : 0) + (wantItalic ? 2 : 0);
    if (entry->VariantIds[variant] != CFontEntry::kNoVariant) {
        outId = entry->VariantIds[variant];
        return true;
    }
    if (wanted == own) {
        entry->VariantIds[variant] = id;
        outId = id;
        return true;
    }
    uint32_t styleClass = 0;
    if (wantBold) styleClass |= plat::font_style_class::kBold;
    if (wantItalic) styleClass |= plat::font_style_class::kItalic;
    // The case of unchanged emphasis has returned above, so having none wanted means that some
    // must come off, and the regular face is asked for.
    if (styleClass == 0) styleClass = plat::font_style_class::kRegular;
    int16_t styledId = kNoFont;
    const bool found = FailingOnMemoryShortage([&] {
        CFontDescription styled;
        return QueryStyledFace(*entry, styleClass, styled) && FindOrAddFont(styledId, styled);
    });
    if (!found) return false;
    // Only a success is noted, so a failed query is tried again at the next call. MarkEntryUsed
    // follows the noted id to keep the variant through a purge.
    entry->VariantIds[variant] = styledId;
    outId = styledId;
    return true;
}

int32_t CFontTable::GetDefaultFont(uint32_t classBit, std::u16string_view wellKnownKey, uint32_t filter, int16_t& outId) {
    for (uint32_t index = 0; index < entries_.GetCount(); ++index) {
        uint16_t id = 0;
        const CFontEntry* entry = entries_.GetObjectAt(index, &id);
        if ((entry->Description.classBits & classBit) != 0) {
            outId = static_cast<int16_t>(id);
            return 1;
        }
    }
    int16_t wellKnownId = kNoFont;
    // The well-known font must carry the class bit as well. If it does not, it stays in the table,
    // but the search goes on among the installed fonts.
    if (FindOrAddByName(wellKnownId, wellKnownKey) != 0) {
        const CFontEntry* entry = FindEntry(wellKnownId);
        if ((entry->Description.classBits & classBit) != 0) {
            outId = wellKnownId;
            return 1;
        }
    }
    outId = kNoFont;
    const bool added = FailingOnMemoryShortage([&] {
        // Each font is copied because its style name is cleared, which makes ComposeKey use the
        // regular style. A font that cannot be added is passed over for the next one.
        for (CFontDescription installed : plat::CurrentFontService().InstalledFonts(filter)) {
            if ((installed.classBits & classBit) == 0) continue;
            installed.SetStyleName(u"");
            CWString key;
            ComposeKey(installed.FaceName(), u"", key);
            if (FindOrAddEntry(outId, installed, key.View())) return true;
        }
        return false;
    });
    if (added) return 1;
    outId = kNoFont;
    return 0;
}

int32_t CFontTable::GetDefaultJapaneseFont(int16_t& outId) {
    return GetDefaultFont(plat::font_class::kJapanese, u"ＭＳ 明朝,標準", kJapaneseDefaultsFilter, outId);
}

int32_t CFontTable::GetDefaultRomanFont(int16_t& outId) {
    return GetDefaultFont(plat::font_class::kRoman, u"Times New Roman,標準", kRomanDefaultsFilter, outId);
}

// An id has meaning only within its own table, so the font is carried over by its description and
// found or added in the other table. A negative id comes back unchanged.
int16_t TranslateFontId(int16_t id, const CFontTable& from, CFontTable& to) {
    if (id < 0) return id;
    CFontDescription description;
    int16_t translated = CFontTable::kNoFont;
    if (!from.GetDescription(id, description) || !to.FindOrAddFont(translated, description)) return CFontTable::kNoFont;
    return translated;
}

}  // namespace vlk
