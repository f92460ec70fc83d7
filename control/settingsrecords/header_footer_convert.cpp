/*
 * Moves headers and footers between their areas and a record of placed parts, each with a code for
 * its place and a kind for its page type. Writing splits an area's text into parts, merges or
 * mirrors them for two page types and then cuts the list to the record's size. Reading first marks
 * the parts present in header and footer, which also tells whether page types are separate, and
 * then joins the parts into one text per page type, with tabs between places where needed.
 */
#include "control/settingsrecords/header_footer_convert.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "control/settingsrecords/header_footer_codes.h"
#include "control/settingsrecords/record_units.h"
#include "control/settingsrecords/settings_codes.h"
#include "platform/text/code_page_932.h"

namespace vlk::settings_records {
namespace {

// The parts of an area's text with their codes: one part placed by the text's alignment, two
// left and right, three left, centre and right; empty parts dropped.
[[nodiscard]] bool PartsOf(CTextStore& store, uint8_t textAlignment, std::vector<HeaderFooterPart>& out) {
    std::vector<std::u16string> texts;
    if (!SplitHeaderFooterText(store, texts)) return false;
    out.clear();
    for (size_t i = 0; i < texts.size(); ++i) {
        HeaderFooterPart part;
        // Codes are given before empty parts are dropped, so the rest keep their places: an empty
        // text, a separator and X leave one part, X, at the right.
        part.code = texts.size() == 1 ? (textAlignment <= kPartRight ? textAlignment : kPartLeft)
                    : texts.size() == 2 ? (i == 0 ? kPartLeft : kPartRight)
                                        : static_cast<uint8_t>(i);
        part.text = PartToCp932(texts[i]);
        if (!part.text.empty()) out.push_back(std::move(part));
    }
    return true;
}

int32_t PositionOf(const HeaderFooterAreaSource& area, const HeaderFooterPage& page) {
    int64_t position = area.distance;
    // Offset and character size are taken off the margin: a bottom margin of 2000, an offset of
    // 500 and a character height of 400 give 1100.
    if (area.positionMode == 1) position = int64_t{page.bottomMargin} - area.offset - page.charHeight;
    if (area.positionMode == 2) position = int64_t{page.leftMargin} - area.offset - page.charWidth;
    return LengthToRecord(position);
}

}  // namespace

int32_t WriteHeaderFooter(const HeaderFooterAreaSource& area, const HeaderFooterPage& page, HeaderFooterParts& out) {
    out = HeaderFooterParts{};
    if (area.store == nullptr) return kMissingLayout;
    out.position = static_cast<int16_t>(PositionOf(area, page));
    try {
        std::vector<HeaderFooterPart> parts;
        if (!PartsOf(*area.store, area.textAlignment, parts)) return kNoMemory;
        if (area.separatePageTypes) {
            if (area.secondStore == nullptr) return kMissingLayout;
            std::vector<HeaderFooterPart> second;
            if (!PartsOf(*area.secondStore, area.textAlignment, second)) return kNoMemory;
            std::vector<bool> shared(parts.size(), false);
            for (HeaderFooterPart& part : parts) part.kind = kFirstPageType;
            // Second-type parts are appended to the same list, so this bound keeps the search to
            // the first type's parts.
            const size_t firstCount = parts.size();
            for (HeaderFooterPart& part : second) {
                const auto same = std::find_if(parts.begin(), parts.begin() + static_cast<ptrdiff_t>(firstCount),
                                               [&](const HeaderFooterPart& first) {
                                                   return first.text == part.text && first.code == part.code;
                                               });
                if (same != parts.begin() + static_cast<ptrdiff_t>(firstCount)) {
                    // Equal text in the same place is stored once for both page types.
                    same->kind = kEveryPage;
                    continue;
                }
                if (area.mirrored && second.size() == 1) part.code = MirroredCode(area.alignmentMode);
                part.kind = kSecondPageType;
                parts.push_back(std::move(part));
            }
        } else if (area.mirrored) {
            // Fixed before the loop because each turn appends. The part is copied before
            // push_back, which may move the elements.
            const size_t count = parts.size();
            for (size_t i = 0; i < count; ++i) {
                parts[i].kind = kFirstPageType;
                HeaderFooterPart copy = parts[i];
                copy.kind = kSecondPageType;
                copy.code = MirroredCode(copy.code);
                parts.push_back(std::move(copy));
            }
        }
        // Parts beyond the record's count are dropped; first-type parts stand ahead, so appended
        // ones are lost before them.
        for (size_t i = 0; i < std::min(parts.size(), kHeaderFooterPartCount); ++i) {
            out.parts[i] = std::move(parts[i]);
            // A disabled area's parts keep their text; the unused code makes MarkPresence and
            // AreasOf pass over them.
            if (!area.enabled) out.parts[i].code = kPartUnused;
        }
        return kOk;
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
}

namespace {

// Which parts are present and which are the first of their kind, in the presence word's layout
// from bit `shift`; true when a part was first of its kind.
bool MarkPresence(const HeaderFooterParts& parts, int32_t shift, uint32_t& presence) {
    bool seen[2][4] = {};
    bool anyFirst = false;
    for (size_t i = 0; i < kHeaderFooterPartCount; ++i) {
        const HeaderFooterPart& part = parts.parts[i];
        if (part.code == kPartUnused) continue;
        presence |= 1u << (shift + static_cast<int32_t>(i));
        const size_t code = std::min<size_t>(part.code, 3);
        if (part.kind == kFirstPageType || part.kind == kSecondPageType) {
            if (!seen[part.kind][code]) {
                // With shift 4, part 1 sets bit 5 for presence and bit 21 when it is the first of
                // its kind.
                presence |= 1u << (16 + shift + static_cast<int32_t>(i));
                anyFirst = true;
            }
            seen[part.kind][code] = true;
        } else if (part.kind == kEveryPage) {
            // A part for both page types takes its code in each, so a later typed part with that
            // code is no longer a first; the part itself does not count as one.
            seen[0][code] = seen[1][code] = true;
        }
    }
    return anyFirst;
}

std::u16string TextOf(const std::string& bytes) {
    return plat::Cp932ToUtf16(bytes, plat::Cp932Invalid::kReplace).value_or(std::u16string());
}

// The text of one page type from its parts by their codes.
HeaderFooterAreaText JoinParts(const std::vector<const HeaderFooterPart*>& parts, uint8_t enabled) {
    HeaderFooterAreaText area;
    area.enabled = enabled;
    const HeaderFooterPart* slots[3] = {};
    for (const HeaderFooterPart* part : parts) {
        if (part->code <= kPartRight && slots[part->code] == nullptr) slots[part->code] = part;
    }
    area.text = slots[0] ? TextOf(slots[0]->text) : u"";
    if (slots[1]) area.text += u"\t" + TextOf(slots[1]->text);
    // Added even without a right part: a lone centre part C gives tab, C, tab, which splits into
    // three texts again, while tab, C would put C at the right.
    area.text += u"\t";
    if (slots[2]) area.text += TextOf(slots[2]->text);
    return area;
}

std::array<HeaderFooterAreaText, 2> AreasOf(const HeaderFooterParts& record, bool anyPresent, bool separate) {
    std::array<std::vector<const HeaderFooterPart*>, 2> byType;
    for (const HeaderFooterPart& part : record.parts) {
        if (part.code == kPartUnused) continue;
        if (part.kind != kSecondPageType) byType[0].push_back(&part);
        if (part.kind != kFirstPageType) byType[1].push_back(&part);
    }
    // Nothing present gives 0 for both types, common texts give 1 and 0, separate ones 2 and 3.
    const uint8_t first = !anyPresent ? 0 : separate ? 2 : 1;
    const uint8_t second = !anyPresent ? 0 : separate ? 3 : 0;
    std::array<HeaderFooterAreaText, 2> areas;
    // At most one part per type, in the same place, fits a plain text with an alignment; otherwise
    // JoinParts expresses the places with tabs.
    const bool single = byType[0].size() <= 1 && byType[1].size() <= 1 &&
                        (byType[0].empty() || byType[1].empty() || byType[0][0]->code == byType[1][0]->code);
    for (size_t type = 0; type < 2; ++type) {
        const uint8_t enabled = type == 0 ? first : second;
        if (single) {
            areas[type].enabled = enabled;
            if (!byType[type].empty()) {
                areas[type].alignment = std::min<uint8_t>(byType[type][0]->code, kPartRight);
                areas[type].text = TextOf(byType[type][0]->text);
            }
        } else {
            areas[type] =
                byType[type].empty() ? HeaderFooterAreaText{enabled, 0, {}} : JoinParts(byType[type], enabled);
        }
    }
    return areas;
}

bool AnyPresent(uint32_t presence, int32_t shift) { return (presence >> shift & 0xF) != 0; }

}  // namespace

HeaderFooterReading ReadHeaderFooter(const HeaderFooterParts& header, const HeaderFooterParts& footer,
                                     int32_t bottomMargin, int32_t defaultCharHeight) {
    HeaderFooterReading reading;
    // Widened before abs, so that -32768 has a positive counterpart.
    reading.headerDistance = LengthFromRecord(std::abs(int32_t{header.position}));
    // With a margin of 2000, a decoded position of 500 and a height of 400 this is 2000 - 500 -
    // 480 = 1020; the clamp below turns a negative result into 0.
    const int64_t footerDistance = int64_t{bottomMargin} - LengthFromRecord(std::abs(int32_t{footer.position})) -
                                   int64_t{defaultCharHeight} * 12 / 10;
    reading.footerDistance = Clamp32(footerDistance, 0, INT32_MAX);
    const bool headerFirst = MarkPresence(header, 0, reading.presence);
    // Called before the two answers are combined, since || would skip the footer's bits once the
    // header had a first; both AreasOf calls need the joint answer.
    const bool footerFirst = MarkPresence(footer, 4, reading.presence);
    reading.separatePageTypes = headerFirst || footerFirst;
    reading.header = AreasOf(header, AnyPresent(reading.presence, 0), reading.separatePageTypes);
    reading.footer = AreasOf(footer, AnyPresent(reading.presence, 4), reading.separatePageTypes);
    return reading;
}

}  // namespace vlk::settings_records
