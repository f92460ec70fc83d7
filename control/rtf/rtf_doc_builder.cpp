/*
 * Writes parser events into the text store at one moving position, insertAt_, which advances past
 * whatever has been written. Sections and paragraphs start lazily: the end of one sets a pending
 * flag, and the next text, special character or cell goes through BeginText, which settles
 * section, table row and paragraph before its own units go in. The font and colour tables have to
 * arrive before the text that uses them, since records are resolved at insertion. A store
 * operation that fails clears complete_, and later events are still processed.
 */
#include "control/rtf/rtf_doc_builder.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "control/rtf/rtf_char_record.h"
#include "control/rtf/rtf_units.h"
#include "control/styles/font_table.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/attr_value_packers.h"
#include "control/textstore/code32_item.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/text/char_map.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

constexpr size_t kInsertChunk = 4096;
constexpr uint16_t kNoFontId = 0xFFFF;
constexpr char16_t kPageBreak = 12;
constexpr char16_t kParagraphEnd = 10;

// Paragraph keys of the attribute block.
constexpr uint16_t kLineSpacingKey = 32;
constexpr uint16_t kLineGapKey = 33;
constexpr uint16_t kTopSpaceKey = 34;
constexpr uint16_t kBottomSpaceKey = 35;
constexpr uint16_t kAlignmentKey = 36;
constexpr uint16_t kIndentKey = 38;
constexpr uint16_t kTabsKey = 42;
constexpr uint16_t kLineSpacingExact = 8;
constexpr uint16_t kUnitCode = 1;  // values in 0.01 mm
constexpr int32_t kRightTabClearance = 1000;  // twips

// Ruby and evenly spaced fields.
constexpr uint16_t kRubyKind = 5;
constexpr uint32_t kRubyFlags = plat::JoinHalves(0x205, 0x200);
constexpr uint16_t kRubyAlignmentFlags[4] = {9, 1, 17, 19};  // "\ac", "\al", "\ar", "\ad"
constexpr uint16_t kRubyTextFlagsOffset = 127;
constexpr uint16_t kEvenSpacingKind = 7;
constexpr uint32_t kEvenSpacingFlags = 0x21D;
constexpr uint16_t kEvenSpacingBaseFlags = 3;

// One paragraph setting, held back until it is known whether the paragraph needs a block at all.
struct BlockEntry {
    uint16_t key;
    std::vector<char16_t> values;
};

std::vector<char16_t> Flagged(int32_t value) {
    std::vector<char16_t> units(2);
    static_cast<void>(PackFlagged31(units.data(), true, value));
    return units;
}

}  // namespace

CRtfDocBuilder::CRtfDocBuilder(CTextStore& store, CFontTable& fonts)
    : store_(store), fonts_(fonts), insertAt_(std::max(store.GetCount() - 1, 0)) {}

// Fonts with an empty name, or for which the table gives no valid id, get no entry in fontIds_, so
// RecordOf gives their text kNoFontId. A number listed twice keeps the id of the later font.
void CRtfDocBuilder::OnFontTable(const std::vector<RtfFontEntry>& fonts) {
    for (const RtfFontEntry& font : fonts) {
        if (font.name.empty()) continue;
        int16_t id = -1;
        if (fonts_.FindOrAddByName(id, font.name + u",標準") == 1 && id >= 0) {
            fontIds_[font.number] = static_cast<uint16_t>(id);
        }
    }
}

void CRtfDocBuilder::OnColourTable(const std::vector<uint32_t>& colours) { colours_ = colours; }

CTextAttrRecord CRtfDocBuilder::RecordOf(const RtfCharState& character) const {
    const auto font = fontIds_.find(character.font);
    return RtfCharRecord(character, font != fontIds_.end() ? font->second : kNoFontId, colours_);
}

int32_t CRtfDocBuilder::Insert(std::u16string_view units, const CTextAttrRecord& record) {
    int32_t inserted = 0;
    // All chunks share the record, so one array of at most a chunk serves them: 10000 units go in
    // as 4096, 4096 and 1808.
    std::vector<CTextAttrRecord> records(std::min(units.size(), kInsertChunk), record);
    for (size_t at = 0; at < units.size(); at += kInsertChunk) {
        const auto n = static_cast<int32_t>(std::min(units.size() - at, kInsertChunk));
        const int32_t done = store_.InsertCharsWithAttrs(insertAt_, n, units.data() + at, records.data());
        insertAt_ += std::max(done, 0);
        inserted += std::max(done, 0);
        // Going on after a short insertion would leave a hole in the run, so it stops here;
        // callers see it by comparing the result with the length they passed.
        if (done != n) {
            complete_ = false;
            break;
        }
    }
    return inserted;
}

// The paragraph comes last because both earlier steps can set paragraphPending_: a section through
// its column layout, a table change through EndParagraph.
void CRtfDocBuilder::BeginText(const RtfStates& states) {
    // A section that starts inside a table row starts after the row.
    if (sectionPending_ && !(table_.InRow() && states.paragraph.inTable)) StartSection(states);
    FollowTable(states);
    if (paragraphPending_) StartParagraph(states);
}

void CRtfDocBuilder::FollowTable(const RtfStates& states) {
    // Only entering or leaving a table needs work; text that stays inside or outside passes
    // straight through.
    if (states.paragraph.inTable == table_.InRow()) return;
    // A row starts on a paragraph of its own; a row left without its "\row" stays text.
    if (!paragraphPending_) EndParagraph();
    if (states.paragraph.inTable) {
        table_.BeginRow(insertAt_);
    } else {
        table_.Abandon();
    }
}

void CRtfDocBuilder::EndParagraph() {
    const char16_t unit[1] = {kParagraphEnd};
    // The end mark takes the record of a default character state, not that of the text before it.
    static_cast<void>(Insert(std::u16string_view(unit, 1), RecordOf(RtfCharState{})));
    paragraphPending_ = true;
}

void CRtfDocBuilder::OnCell(const RtfStates& states) {
    // An empty cell needs this too, so that the row is open before the cell's end is marked.
    BeginText(states);
    table_.EndCell(insertAt_);
}

void CRtfDocBuilder::OnRow(const RtfRowState& row, const RtfStates& states) {
    // No row is open when "\row" comes without any cell or table text before it, so the section
    // and paragraph are settled here instead of in BeginText.
    if (!table_.InRow()) {
        if (sectionPending_) StartSection(states);
        if (!paragraphPending_) EndParagraph();
        table_.BeginRow(insertAt_);
    }
    const RtfPage& page = states.section.page;
    const bool vertical = SectionDirection(states.section, states.document) == 4;
    // The space between the margins, taken along the height when the direction is 4, is divided
    // among the columns: a width of 11906 with margins of 1701 leaves 8504, or 4252 for each of
    // two columns. Margins count without their sign, and a column count below 1 is taken as 1 to
    // keep the division defined.
    const int64_t pageWidth = vertical ? int64_t{page.height} - std::abs(int64_t{page.top}) - std::abs(int64_t{page.bottom})
                                       : int64_t{page.width} - std::abs(int64_t{page.left}) - std::abs(int64_t{page.right});
    const auto textWidth = static_cast<int32_t>(std::clamp<int64_t>(pageWidth / std::max(states.section.columns, 1), 0, INT32_MAX));
    if (!table_.BuildRow(row, textWidth, states.paragraph.alignment, insertAt_)) complete_ = false;
    paragraphPending_ = true;
}

void CRtfDocBuilder::StartSection(const RtfStates& states) {
    sectionPending_ = false;
    const RtfPage& page = states.section.page;
    const int32_t direction = SectionDirection(states.section, states.document);
    // The comparison is with the last section started. The first section inserts no page break but
    // still records its setup, so the second has something to compare with.
    const bool changed = page != pageInForce_ || direction != directionInForce_;
    const int32_t breakKind = states.section.breakKind;
    // A new page for a new page setup, or where the section asks for one ("\sbknone" and
    // "\sbkcol" continue on the page).
    if (!firstSection_ && (changed || breakKind == 0 || breakKind == 3 || breakKind == 4)) {
        const char16_t unit[1] = {kPageBreak};
        static_cast<void>(Insert(std::u16string_view(unit, 1), RecordOf(RtfCharState{})));
    }
    firstSection_ = false;
    pageInForce_ = page;
    directionInForce_ = direction;
    // A change of columns (or columns kept that are more than one) starts a column layout: its
    // item with the count − 1 and a paragraph end.
    const int32_t columns = states.section.columns;
    // Going from two columns back to one passes this test and writes a count of 0; one column
    // after one writes nothing.
    if (columns != 1 || columnsInForce_ != 1) {
        const int32_t inserted = CCode32Item::InsertWithBreak(insertAt_, &store_, columns - 1);
        if (inserted == 0) complete_ = false;
        insertAt_ += inserted;
        paragraphPending_ = true;
    }
    columnsInForce_ = columns;
}

void CRtfDocBuilder::StartParagraph(const RtfStates& states) {
    paragraphPending_ = false;
    const RtfParaState& p = states.paragraph;
    std::vector<BlockEntry> entries;
    if (p.lineSpacing != 0) {
        const int32_t spacing = TwipsToUnits(std::abs(p.lineSpacing));
        // A lineMultiple other than 1 makes the spacing an exact one, written as the same pair
        // twice; with 1 it becomes a gap between lines. The sign of lineSpacing is dropped in both
        // cases.
        if (p.lineMultiple != 1) {
            const auto value = static_cast<char16_t>(std::clamp(spacing, 0, 0xFFFF));
            entries.push_back({kLineSpacingKey, {kLineSpacingExact, value, kLineSpacingExact, value}});
        } else {
            entries.push_back({kLineGapKey, Flagged(spacing)});
        }
    }
    if (p.spaceBefore != 0) entries.push_back({kTopSpaceKey, Flagged(TwipsToUnits(p.spaceBefore))});
    if (p.spaceAfter != 0) entries.push_back({kBottomSpaceKey, Flagged(TwipsToUnits(p.spaceAfter))});
    // "\qj" has no native form: left.
    const int32_t alignment = p.alignment == 4 ? 0 : p.alignment;
    if (alignment > 0 && alignment <= 3) entries.push_back({kAlignmentKey, {static_cast<char16_t>(alignment)}});
    if (p.leftIndent != 0 || p.rightIndent != 0 || p.firstIndent != 0) {
        std::vector<char16_t> units(5);
        const int32_t left = TwipsToUnits(p.leftIndent);
        const int32_t right = TwipsToUnits(p.rightIndent);
        // The first-line indent is relative to the left one in the RTF state but is packed as
        // their sum: left 720 and first −360 give 360 twips before conversion.
        static_cast<void>(PackUnitQuad(units.data(), kUnitCode, left, right, TwipsToUnits(p.leftIndent + p.firstIndent), right));
        entries.push_back({kIndentKey, units});
    }
    if (!p.tabs.empty()) {
        const RtfPage& page = states.section.page;
        const int64_t textWidth = int64_t{page.width} - std::abs(page.left) - std::abs(page.right);
        std::vector<int32_t> kinds;
        std::vector<int32_t> positions;
        std::vector<int32_t> seen;
        for (const RtfTabStop& tab : p.tabs) {
            // The first stop at a position wins. The test uses the position as read, before the
            // clearance moves a right tab.
            if (std::find(seen.begin(), seen.end(), tab.position) != seen.end()) continue;
            seen.push_back(tab.position);
            int64_t position = tab.position;
            // With a text width of 8504 twips, a right tab at 8504 is pulled back to 7504.
            if (tab.kind == 1 && position > textWidth - kRightTabClearance) position = textWidth - kRightTabClearance;
            kinds.push_back(tab.kind);
            positions.push_back(TwipsToUnits(static_cast<int32_t>(std::clamp<int64_t>(position, INT32_MIN, INT32_MAX))));
        }
        std::vector<char16_t> units(2 + 2 * kinds.size());
        static_cast<void>(PackPairList(units.data(), kUnitCode, static_cast<uint16_t>(kinds.size()), kinds.data(),
                                       positions.data()));
        entries.push_back({kTabsKey, units});
    }
    if (entries.empty()) return;  // a paragraph in the default settings needs no block
    CAttrBlock block(&store_);
    int32_t length = 0;
    // On failure insertAt_ stays put, so the paragraph's text is still written, only without its
    // settings.
    if (block.Create(insertAt_, length) != 1) {
        complete_ = false;
        return;
    }
    for (const BlockEntry& entry : entries) {
        int32_t delta = 0;
        if (block.SetValue(entry.key, static_cast<int32_t>(entry.values.size()), entry.values.data(), delta) != 1) {
            complete_ = false;
        }
    }
    // The end is read from the block after the last value is set, so the paragraph's text goes
    // behind the block and not into it.
    insertAt_ = block.Position() + block.Length();
}

void CRtfDocBuilder::OnText(std::u16string_view text, const RtfStates& states) {
    BeginText(states);
    const CTextAttrRecord record = RecordOf(states.character);
    const std::u16string shown = states.character.caps ? plat::MapChars(text, plat::char_map::kUpper) : std::u16string(text);
    static_cast<void>(Insert(shown, record));
}

void CRtfDocBuilder::OnSpecial(char16_t unit, const RtfStates& states) {
    // This runs for a bare paragraph end too, so an empty paragraph still gets its attribute
    // block.
    BeginText(states);
    const char16_t units[1] = {unit};
    static_cast<void>(Insert(std::u16string_view(units, 1), RecordOf(states.character)));
    if (unit == kParagraphEnd) paragraphPending_ = true;
}

void CRtfDocBuilder::OnSection() {
    // Nothing is written yet, so a section end with no content after it adds no page break or
    // column layout.
    sectionPending_ = true;
}

void CRtfDocBuilder::WrapInField(int32_t length, uint16_t kind, uint32_t flags, uint16_t word, uint16_t baseFlags,
                                 std::u16string_view second, uint16_t secondFlags, const CTextAttrRecord& record) {
    CTextFieldAccess access(&store_, nullptr);
    const int32_t before = store_.GetCount();
    // This holds only while the wrapped units are the last ones inserted, so nothing may be
    // inserted between Insert and this call.
    const int32_t pos = insertAt_ - length;
    if (access.WrapTextInField(pos, length, kind, flags, word, nullptr, 0, 0, baseFlags) == 0) {
        complete_ = false;
    } else if (!second.empty()) {
        // The second parameter's text carries the run's record as the base text does.
        const std::vector<CTextAttrRecord> records(second.size(), record);
        if (access.InsertParamText(pos, 1, secondFlags, static_cast<int32_t>(second.size()), second.data(),
                                   records.data(), &record, nullptr) == 0) {
            complete_ = false;
        }
    }
    // The field adds units of its own to the store, so insertAt_ moves by the growth in count: if
    // it stood at 13 and the store grew by 8, it becomes 21, behind the whole field.
    insertAt_ += store_.GetCount() - before;
}

void CRtfDocBuilder::OnRuby(std::u16string_view base, std::u16string_view ruby, int32_t alignment,
                            const RtfStates& states) {
    BeginText(states);
    const CTextAttrRecord record = RecordOf(states.character);
    const auto length = static_cast<size_t>(Insert(base, record));
    // After a partial insertion the units stay as plain text; Insert has already cleared
    // complete_.
    if (length == 0 || length != base.size()) return;
    // The alignment is clamped because it indexes the table. The ruby text's flags are derived
    // from the base's: "\al" gives 1 for the base and 1 + 127 = 128 for the ruby.
    const uint16_t flags = kRubyAlignmentFlags[std::clamp(alignment, 0, 3)];
    WrapInField(static_cast<int32_t>(length), kRubyKind, kRubyFlags, 0, flags, ruby,
                static_cast<uint16_t>(flags + kRubyTextFlagsOffset), record);
}

void CRtfDocBuilder::OnEvenSpacing(std::u16string_view base, int32_t widthPoints, const RtfStates& states) {
    BeginText(states);
    const CTextAttrRecord record = RecordOf(states.character);
    const auto length = static_cast<size_t>(Insert(base, record));
    if (length == 0 || length != base.size()) return;
    // Points become 0.01 mm, rounded to the nearest, and are then halved: 72 points give 2540 and
    // then 1270.
    const int64_t width = (int64_t{widthPoints} * 2540 + 36) / 72 / 2;
    WrapInField(static_cast<int32_t>(length), kEvenSpacingKind, kEvenSpacingFlags,
                static_cast<uint16_t>(std::clamp<int64_t>(width, 0, 0xFFFF)), kEvenSpacingBaseFlags, {}, 0, record);
}

}  // namespace vlk
