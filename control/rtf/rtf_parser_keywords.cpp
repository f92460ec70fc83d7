// The RTF parser's handling of group words and properties: they change the states of the
// current group, or open a destination.
#include <algorithm>

#include "control/rtf/rtf_parser.h"

namespace vlk {

namespace {

constexpr size_t kMaxTabStops = 64;
constexpr size_t kMaxOpenFields = 64;
// current_.border selects the border that the next border words change: 0-5 a paragraph border, 6
// the character border, 10-13 a cell border, -1 none.
constexpr int32_t kCharBorderIndex = 6;
constexpr int32_t kCellBorderIndex = 10;  // 10-13: the cell borders top, left, bottom, right
constexpr int32_t kHatchWord = 20;        // 21-27: the cell hatch patterns 1-7
constexpr int32_t kMaxUnicodeSkip = 16;

// An additive character style: every field that the style sets away from the default.
void MergeCharacter(RtfCharState& into, const RtfCharState& style) {
    // A field counts as unset when it equals the value in a default-constructed state. A style of
    // size 24 therefore leaves a run of size 40 at 40, while a style of size 30 changes it to 30.
    const RtfCharState base;
    const auto merge = [](auto& target, const auto& value, const auto& unset) {
        if (value != unset) target = value;
    };
    merge(into.size, style.size, base.size);
    merge(into.font, style.font, base.font);
    merge(into.colour, style.colour, base.colour);
    merge(into.scaleX, style.scaleX, base.scaleX);
    merge(into.bold, style.bold, base.bold);
    merge(into.italic, style.italic, base.italic);
    merge(into.underline, style.underline, base.underline);
    merge(into.wordUnderline, style.wordUnderline, base.wordUnderline);
    merge(into.strike, style.strike, base.strike);
    merge(into.strikeDouble, style.strikeDouble, base.strikeDouble);
    merge(into.shadow, style.shadow, base.shadow);
    merge(into.outline, style.outline, base.outline);
    merge(into.expand, style.expand, base.expand);
    // The flag decides here instead of the value, because 0 twips is a valid setting that must be
    // able to replace an earlier one.
    if (style.hasExpandTwips) {
        into.expandTwips = style.expandTwips;
        into.hasExpandTwips = true;
    }
    merge(into.kerning, style.kerning, base.kerning);
    merge(into.accent, style.accent, base.accent);
    merge(into.superSub, style.superSub, base.superSub);
    merge(into.upSet, style.upSet, base.upSet);
    merge(into.downSet, style.downSet, base.downSet);
    merge(into.highlight, style.highlight, base.highlight);
    merge(into.shadingColour, style.shadingColour, base.shadingColour);
    merge(into.shading, style.shading, base.shading);
    merge(into.hatch, style.hatch, base.hatch);
    merge(into.hidden, style.hidden, base.hidden);
    merge(into.caps, style.caps, base.caps);
    // The record is taken whole, so kind, width, spacing and colour come from one definition and
    // are not mixed with the run's own border.
    if (style.border) {
        into.border = true;
        into.borderRecord = style.borderRecord;
    }
}

}  // namespace

// The meaning of the code depends on the group: in the font, colour and style tables 100 opens the
// table, and lower codes are words inside it. A destination set here belongs to the current group
// and ends with it. Every path returns kRtfParsed.
int32_t CRtfParser::ApplyGroupWord(RtfGroup group, int32_t code, bool hasParam, int32_t param) {
    Destination& destination = current_.destination;
    switch (group) {
        case RtfGroup::kSkipText: skipText_ = true; break;
        case RtfGroup::kSkip: destination = Destination::kSkip; break;
        case RtfGroup::kFontTable: {
            // Font words outside the table must not touch the entry being built. The alternate
            // name counts as inside, because it is a nested group of the same entry.
            const bool inTable = destination == Destination::kFontTable || destination == Destination::kFontAlternate;
            if (code == 100) {
                destination = Destination::kFontTable;
                // A table that opens again replaces the earlier one. The half-built entry and its
                // text go too, or they would run into the first new font.
                fonts_.clear();
                fontEntry_ = RtfFontEntry{};
                tableText_.clear();
            } else if (code == 4 || code == 5) {
                // Without this the text of the nested group would be added to the font's name.
                destination = Destination::kSkip;  // "\fname", "\fontemb", "\fontfile"
            } else if (inTable) {
                if (code == 2) fontEntry_.charset = param;
                if (code == 3) fontEntry_.pitch = param;
                if (code == 6) fontEntry_.codePage = param;
                // Text now goes to fontEntry_.alternate. The entry stays open when this group
                // closes, since the font's ";" is still to come.
                if (code == 8) destination = Destination::kFontAlternate;
                // Code 13, for example, gives family 3.
                if (code >= 10 && code <= 17) fontEntry_.family = code - 10;
            }
            break;
        }
        case RtfGroup::kColourTable:
            if (code == 100) {
                destination = Destination::kColourTable;
                colours_.clear();
                // Components that an entry does not name stay 0, so an entry with nothing before
                // its ";" is stored as 0, 0, 0.
                std::fill(std::begin(colour_), std::end(colour_), 0u);
            } else if (destination == Destination::kColourTable && code >= 0 && code <= 2) {
                // Only the low eight bits count: 255 stays 255, and 300 becomes 44.
                colour_[code] = static_cast<uint32_t>(param) & 0xFFu;
            }
            break;
        case RtfGroup::kStylesheet:
            if (code == 100) {
                destination = Destination::kStylesheet;
                styles_.clear();
                styleEntry_ = StyleEntry{};
                // A style's words are collected in the current group's own states, and
                // EndTableEntry copies them into the style. They have to start from the defaults,
                // or formatting met before the table would leak into the styles.
                current_.character = DefaultCharacter();
                current_.paragraph = RtfParaState{};
            } else if (destination == Destination::kStylesheet && (code == 4 || code == 7)) {
                styleEntry_.additive = true;
                if (code == 7) destination = Destination::kSkip;  // the key of "\keycode"
            }
            break;
        case RtfGroup::kField:
            // The field keeps the depth of the group stack it was opened at. Type -1 means that
            // the instruction has not been classified yet; FinishFieldInstruction and
            // StartFieldResult test for it.
            if (fields_.size() < kMaxOpenFields) fields_.push_back(OpenField{static_cast<int32_t>(groups_.size()), -1, {}});
            break;
        // A word without a parameter counts as 0 here.
        case RtfGroup::kTable: ApplyTableWord(code, hasParam ? param : 0); break;
        case RtfGroup::kTabs: {
            RtfParaState& paragraph = current_.paragraph;
            // The kind comes before the position: code 152 and then code 170 with 720 add a stop
            // of kind 2 at 720 twips.
            if (code >= 151 && code <= 153) paragraph.pendingTabKind = code - 150;
            if (code == 170 && hasParam && paragraph.tabs.size() < kMaxTabStops) {
                paragraph.tabs.push_back(RtfTabStop{paragraph.pendingTabKind, param});
            }
            // A kind holds for one stop only. It is cleared even when the stop was not added, so
            // the next stop without a kind word is a left one.
            if (code >= 170) paragraph.pendingTabKind = 0;
            break;
        }
        case RtfGroup::kBorder:
            // The same words serve paragraph, character and cell borders; the border word before
            // them chose the target. With no target they are passed over.
            if (RtfBorderState* border = CurrentBorder()) {
                if (code >= 41 && code <= 55) border->kind = code - 40;
                if (code == 58) border->width = param;
                if (code == 60) border->spacing = param;
                if (code == 70) border->colour = param;
            }
            break;
        case RtfGroup::kUnicode:
            if (code == 0) {
                // RTF writes units above 32767 as negative numbers: -10187 + 65536 = 55349, which
                // is 0xD835, the first half of a surrogate pair. Each half arrives as a word of
                // its own and is passed on alone.
                const int32_t unit = param < 0 ? param + 65536 : param;
                // The clamp keeps the cast from wrapping: 70000 becomes 0xFFFF, and -70000, still
                // negative after the addition, becomes 0.
                const char16_t text[1] = {static_cast<char16_t>(std::clamp(unit, 0, 0xFFFF))};
                InsertUnits(std::u16string_view(text, 1));
                unicodeFallback_ = current_.character.unicodeSkip;
            } else if (code == 1) {
                current_.character.unicodeSkip = std::clamp(param, 0, kMaxUnicodeSkip);
            } else if (code == 3) {
                destination = Destination::kUnicodeAnsi;  // its "\ud" part is read instead
            }
            break;
        case RtfGroup::kShape: destination = Destination::kShape; break;
        case RtfGroup::kCharacterSet:
        case RtfGroup::kStored: break;
    }
    return kRtfParsed;
}

// Inside a table some words name the entry instead of formatting text, so they are caught before
// the dispatch. Other character and paragraph words in the stylesheet go the normal way and land
// in the current states, from which EndTableEntry builds the style.
void CRtfParser::ApplyProperty(RtfProp prop, int32_t value, bool hasParam) {
    const Destination destination = current_.destination;
    if (destination == Destination::kFontTable && prop == RtfProp::kFont) {
        fontEntry_.number = value;
        return;
    }
    if (destination == Destination::kStylesheet && (prop == RtfProp::kParagraphStyle || prop == RtfProp::kCharStyle)) {
        styleEntry_.number = value;
        // The kind, 0 for a paragraph style and 1 for a character style, is also the low bit of
        // the key in styles_.
        styleEntry_.kind = prop == RtfProp::kCharStyle ? 1 : 0;
        return;
    }
    switch (TargetOf(prop)) {
        case RtfTarget::kCharacter: ApplyCharacterProperty(prop, value, hasParam); break;
        case RtfTarget::kAssociated: break;
        case RtfTarget::kParagraph: ApplyParagraphProperty(prop, value); break;
        // Section and document words inside the stylesheet belong to no style: passed over.
        case RtfTarget::kSection:
            if (destination != Destination::kStylesheet) ApplySectionProperty(prop, value);
            break;
        case RtfTarget::kDocument:
            if (destination != Destination::kStylesheet) ApplyDocumentProperty(prop, value);
            break;
    }
}

void CRtfParser::ApplyCharacterProperty(RtfProp prop, int32_t value, bool hasParam) {
    RtfCharState& c = current_.character;
    switch (prop) {
        case RtfProp::kBold: c.bold = value != 0; break;
        case RtfProp::kItalic: c.italic = value != 0; break;
        case RtfProp::kCaps: c.caps = value != 0; break;
        case RtfProp::kColour: c.colour = value; break;
        case RtfProp::kFont: c.font = value; break;
        case RtfProp::kSize: c.size = std::clamp(value, 0, 0x7FFF); break;
        // The lower bound is 1, so a scale of 0 or below never reaches the state.
        case RtfProp::kCharScaleX: c.scaleX = std::clamp(value, 1, 0x7FFF); break;
        case RtfProp::kShadow: c.shadow = value != 0; break;
        case RtfProp::kOutline: c.outline = value != 0; break;
        case RtfProp::kExpand: c.expand = value; break;
        case RtfProp::kExpandTwips:
            c.expandTwips = value;
            // Needed so that an explicit 0 can be told from no setting at all.
            c.hasExpandTwips = true;
            break;
        case RtfProp::kKerning: c.kerning = value; break;
        case RtfProp::kUnderline: c.underline = value; break;
        case RtfProp::kWordUnderline: c.wordUnderline = value != 0; break;
        case RtfProp::kStrike: c.strike = value != 0; break;
        case RtfProp::kStrikeDouble: c.strikeDouble = value; break;
        case RtfProp::kAccent: c.accent = value; break;
        case RtfProp::kSuperSub:
            c.superSub = value;
            // Ending super- or subscript also ends a raised or lowered state that an up or down
            // word left set.
            if (value == 0) c.upSet = c.downSet = false;
            break;
        case RtfProp::kUp:
            c.up = value;
            c.upSet = !hasParam;
            break;
        case RtfProp::kDown:
            c.down = value;
            c.downSet = !hasParam;
            break;
        case RtfProp::kHighlight: c.highlight = value; break;
        case RtfProp::kShadingColour: c.shadingColour = value; break;
        case RtfProp::kShading: c.shading = value; break;
        case RtfProp::kCharHatch: c.hatch = value; break;
        case RtfProp::kHidden: c.hidden = value != 0; break;
        case RtfProp::kPlain: {
            const int32_t unicodeSkip = c.unicodeSkip;
            c = DefaultCharacter();
            c.unicodeSkip = unicodeSkip;
            // From here on a default font word no longer changes the current font; see
            // kDefaultFont.
            bodyStarted_ = true;
            break;
        }
        case RtfProp::kCharStyle: ApplyStyle(value, 1); break;
        case RtfProp::kCharBorder:
            c.border = true;
            // The border words that follow now fill c.borderRecord through CurrentBorder.
            current_.border = kCharBorderIndex;
            break;
        default: break;
    }
}

void CRtfParser::ApplyParagraphProperty(RtfProp prop, int32_t value) {
    RtfParaState& p = current_.paragraph;
    switch (prop) {
        case RtfProp::kAlignment: p.alignment = value; break;
        case RtfProp::kFirstIndent: p.firstIndent = value; break;
        case RtfProp::kLeftIndent: p.leftIndent = value; break;
        case RtfProp::kRightIndent: p.rightIndent = value; break;
        case RtfProp::kSpaceBefore: p.spaceBefore = value; break;
        case RtfProp::kSpaceAfter: p.spaceAfter = value; break;
        case RtfProp::kLineSpacing: p.lineSpacing = value; break;
        case RtfProp::kLineMultiple: p.lineMultiple = value; break;
        // The flag is only set here. A paragraph reset or the end of the row clears it.
        case RtfProp::kInTable: p.inTable = true; break;
        // In a table the unit sent is 16, the same as for kLineBreak, and elsewhere it is 10.
        case RtfProp::kParagraph:
            // A cell holds one paragraph: its paragraph ends become line breaks.
            if (current_.destination != Destination::kStylesheet) InsertSpecial(p.inTable ? 16 : 10);
            break;
        case RtfProp::kParagraphDefault:
            // The reset clears the style number, tabs, borders and the table flag together. The
            // border selection goes with them, so later border words cannot alter the fresh
            // paragraph until a new border is chosen.
            p = RtfParaState{};
            current_.border = -1;
            bodyStarted_ = true;
            break;
        case RtfProp::kParagraphStyle: ApplyStyle(value, 0); break;
        case RtfProp::kDefaultFont:
            document_.defaultFont = value;
            // Before the body starts, the current character still stands for the default, so it
            // follows the word. Later the text may have chosen its own font, which must stay.
            if (!bodyStarted_) current_.character.font = value;
            break;
        // The clamp keeps the index inside the six paragraph borders and away from the character
        // border's 6.
        case RtfProp::kParaBorder: current_.border = std::clamp(value, 0, 5); break;
        case RtfProp::kLineBreak: InsertSpecial(16); break;
        default: break;
    }
}

void CRtfParser::ApplySectionProperty(RtfProp prop, int32_t value) {
    RtfSectionState& s = current_.section;
    switch (prop) {
        case RtfProp::kSectionBreak: s.breakKind = value; break;
        // A count of 0 becomes 1, so a section has at least one column.
        case RtfProp::kColumns: s.columns = std::clamp(value, 1, 99); break;
        case RtfProp::kSectionWidth: s.page.width = value; break;
        case RtfProp::kSectionHeight: s.page.height = value; break;
        case RtfProp::kSectionLeft: s.page.left = value; break;
        case RtfProp::kSectionRight: s.page.right = value; break;
        case RtfProp::kSectionTop: s.page.top = value; break;
        case RtfProp::kSectionBottom: s.page.bottom = value; break;
        case RtfProp::kSectionDirection: s.direction = value; break;
        case RtfProp::kTextFlow: s.textFlow = value; break;
        case RtfProp::kSection:
            // A section word met in another destination, such as a table or a field instruction,
            // raises no event.
            if (current_.destination == Destination::kText) events_.OnSection();
            break;
        case RtfProp::kSectionDefault:
            s = RtfSectionState{};
            // The defaults are the document's page as it stands now, not the built-in sizes. With
            // a paper width of 11906 set earlier, the section gets 11906 and not 12240.
            s.page = document_.page;
            bodyStarted_ = true;
            break;
        default: break;
    }
}

void CRtfParser::ApplyDocumentProperty(RtfProp prop, int32_t value) {
    RtfDocumentState& d = document_;
    // The section follows the document's page until it sets its own.
    RtfPage& section = current_.section.page;
    switch (prop) {
        case RtfProp::kDefaultTab: d.defaultTab = value; break;
        case RtfProp::kPaperWidth: d.page.width = section.width = value; break;
        case RtfProp::kPaperHeight: d.page.height = section.height = value; break;
        case RtfProp::kMarginLeft: d.page.left = section.left = value; break;
        case RtfProp::kMarginRight: d.page.right = section.right = value; break;
        case RtfProp::kMarginTop: d.page.top = section.top = value; break;
        case RtfProp::kMarginBottom: d.page.bottom = section.bottom = value; break;
        case RtfProp::kDocumentDirection: d.direction = value; break;
        case RtfProp::kTwoOnOne: d.twoOnOne = value != 0; break;
        default: break;
    }
}

void CRtfParser::ApplyStyle(int32_t number, int32_t kind) {
    // Both kinds share one map, and the numbers of one kind may repeat in the other: paragraph
    // style 3 has key 6 and character style 3 has key 7. The 64-bit product cannot overflow.
    const auto found = styles_.find(int64_t{number} * 2 + kind);
    if (found == styles_.end()) {
        // An undefined paragraph style still leaves its number on the paragraph, while the
        // formatting stays as it was. An undefined character style changes nothing.
        if (kind == 0) current_.paragraph.style = number;
        return;
    }
    const StyleEntry& style = found->second;
    // An additive style lays its set fields over the run; the other styles replace the whole
    // character state below.
    if (kind == 1 && style.additive) {
        MergeCharacter(current_.character, style.character);
        return;
    }
    const int32_t unicodeSkip = current_.character.unicodeSkip;
    current_.character = style.character;
    current_.character.unicodeSkip = unicodeSkip;
    if (kind == 0) {
        // Whether the paragraph is in a cell is a matter of position and not of style. Taking the
        // style's value would turn paragraph ends in the cell into real ones.
        const bool inTable = current_.paragraph.inTable;
        current_.paragraph = style.paragraph;
        current_.paragraph.inTable = inTable;
        current_.paragraph.style = number;
    }
}

// A row is defined in order: code 0 starts it, the cell words fill row_.pending, and code 3 closes
// that cell. Codes 1 and 2 report a finished cell and row. row_ belongs to the parser and not to
// the group, so it outlives "}", and a row without a new definition uses the last one.
void CRtfParser::ApplyTableWord(int32_t code, int32_t param) {
    if (current_.destination != Destination::kText) return;
    switch (code) {
        case 0:
            row_ = RtfRowState{};
            current_.border = -1;
            break;
        case 1: events_.OnCell(States()); break;
        case 2:
            // The row goes out while the paragraph still counts as being in the table; only then
            // is the flag cleared for the text that follows.
            events_.OnRow(row_, States());
            current_.paragraph.inTable = false;
            break;
        case 3:
            // Cells past the limit are not defined; their text is dropped with the row's rest.
            row_.pending.rightEdge = param;
            if (row_.cells.size() < kMaxRtfRowCells) row_.cells.push_back(row_.pending);
            // Borders, shading and merge marks belong to one cell, so the next starts empty. The
            // border selection is dropped as well, because it meant a border of the cell just
            // closed.
            row_.pending = RtfCellDef{};
            current_.border = -1;
            break;
        case 4: row_.left = param; break;
        case 5: row_.height = param; break;
        case 6: row_.pending.mergeFirst = true; break;
        case 7: row_.pending.mergeContinued = true; break;
        case 14: row_.pending.shading = param; break;
        case 15: row_.pending.patternColour = param; break;
        default:
            if (code >= kCellBorderIndex && code < kCellBorderIndex + 4) current_.border = code;
            if (code >= kHatchWord + 1 && code <= kHatchWord + 7) row_.pending.hatch = code - kHatchWord;
            break;
    }
}

// The result points into the current group's state or the pending cell and is good only until
// these are replaced, so use it at once. Index 12, for example, gives borders[2] of the pending
// cell, and -1 gives null.
RtfBorderState* CRtfParser::CurrentBorder() {
    if (current_.border == kCharBorderIndex) return &current_.character.borderRecord;
    if (current_.border >= 0 && current_.border < 6) return &current_.paragraph.borders[current_.border];
    if (current_.border >= kCellBorderIndex && current_.border < kCellBorderIndex + 4) {
        return &row_.pending.borders[current_.border - kCellBorderIndex];
    }
    return nullptr;
}

}  // namespace vlk
