/*
 * Flattens a span of the text store into the list of RtfItems that the RTF writer puts out.
 * Collect steps through the span and picks a branch for the unit at each position; runs, ruby
 * fields, tables and layout changes have their own methods. The resolver holds the current
 * paragraph and page style, so the order matters: an attribute block loads the paragraph before
 * the following runs ask for their formats, and a paragraph end clears it. columns_ likewise
 * carries the column count from one layout change to the next and into tables.
 */
#include "control/rtf/rtf_item_collector.h"

#include <algorithm>
#include <iterator>

#include "control/rtf/conv_attr_resolver.h"
#include "control/rtf/conv_text_walker.h"
#include "control/rtf/rtf_font_list.h"
#include "control/rtf/rtf_table_converter.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/page_layout_style.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// The most units CollectRun reads at once. A longer run is read in pieces that join again because
// their formats are equal: 300 units come as 128, 128 and 44 but end up in one item.
constexpr int32_t kMaxRun = 128;
constexpr uint16_t kRubyFieldKind = 5;
// The parameters of a ruby field: its base text and its ruby.
constexpr int32_t kRubyBaseKey = 0;
constexpr int32_t kRubyTextKey = 1;

// The text of the field's parameters with the key, with one record a unit; false when there is
// none or it cannot be read.
bool ParamTextOf(CTextFieldAccess& fields, int32_t pos, int32_t key, std::u16string& text,
                 std::vector<CTextAttrRecord>& records) {
    const int32_t length = fields.GetParamLengthByKey(pos, key);
    if (length <= 0) return false;
    std::vector<char16_t> buffer(static_cast<size_t>(length) + 1);
    records.resize(static_cast<size_t>(length));
    const int32_t copied = fields.GetParamText(pos, key, buffer.data(), length + 1, records.data());
    // A count above the measured length would reach past the records, so it is refused like a
    // failed read.
    if (copied <= 0 || copied > length) return false;
    text.assign(buffer.data(), static_cast<size_t>(copied));
    // Text and records must stay the same length, since AppendRuns looks up the record of a unit
    // by the unit's index.
    records.resize(static_cast<size_t>(copied));
    return true;
}

// Units that a run holds: text, and the tab.
bool IsRunUnit(char16_t unit) { return unit == 9 || (unit >= 32 && unit != 0xFFFF); }

RtfItem ItemOf(RtfItemKind kind) {
    RtfItem item;
    item.Kind = kind;
    return item;
}

// The line spacing of a kind as an absolute value for a line pitch.
int32_t LineSpacingFor(uint8_t kind, int32_t value, int32_t pitch) {
    // Kinds 2 to 6 are fixed fractions of the line pitch, and kind 9 is a value in thousandths of
    // it. With a pitch of 370, kind 4 gives 92, and kind 9 with the value 1500 gives 555. Kinds
    // not listed already hold an absolute value.
    switch (kind) {
        case 1:
        case 7: return 0;
        case 2: return pitch / 2;
        case 3: return pitch / 3;
        case 4: return pitch / 4;
        case 5: return plat::DivideOrZero(int64_t{pitch} * 2, 3);
        case 6: return plat::DivideOrZero(int64_t{pitch} * 3, 4);
        case 9: return plat::DivideOrZero(int64_t{value} * pitch, 1000);
        default: return value;
    }
}

}  // namespace

CRtfItemCollector::CRtfItemCollector(CTextStore& text, ITextDocument* model, CConvAttrResolver& resolver,
                                     const CRtfFontList& fonts)
    : text_(text), model_(model), resolver_(resolver), fonts_(fonts), fields_(&text, model) {}

RtfPageFormat CRtfItemCollector::PageFormat() const {
    using S = CPageLayoutStyle;
    using D = CDocPageLayout;
    RtfPageFormat page;
    // Each current value of page is passed as the fallback, so the defaults of RtfPageFormat hold
    // where neither the style nor the layout has one.
    page.PaperWidth = resolver_.PageValue(&S::PaperWidth, &D::PaperWidth, page.PaperWidth);
    page.PaperHeight = resolver_.PageValue(&S::PaperHeight, &D::PaperHeight, page.PaperHeight);
    page.MarginTop = resolver_.PageValue(&S::TopMargin, &D::TopMargin, page.MarginTop);
    page.MarginBottom = resolver_.PageValue(&S::BottomMargin, &D::BottomMargin, page.MarginBottom);
    page.MarginLeft = resolver_.PageValue(&S::LeftMargin, &D::LeftMargin, page.MarginLeft);
    page.MarginRight = resolver_.PageValue(&S::RightMargin, &D::RightMargin, page.MarginRight);
    page.Vertical = resolver_.VerticalPage();
    // The test is reversed for vertical text because the section words swap width and height. A
    // vertical page of 21000 by 29700 is written 29700 wide and so counts as landscape.
    page.Landscape = page.Vertical ? page.PaperHeight >= page.PaperWidth : page.PaperHeight < page.PaperWidth;
    const CPageLayoutStyle* style = resolver_.PageStyle();
    const CDocPageLayout* layout = resolver_.PageLayout();
    // The style's first gap wins unless it holds the unset mark 0x7FFFFFFF; then the layout's is
    // taken. A gap of zero or less from either one ends as 700, so a style gap of 0 does not fall
    // back to the layout.
    const int32_t gap = style != nullptr && style->ColumnGaps[0] != 0x7FFFFFFF ? style->ColumnGaps[0]
                        : layout != nullptr                                   ? layout->ColumnGaps[0]
                                                                              : 0;
    page.ColumnGap = gap > 0 ? gap : 700;
    const uint8_t line = style != nullptr && style->BlockColumnLine != 0xFF ? style->BlockColumnLine
                         : layout != nullptr                                ? layout->BlockColumnLine
                                                                            : 0;
    page.SeparatorLine = line != 0;
    return page;
}

bool CRtfItemCollector::CollectBody(std::vector<RtfItem>& items) {
    // The store's last unit is left out. An empty store gives an end of -1, and the loop then does
    // nothing and succeeds.
    return Collect(0, text_.GetCount() - 1, false, items);
}

bool CRtfItemCollector::CollectCell(int32_t start, int32_t end, std::vector<RtfItem>& items) {
    // Inside a table, Collect writes no paragraph formats, starts no further table and treats ruby
    // fields like other fields.
    return Collect(start, end, true, items);
}

// Makes one format for a whole run from its record and its first unit. The unit decides the
// script, and with it the font, bold and italic, so callers must cut runs wherever the script or
// the record changes. Properties that the resolver supplies also depend on the paragraph and page
// style it holds at the time of the call.
RtfCharFormat CRtfItemCollector::RunFormat(const CTextAttrRecord& record, char16_t first) const {
    const CConvAttrResolver::Script script = CConvAttrResolver::ScriptOf(first);
    RtfCharFormat format;
    const int16_t font = resolver_.Font(record, script);
    format.FontNumber = font >= 0 ? fonts_.NumberOf(font) : -1;
    format.Size = static_cast<uint16_t>(std::clamp(resolver_.CharSize(record), 0, 0xFFFF));
    const uint32_t color = resolver_.CharColor(record);
    // An unresolved colour becomes black, so a run always names its colour.
    format.Color = color == 0xFFFFFFFF ? 0 : color;
    format.HRatio = resolver_.HRatio(record);
    format.VRatio = resolver_.VRatio(record);
    const uint32_t spaceUnit = record.GetSwitch(CTextAttrRecord::kCharSpaceUnitShift);
    if (spaceUnit == 2 && record.CharSpace != 0) {
        format.SpacingKind = 1;
        format.Spacing = record.CharSpace;
    } else if (spaceUnit == 1 && record.CharSpace != 0) {
        format.SpacingKind = 1;
        // In unit 1 the spacing is a fraction of the character size in 1/1024: size 370 with a
        // value of 256 gives 92.
        format.Spacing = static_cast<int16_t>(format.Size * record.CharSpace / 1024);
    }
    format.Underline = resolver_.Underline(record);
    format.Strike = resolver_.Strike(record);
    format.Border = resolver_.CharBorder(record);
    format.Shading = resolver_.Shading(record);
    if (record.Shadow != 0xFFFF) format.Shadow = record.Shadow;
    format.Outline = record.OpenEdge != 255 && record.OpenEdge != 0 ? 1 : 0;
    if (record.DecoColor != 0xFFFFFFFF) format.DecoColor = record.DecoColor;
    const plat::FontDescription* description = font >= 0 ? fonts_.DescriptionOf(font) : nullptr;
    const std::optional<bool> bold = resolver_.Bold(record, script);
    // A setting found by the resolver wins, even when it says "not bold"; only without one does
    // the font's weight decide, 700 and above being bold. Italic works the same way.
    if (bold ? *bold : description != nullptr && description->weight > 699) format.Flags |= RtfCharFormat::kBold;
    const std::optional<bool> italic = resolver_.Italic(record, script);
    if (italic ? *italic : description != nullptr && description->italic != 0) format.Flags |= RtfCharFormat::kItalic;
    switch (record.GetSwitch(CTextAttrRecord::kAsideDotShift)) {
        case 2: format.Flags |= RtfCharFormat::kEmphasisComma; break;
        case 3: format.Flags |= RtfCharFormat::kEmphasisDot; break;
        default: break;
    }
    switch (record.GetSwitch(CTextAttrRecord::kBasePositionShift)) {
        case 2: format.Flags |= RtfCharFormat::kSuperscript; break;
        case 3: format.Flags |= RtfCharFormat::kSubscript; break;
        default: break;
    }
    return format;
}

// Formats the paragraph that the resolver has loaded, so LoadParagraph must have succeeded first.
// The blank record stands for text without settings of its own, which makes the paragraph's basic
// character size the measure for relative spacings.
RtfParaFormat CRtfItemCollector::ParagraphFormat() const {
    RtfParaFormat format;
    const CTextAttrRecord& blank = CTextAttrRecord::Blank();
    const int32_t size = resolver_.CharSize(blank);
    const int32_t ratio = resolver_.VRatio(blank) != 0 ? resolver_.VRatio(blank) : 100;
    // The pitch is the character height after vertical scaling: size 370 at a ratio of 200 gives
    // 740.
    const int32_t pitch = plat::DivideOrZero(int64_t{size} * ratio, 100);
    format.Alignment = resolver_.Alignment();
    int32_t left = 0;
    int32_t right = 0;
    int32_t first = 0;
    // When no indents are found, the format keeps its zeros and no indent words are written.
    if (resolver_.Indents(resolver_.CharPitch(size), left, right, first)) {
        format.LeftIndent = left;
        format.RightIndent = right;
        format.FirstIndent = first;
    }
    int32_t space = 0;
    if (const uint8_t kind = resolver_.SpaceBefore(space); kind != 255) {
        format.SpaceBeforeKind = 1;
        // Kind 1 is absolute, and other kinds are thousandths of the pitch: 500 with a pitch of
        // 370 gives 185. The result is a length in both cases, so the format's kind is set to 1.
        format.SpaceBefore = kind == 1 ? space : plat::DivideOrZero(int64_t{space} * pitch, 1000);
    }
    if (const uint8_t kind = resolver_.SpaceAfter(space); kind != 255) {
        format.SpaceAfterKind = 1;
        format.SpaceAfter = kind == 1 ? space : plat::DivideOrZero(int64_t{space} * pitch, 1000);
    }
    if (const uint8_t kind = resolver_.LineSpacingKind(); kind != 255) {
        format.HasLineSpacing = true;
        format.LineSpacing = LineSpacingFor(kind, resolver_.LineSpacingValue(), pitch);
    }
    return format;
}

bool CRtfItemCollector::LayoutChange(uint32_t kind, uint32_t value, std::vector<RtfItem>& items) {
    RtfItem item;
    item.Page = PageFormat();
    // Only a layout change that comes before all other output describes the first section.
    item.FirstSection = items.empty();
    switch (kind) {
        case 0:
            // The value is the number of columns less one, held to ten columns: 0 gives 1, 1 gives
            // 2, and 20 gives 10. The limit is applied before the cast, so a huge value cannot
            // turn negative.
            columns_ = static_cast<int32_t>(std::min<uint32_t>(value, 9)) + 1;
            item.Kind = RtfItemKind::kColumns;
            break;
        case 1:
            columns_ = 1;
            item.Kind = RtfItemKind::kColumns;
            break;
        case 16:
            // A page style change: the section takes the style's page.
            resolver_.SetPageStyle(static_cast<uint16_t>(value));
            // Read again because the page taken at the top still came from the previous style.
            item.Page = PageFormat();
            // A new page style does not end the columns, so the new section has to state them
            // again.
            item.Kind = columns_ > 1 ? RtfItemKind::kSectionAndColumns : RtfItemKind::kSection;
            break;
        default: return false;
    }
    item.Columns = columns_;
    items.push_back(std::move(item));
    return true;
}

bool CRtfItemCollector::TableAt(CRtfTableConverter& tables, int32_t& pos, std::vector<RtfItem>& items) {
    // The table is built in a list of its own, so a failed conversion leaves items and pos
    // untouched and the caller can write the same text as paragraphs.
    std::vector<RtfItem> table;
    if (columns_ > 1) {
        RtfItem oneColumn = ItemOf(RtfItemKind::kColumns);
        oneColumn.Page = PageFormat();
        oneColumn.Columns = 1;
        oneColumn.FirstSection = items.empty();
        table.push_back(std::move(oneColumn));
    }
    int32_t after = pos;
    if (!tables.Convert(pos, *this, table, after)) return false;
    // The one-column section has now been put out, so the text after the table stays in one column
    // until the next layout change.
    if (columns_ > 1) columns_ = 1;
    std::move(table.begin(), table.end(), std::back_inserter(items));
    pos = after;
    return true;
}

void CRtfItemCollector::AppendRuns(std::u16string_view units, const CTextAttrRecord* records,
                                   std::vector<RtfItem>& items) const {
    for (size_t start = 0; start < units.size();) {
        const CConvAttrResolver::Script script = CConvAttrResolver::ScriptOf(units[start]);
        size_t end = start + 1;
        // records must hold one entry for each unit. A run ends where the record or the script
        // changes, because either can change the format.
        while (end < units.size() && records[end] == records[start] && CConvAttrResolver::ScriptOf(units[end]) == script) {
            ++end;
        }
        RtfItem run = ItemOf(RtfItemKind::kText);
        run.Char = RunFormat(records[start], units[start]);
        for (size_t i = start; i < end; ++i) {
            if (IsRunUnit(units[i])) run.Text.push_back(units[i]);
        }
        // A stretch made up only of units that a run cannot hold leaves no empty item behind.
        if (!run.Text.empty()) items.push_back(std::move(run));
        start = end;
    }
}

bool CRtfItemCollector::RubyAt(int32_t& pos, std::vector<RtfItem>& items) {
    const int32_t after = fields_.SkipFieldAndParams(pos);
    std::u16string base;
    std::vector<CTextAttrRecord> baseRecords;
    std::u16string ruby;
    std::vector<CTextAttrRecord> rubyRecords;
    uint16_t flags = 0;
    // Everything is read and checked before the first item is added. On false, items and pos are
    // unchanged, and Collect goes on to treat the field like any other.
    if (after <= pos || !ParamTextOf(fields_, pos, kRubyBaseKey, base, baseRecords) ||
        !ParamTextOf(fields_, pos, kRubyTextKey, ruby, rubyRecords) ||
        fields_.GetParamValue(pos, flags, kRubyBaseKey) == 0) {
        return false;
    }
    std::vector<RtfItem> runs;
    AppendRuns(base, baseRecords.data(), runs);
    if (runs.empty()) return false;
    RtfItem marker = ItemOf(RtfItemKind::kRubyStart);
    marker.Ruby.Base = runs.front().Char;
    marker.Ruby.AlignmentFlags = flags;
    int32_t largest = 0;
    for (const CTextAttrRecord& record : baseRecords) largest = std::max(largest, resolver_.CharSize(record));
    // The raise is the largest base size in whole points, less one: 370 gives 10 points and a
    // raise of 9.
    marker.Ruby.RaisePoints = static_cast<int32_t>((int64_t{largest} * 720 + 1270) / 25400) - 1;
    // The ruby in the base's font at half the document's size.
    marker.Char.FontNumber = runs.front().Char.FontNumber;
    marker.Char.Size = static_cast<uint16_t>(std::clamp(resolver_.CharSize(CTextAttrRecord::Blank()) / 2, 0, 0xFFFF));
    for (const char16_t unit : ruby) {
        if (IsRunUnit(unit)) marker.Text.push_back(unit);
    }
    items.push_back(std::move(marker));
    std::move(runs.begin(), runs.end(), std::back_inserter(items));
    items.push_back(ItemOf(RtfItemKind::kFieldEnd));
    pos = after;
    return true;
}

int32_t CRtfItemCollector::CollectRun(int32_t pos, int32_t end, std::vector<RtfItem>& items) {
    char16_t units[kMaxRun];
    CTextAttrRecord records[kMaxRun];
    const int32_t read = text_.GetCharsAndAttrs(pos, std::min(kMaxRun, end - pos), units, records);
    // A return of 0 makes Collect fail; carrying on at the same position would loop forever.
    if (read <= 0) return 0;
    const CConvAttrResolver::Script script = CConvAttrResolver::ScriptOf(units[0]);
    int32_t length = 1;
    // The first unit is taken unchecked, since Collect calls this only for a unit that a run can
    // hold. The later ones must also match its record and script.
    while (length < read && IsRunUnit(units[length]) && records[length] == records[0] &&
           CConvAttrResolver::ScriptOf(units[length]) == script) {
        ++length;
    }
    RtfItem run;
    run.Kind = RtfItemKind::kText;
    run.Char = RunFormat(records[0], units[0]);
    run.Text.assign(units, units + length);
    // A run in the format of the one before it joins it.
    if (!items.empty() && items.back().Kind == RtfItemKind::kText && items.back().Char == run.Char) {
        items.back().Text += run.Text;
    } else {
        items.push_back(std::move(run));
    }
    return length;
}

bool CRtfItemCollector::Collect(int32_t start, int32_t end, bool inTable, std::vector<RtfItem>& items) {
    CConvTextWalker walker(text_, model_);
    CRtfTableConverter tables(text_, resolver_);
    // True until the current paragraph's attribute block or first text has been handled. In a cell
    // it starts false, and the table and paragraph format steps are barred there anyway.
    bool paragraphStart = !inTable;
    for (int32_t pos = start; pos < end;) {
        if (walker.SeekTo(pos) == 0) {
            ++pos;  // a unit that opens no sound item is dropped, the text after it is kept
            continue;
        }
        const char16_t unit = walker.Code();
        if (walker.IsField()) {
            if (!inTable && fields_.GetFieldKind(pos) == kRubyFieldKind && RubyAt(pos, items)) {
                paragraphStart = false;
                continue;
            }
            // The field's own header is skipped; its parameters follow as text.
            const int32_t after = fields_.SkipFieldHeader(pos);
            pos = after > pos ? after : pos + 1;  // a header that cannot be measured is dropped unit by unit
            continue;
        }
        if (walker.IsItem() && walker.ItemType() == item_type::kParam && unit == item_unit::kItemStart) {
            uint16_t flags = 0;
            // A parameter is shown when bit 0x1 is set and bit 0x200 is clear: flags of 0x1 show
            // it, 0x201 hides it. For a shown one only its opening item is skipped, so that its
            // text is collected next; a hidden one is skipped whole.
            const bool visible = fields_.GetParamFlags(pos, flags) != 0 && (flags & 0x1) != 0 && (flags & 0x200) == 0;
            const int32_t length = visible ? kParamItemLength : fields_.GetParamLength(pos);
            pos += length > 0 ? length : 1;
            continue;
        }
        if (walker.IsAttrBlock()) {
            if (paragraphStart && !inTable) {
                // A table that cannot be read as one is written as the paragraphs it is.
                if (tables.GridWidthAt(pos) > 0 && TableAt(tables, pos, items)) continue;
                // Loading comes first because both the paragraph format and the formats of the
                // runs after it are read from the resolver.
                if (resolver_.LoadParagraph(pos)) {
                    RtfItem format = ItemOf(RtfItemKind::kParaFormat);
                    format.Para = ParagraphFormat();
                    items.push_back(std::move(format));
                }
            }
            paragraphStart = false;
            pos += walker.Length();
            continue;
        }
        if (walker.IsType32()) {
            // A layout kind that is not handled adds no item, but it is still stepped over.
            static_cast<void>(LayoutChange(static_cast<uint32_t>(walker.ItemKind()), walker.ItemValue(), items));
            pos += walker.Length();
            continue;
        }
        if (walker.IsItem()) {
            pos += walker.Length();  // end marks, cell items and items of other kinds
            continue;
        }
        if (IsRunUnit(unit)) {
            const int32_t length = CollectRun(pos, end, items);
            if (length <= 0) return false;
            pos += length;
            paragraphStart = false;
            continue;
        }
        switch (unit) {
            case 3:
            case 5: {
                RtfItem space = ItemOf(RtfItemKind::kText);
                // The space takes the format of text without settings, since no record is read for
                // these units.
                space.Char = RunFormat(CTextAttrRecord::Blank(), u' ');
                space.Text = u" ";
                items.push_back(std::move(space));
                break;
            }
            case 11: items.push_back(ItemOf(RtfItemKind::kColumnBreak)); break;
            case 12:
                items.push_back(ItemOf(RtfItemKind::kPageBreak));
                // The text after a page break counts as a new paragraph: the old settings are
                // dropped and the next attribute block is loaded afresh.
                resolver_.ClearParagraph();
                paragraphStart = true;
                break;
            case 16: items.push_back(ItemOf(RtfItemKind::kLineBreak)); break;
            case 10:
            case 13:
            case 14:
            case 18:
                items.push_back(ItemOf(RtfItemKind::kParaEnd));
                // A cell loads no paragraph of its own here, so what the resolver holds must last
                // through all paragraphs of the cell.
                if (!inTable) resolver_.ClearParagraph();
                paragraphStart = !inTable;
                break;
            default: break;
        }
        // Control units take one position each; those without a case above are dropped.
        ++pos;
    }
    return true;
}

}  // namespace vlk
