// The footnote settings: formats and style names, their defaults and record 0x2002.
#include <algorithm>

#include "control/core/runtime/registry_key.h"
#include "control/links/footnote_manager.h"
#include "control/links/format_kind.h"
#include "control/links/link_resources.h"
#include "control/links/link_snapshot.h"
#include "control/links/number_style.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_layout_style.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// Four members hold the settings: numbered_, current_ and two style names. LoadDefaults fills them
// from the registry, or from the resources when the registry lacks an entry. SaveSettings writes
// them as tagged big-endian items, and LoadSettings reads those back, turning to LoadDefaults when
// the record is malformed. The setters and ReplaySnapshot call JournalSettings before they change
// a member, because the snapshot has to hold the old values. The default names are tied to styles
// that may have to be added to the style sheet first.
constexpr std::u16string_view kRegistryKey = u"System\\Document\\Footnote";
constexpr std::u16string_view kDefaultStyleName = CLayoutStyleSheet::kFootnoteStyleNames[0];      // 脚注(標準)
constexpr std::u16string_view kDefaultAreaStyleName = CLayoutStyleSheet::kFootnoteStyleNames[1];  // 脚注ｴﾘｱ(標準)
// The footnote-area name a loaded record falls back to before a document is read.
constexpr std::u16string_view kLoadedAreaStyleName = u"脚注エリア(標準)";

namespace settings_item {
// These ids are written into the record, so a changed value would misread documents already saved.
// LoadSettings also relies on kFonts being the highest id with data: apart from kEnd, it skips
// whatever lies above.
constexpr uint16_t kCharacters = 0;
constexpr uint16_t kKinds = 1;
constexpr uint16_t kStyleName = 2;
constexpr uint16_t kAreaStyleName = 3;
constexpr uint16_t kFonts = 4;
constexpr uint16_t kEnd = 0xFFFF;
}  // namespace settings_item

// Either default name counts for either member, so a mark style set to the area name is still a
// default.
bool IsDefaultName(std::u16string_view name) { return name == kDefaultStyleName || name == kDefaultAreaStyleName; }

// False without a sheet or with an empty name, so callers then fall back to a default name.
bool IsTextStyle(const CLayoutStyleSheet* sheet, std::u16string_view name) {
    return sheet != nullptr && !name.empty() && sheet->GetTextStyleByName(name, nullptr, nullptr) == 1;
}

// The built-in format: the resource's text with its placeholder turned into a style code (a
// character outside the table of styles means full-width digits).
[[nodiscard]] bool BuiltInFormat(FootnoteFormat& format, int32_t* byteLength) {
    const auto form = ResourceFootnoteForm();
    if (!form) return false;
    format = FootnoteFormat{};
    const size_t n = std::min(form->text.size(), FootnoteFormat::kUnits);
    std::copy_n(form->text.begin(), n, format.characters.begin());
    // The text may have been cut to kUnits, so a placeholder beyond the cut, or a negative one, is
    // left out.
    if (form->placeholder >= 0 && static_cast<size_t>(form->placeholder) < n) {
        const auto at = static_cast<size_t>(form->placeholder);
        format.kinds[at] = FootnoteFormat::kPlaceholder;
        format.characters[at] = static_cast<char16_t>(NumberStyleOfFormatChar(format.characters[at]).value_or(number_style::kFullWidth));
    }
    if (byteLength != nullptr) *byteLength = form->byteLength;
    return true;
}

// The length counts bytes, not units: three units give the id, the length 6 and three words, 10
// bytes in all. It has to fit in 16 bits, so n may be at most 32767.
template <class Unit>
void AppendUnitsItem(plat::BigEndianAppender& out, uint16_t id, const Unit* units, size_t n) {
    out.Append(id);
    out.Append(static_cast<uint16_t>(n * 2));
    for (size_t i = 0; i < n; ++i) out.Append(static_cast<uint16_t>(units[i]));
}

}  // namespace

// All resources are read before the first member is set, so a failure returns false with the old
// settings intact.
bool CFootnoteManager::ApplyBuiltInDefaults(bool checkStyles) {
    FootnoteFormat format;
    const auto name = ResourceStyleName(link_resource::kFootnoteStyleName);
    const auto areaName = ResourceStyleName(link_resource::kFootnoteAreaStyleName);
    if (!BuiltInFormat(format, nullptr) || !name || !areaName) return false;
    numbered_ = format;
    current_ = format;
    styleName_ = *name;
    styleNameInFootnote_ = *areaName;
    if (checkStyles) EnsureFootnoteStyles();
    return true;
}

// Adds the default styles when a member uses a default name and the sheet has neither of them. One
// of the two being present is enough to add nothing.
void CFootnoteManager::EnsureFootnoteStyles() {
    CLayoutStyleSheet* sheet = StyleSheet();
    if (sheet == nullptr) return;
    if ((IsDefaultName(styleName_) || IsDefaultName(styleNameInFootnote_)) && !IsTextStyle(sheet, kDefaultStyleName) &&
        !IsTextStyle(sheet, kDefaultAreaStyleName)) {
        // Missing styles leave the names to fall back below.
        static_cast<void>(sheet->AddFootnoteStyles(50, 50, -50, true));
    }
}

// The registry counts only as a whole: if the key or one of its three strings is missing, the
// built-in defaults replace all of them. While a document is loading, the registry is not
// consulted and the style sheet is not touched.
int32_t CFootnoteManager::LoadDefaults(int32_t mode) {
    if (mode != kLoadingDocumentMode) {
        CRegistryKey key;
        std::u16string format;
        std::u16string name;
        std::u16string areaName;
        if (key.Open(kRegistryKey) == 1 && key.GetString(u"Format", format) == 1 &&
            key.GetString(u"StyleSheetName", name) == 1 && key.GetString(u"StyleSheetNameInFootnote", areaName) == 1) {
            FootnoteFormat parsed;
            static_cast<void>(ParseFootnoteFormat(format, parsed));  // a bad tail keeps what was parsed
            numbered_ = parsed;
            styleName_ = name.substr(0, kLinkStyleNameUnits);
            styleNameInFootnote_ = areaName.substr(0, kLinkStyleNameUnits);
            // This has to come before the two checks below, which would otherwise not find default
            // styles that are about to be added. Without a sheet both checks fail and both names
            // become the defaults.
            EnsureFootnoteStyles();
            const CLayoutStyleSheet* sheet = StyleSheet();
            if (!IsTextStyle(sheet, styleName_)) styleName_ = kDefaultStyleName;
            if (!IsTextStyle(sheet, styleNameInFootnote_)) styleNameInFootnote_ = kDefaultAreaStyleName;
            // Fonts are cleared before the copy, so both formats start without them.
            numbered_.ClearFonts();
            current_ = numbered_;
            return 1;
        }
    }
    return ApplyBuiltInDefaults(mode != kLoadingDocumentMode) ? 1 : 0;
}

// Prints numbered_, so a format without a number set through SetFormatString does not show up
// here.
std::u16string CFootnoteManager::GetFormatString() const { return PrintFootnoteFormat(numbered_); }

// Returns 1 even when the text parses only in part.
int32_t CFootnoteManager::SetFormatString(std::u16string_view text) {
    JournalSettings();
    FootnoteFormat parsed = current_;
    static_cast<void>(ParseFootnoteFormat(text, parsed));  // a bad tail keeps what was parsed
    current_ = parsed;
    current_.ClearFonts();
    // A format without a placeholder changes current_ alone. numbered_ keeps the last format that
    // had a number, and CopyNumberedToCurrent can bring it back.
    if (current_.HasPlaceholder()) {
        numbered_ = current_;
        numbered_.ClearFonts();
    }
    MarkModified();
    return 1;
}

// Asking for a default name also requests its style from the sheet; other names are returned
// without touching the sheet.
std::u16string CFootnoteManager::GetStyleSheetName(bool inFootnote) {
    const std::u16string& name = inFootnote ? styleNameInFootnote_ : styleName_;
    CLayoutStyleSheet* sheet = StyleSheet();
    if (sheet != nullptr && IsDefaultName(name)) {
        // The name decides which style is requested, not inFootnote, since either member may hold
        // either default name.
        const int32_t which = name == kDefaultStyleName ? CLayoutStyleSheet::kFootnoteTextStyle
                                                        : CLayoutStyleSheet::kFootnoteAreaStyle;
        static_cast<void>(sheet->AddFootnoteStyle(which, 50, 50, -50, true));  // the name is answered either way
    }
    return name;
}

// The name is not checked against the sheet; GetStyleId answers 0xFFFF if no such style exists. It
// is cut to kLinkStyleNameUnits because LoadSettings and ReplaySnapshot reject longer names.
int32_t CFootnoteManager::SetStyleSheetName(std::u16string_view name, bool inFootnote) {
    JournalSettings();
    (inFootnote ? styleNameInFootnote_ : styleName_) = std::u16string(name.substr(0, kLinkStyleNameUnits));
    MarkModified();
    return 1;
}

// 0xFFFF stands for no style: an empty name, no sheet, or a name the sheet does not know. Every
// kind other than kMarkKind uses the name for inside the footnote.
uint16_t CFootnoteManager::GetStyleId(uint16_t kind) const {
    const std::u16string& name = kind == kMarkKind ? styleName_ : styleNameInFootnote_;
    const CLayoutStyleSheet* sheet = StyleSheet();
    uint16_t id = 0xFFFF;
    if (name.empty() || sheet == nullptr || sheet->GetTextStyleByName(name, &id, nullptr) != 1) return 0xFFFF;
    return id;
}

// Returns 0 before journaling when neither name matches, so no snapshot is recorded for nothing.
// Both members may hold the old name, so the loop does not stop at the first match.
int32_t CFootnoteManager::RenameStyle(std::u16string_view oldName, std::u16string_view newName) {
    if (styleName_ != oldName && styleNameInFootnote_ != oldName) return 0;
    JournalSettings();
    int32_t renamed = 0;
    for (std::u16string* name : {&styleName_, &styleNameInFootnote_}) {
        if (*name == oldName) {
            *name = std::u16string(newName.substr(0, kLinkStyleNameUnits));
            renamed = 1;
        }
    }
    return renamed;
}

// Fonts are left out: current_ keeps its own.
void CFootnoteManager::CopyNumberedToCurrent() {
    current_.characters = numbered_.characters;
    current_.kinds = numbered_.kinds;
}

// Returns 1 when the settings need saving. A single footnote is enough, whatever the settings are.
// Fonts are not compared.
int32_t CFootnoteManager::DiffersFromDefaults(bool checkStyle) const {
    if (count_ > 0) return 1;
    if (checkStyle) {
        const CLayoutStyleSheet* sheet = StyleSheet();
        CTextLayoutStyle record{};
        // Both ratios must lie in 1 to 67 to count as a difference: 50 and 50 return 1 here, while
        // 100 and 50 go on to the comparison below.
        if (sheet != nullptr && sheet->GetTextStyleByName(kDefaultStyleName, nullptr, &record) == 1 &&
            record.CharHRatio >= 1 && record.CharHRatio <= 67 && record.CharVRatio >= 1 && record.CharVRatio <= 67) {
            return 1;
        }
    }
    FootnoteFormat format;
    int32_t byteLength = 0;
    const auto name = ResourceStyleName(link_resource::kFootnoteStyleName);
    const auto areaName = ResourceStyleName(link_resource::kFootnoteAreaStyleName);
    // Without the resources there is nothing to compare with, so the settings count as different
    // and get saved.
    if (!BuiltInFormat(format, &byteLength) || !name || !areaName) return 1;
    if (numbered_.characters != format.characters || styleName_ != *name || styleNameInFootnote_ != *areaName) return 1;
    // The clamp keeps the comparison of kinds inside the arrays.
    const auto n = static_cast<size_t>(std::clamp<int32_t>(byteLength, 0, FootnoteFormat::kUnits));
    return std::equal(format.kinds.begin(), format.kinds.begin() + n, numbered_.kinds.begin()) ? 0 : 1;
}

// Settings equal to the defaults write nothing and still return 1, so an empty result is not an
// error.
int32_t CFootnoteManager::SaveSettings(std::vector<uint8_t>& out) const {
    if (DiffersFromDefaults(false) == 0) return 1;
    plat::BigEndianAppender append(out);
    // Characters, kinds and fonts share this length, so position i means the same character in
    // each item.
    const size_t n = numbered_.Length();
    AppendUnitsItem(append, settings_item::kCharacters, numbered_.characters.data(), n);
    AppendUnitsItem(append, settings_item::kKinds, numbered_.kinds.data(), n);
    if (numbered_.fontsPresent != 0) AppendUnitsItem(append, settings_item::kFonts, numbered_.fonts.data(), n);
    AppendUnitsItem(append, settings_item::kStyleName, styleName_.data(), styleName_.size());
    AppendUnitsItem(append, settings_item::kAreaStyleName, styleNameInFootnote_.data(), styleNameInFootnote_.size());
    append.Append(uint16_t{settings_item::kEnd});
    append.Append(uint16_t{0});
    return 1;
}

// Items are gathered in copies of the present values, so an absent item leaves its setting
// unchanged and a repeated one replaces the earlier. The members change only once the end item has
// been read. Returns 1 also when the defaults had to be used, and -2 when those failed too.
int32_t CFootnoteManager::LoadSettings(std::span<const uint8_t> body, int32_t mode) {
    plat::BigEndianReader reader(body);
    FootnoteFormat numbered = numbered_;
    FootnoteFormat current = current_;
    std::u16string name = styleName_;
    std::u16string areaName = styleNameInFootnote_;
    bool ended = false;
    while (!ended) {
        const uint16_t id = reader.U16();
        const uint16_t length = reader.U16();
        if (!reader.Ok()) break;
        if (id == settings_item::kEnd) {
            ended = true;
            break;
        }
        // An unknown item is passed over by its length, so a record with additional items still
        // loads.
        if (id > settings_item::kFonts) {
            if (!reader.Skip(length)) break;
            continue;
        }
        const size_t limit = id == settings_item::kStyleName || id == settings_item::kAreaStyleName ? kLinkStyleNameUnits : FootnoteFormat::kUnits;
        // This check also keeps the copies below within the fixed arrays.
        if (length % 2 != 0 || length / 2 > limit) break;  // longer than its field: malformed
        std::vector<uint16_t> units(length / 2);
        if (!reader.ReadInts(std::span<uint16_t>(units))) break;
        switch (id) {
            case settings_item::kCharacters:
                // Clearing first keeps the tail of a longer earlier format from showing behind a
                // shorter one.
                numbered.characters.fill(0);
                std::copy(units.begin(), units.end(), numbered.characters.begin());
                current.characters = numbered.characters;
                break;
            case settings_item::kKinds:
                numbered.kinds.fill(FootnoteFormat::kLiteral);
                std::transform(units.begin(), units.end(), numbered.kinds.begin(), format_kind::FromStored);
                current.kinds = numbered.kinds;
                break;
            case settings_item::kFonts:
                numbered.fonts = FootnoteFormat::NoFonts();
                std::copy(units.begin(), units.end(), numbered.fonts.begin());
                // An item holding nothing but kNoFont counts as having no fonts.
                numbered.fontsPresent =
                    std::any_of(units.begin(), units.end(), [](uint16_t f) { return f != FootnoteFormat::kNoFont; }) ? 1 : 0;
                current.fonts = numbered.fonts;
                current.fontsPresent = numbered.fontsPresent;
                break;
            case settings_item::kStyleName:
                name.assign(units.begin(), units.end());
                break;
            default:
                areaName.assign(units.begin(), units.end());
                break;
        }
    }
    // A record that stops before its end item, or breaks a rule above, is dropped whole.
    if (!ended) return LoadDefaults(0) == 1 ? 1 : -2;
    if (mode == kLoadingDocumentMode) {
        const CLayoutStyleSheet* sheet = StyleSheet();
        if (!IsTextStyle(sheet, name)) name = kDefaultStyleName;
        if (!IsTextStyle(sheet, areaName)) areaName = kLoadedAreaStyleName;
    }
    numbered_ = numbered;
    current_ = current;
    styleName_ = name;
    styleNameInFootnote_ = areaName;
    // The numbers already formatted depend on the old settings.
    if (mode == kLoadingDocumentMode) InvalidateFrom(0);
    return 1;
}

// ---- The undo snapshot ----

namespace {

void AppendFootnoteFormat(plat::LittleEndianAppender& out, const FootnoteFormat& format) {
    AppendFormatArrays(out, format.characters, format.kinds, format.fontsPresent, format.fonts);
}

bool ReadFootnoteFormat(plat::LittleEndianReader& in, FootnoteFormat& format) {
    return ReadFormatArrays(in, format.characters, format.kinds, format.fontsPresent, format.fonts);
}

}  // namespace

// The order of the four values must match the reads in ReplaySnapshot.
void CFootnoteManager::JournalSettings() {
    std::vector<uint8_t> bytes;
    plat::LittleEndianAppender out(bytes);
    AppendFootnoteFormat(out, numbered_);
    AppendFootnoteFormat(out, current_);
    AppendSnapshotText(out, styleName_);
    AppendSnapshotText(out, styleNameInFootnote_);
    chainJournal_.RecordSnapshot(kSettingsCode, bytes);
}

// Restores a snapshot made by JournalSettings. A foreign code, a short read or leftover bytes
// return false before a member changes.
bool CFootnoteManager::ReplaySnapshot(uint32_t code, std::span<const uint8_t> bytes) {
    if (code != kSettingsCode) return false;
    plat::LittleEndianReader in(bytes);
    FootnoteFormat numbered;
    FootnoteFormat current;
    std::u16string name;
    std::u16string areaName;
    if (!ReadFootnoteFormat(in, numbered) || !ReadFootnoteFormat(in, current) ||
        !ReadSnapshotText(in, kLinkStyleNameUnits, name) || !ReadSnapshotText(in, kLinkStyleNameUnits, areaName) ||
        in.Remaining() != 0) {
        return false;
    }
    // Records the present state before it is overwritten, so that the replay can itself be
    // reversed.
    JournalSettings();
    numbered_ = numbered;
    current_ = current;
    styleName_ = std::move(name);
    styleNameInFootnote_ = std::move(areaName);
    MarkModified();
    return true;
}

}  // namespace vlk
