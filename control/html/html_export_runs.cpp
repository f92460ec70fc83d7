/*
 * Turns the character attributes of a text store into style, size, colour and face ranges of the
 * HTML model. ParagraphCharDefaults writes what holds for a whole paragraph and hands back the
 * flags that the walk then merges into every run. AddRuns walks the working text in place, while
 * AddRangeRuns walks a copy of a cell's range and appends the result to the cell buffer. Both load
 * the governing paragraph into the shared resolver first, because RunStateOf resolves each record
 * against it. During a walk, text and model are edited in pairs, so that a text position plus the
 * base stays a model position.
 */
#include "control/html/html_export_runs.h"

#include <algorithm>
#include <array>
#include <new>

#include "control/core/runtime/runtime_library_entries.h"
#include "control/html/html_export_run_walk.h"
#include "control/html/html_options.h"
#include "control/html/html_style_set.h"
#include "control/html/html_text_buffer.h"
#include "control/html/url_helper.h"
#include "control/rtf/conv_attr_resolver.h"
#include "control/rtf/conv_text_walker.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/font_table.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

namespace html = plat::html;

constexpr uint32_t kRunsUnsetColour = 0xFFFFFFFF;
constexpr uint32_t kRunsColourBits = 0x00FFFFFF;
constexpr size_t kRunsMaxFaceUnits = 32;
constexpr uint16_t kRunsLineBreakUnit = 16;
constexpr uint16_t kRunsParagraphEndUnit = 10;
// A store id for the copies of cell ranges: never a document's.
constexpr uint16_t kRunsCellCopyStoreId = 0xFFFE;
constexpr int32_t kRunsCopySlice = 1024;

// The percent scale of a font size: equal width and height ratios other than 100.
int32_t RunsScaledSize(int32_t size, int32_t h, int32_t v) {
    // The product is formed in 64 bits and saturated. Size 400 at 150/150 gives 600; at 100/150
    // the ratios differ and 400 is returned unchanged.
    if (h == v && h != 0 && h != 100) return plat::SaturateInt32(int64_t{size} * h / 100);
    return size;
}

// An empty result means no face is known, and callers then write none. Longer names are cut to 32
// units.
std::u16string RunsFaceOf(CFontTable* fonts, int16_t font) {
    CWString face;
    if (fonts == nullptr || font < 0 || !fonts->GetFaceName(font, face)) return {};
    std::u16string name(face.View());
    if (name.size() > kRunsMaxFaceUnits) name.resize(kRunsMaxFaceUnits);
    return name;
}

bool RunsAnyFlag(const html::HtmlCharStyle& s) {
    return s.bold || s.cite || s.code || s.dfn || s.em || s.italic || s.kbd || s.samp || s.strike || s.strong ||
           s.superscript || s.subscript || s.tt || s.underline || s.var;
}

// The flag of a phrase element code (1 CITE ... 9 VAR).
int32_t html::HtmlCharStyle::* RunsPhraseFlag(int32_t element) {
    // The order must follow the element codes, since code 1 reads entry 0 and code 9 reads entry
    // 8.
    static constexpr std::array<int32_t html::HtmlCharStyle::*, 9> kFlags = {
        &html::HtmlCharStyle::cite, &html::HtmlCharStyle::code, &html::HtmlCharStyle::dfn,
        &html::HtmlCharStyle::em,   &html::HtmlCharStyle::kbd,  &html::HtmlCharStyle::samp,
        &html::HtmlCharStyle::strong, &html::HtmlCharStyle::tt, &html::HtmlCharStyle::var};
    return element >= 1 && element <= 9 ? kFlags[static_cast<size_t>(element - 1)] : nullptr;
}

// Flags are only ever added, so a run without bold inside a bold paragraph still comes out bold.
// Any is recomputed because CloseRange skips the style call when it is zero.
void RunsMergeDefaults(HtmlRunState& state, const html::HtmlCharStyle& defaults) {
    state.Style.bold |= defaults.bold;
    state.Style.italic |= defaults.italic;
    state.Style.strike |= defaults.strike;
    state.Style.underline |= defaults.underline;
    state.Any = RunsAnyFlag(state.Style);
}

// Places the resolver at the paragraph that governs pos of its text.
void RunsLoadParagraphAt(HtmlRunContext& context, int32_t pos) {
    // When no paragraph is found the resolver is cleared; otherwise the attributes of the
    // paragraph loaded before would apply to this one.
    CAttrBlock block(&context.Text);
    if (block.Locate(pos) == 1 && context.Resolver.LoadParagraph(block.Position())) return;
    context.Resolver.ClearParagraph();
}

// Whether an element code is a heading (H1-H6) and the HTML size it implies.
bool RunsIsHeading(int32_t element) { return element >= html_para::kH1 && element <= html_para::kH6; }
// Each element code higher means one HTML size smaller.
int32_t RunsHeadingSize(int32_t element) { return 9 - element; }

}  // namespace

CFontTable* HtmlExportFonts(const HtmlExportSession& session) {
    ITextDocument* document = HtmlExportDocument(session);
    return document != nullptr ? document->GetFontTable() : nullptr;
}

ITextDocument* HtmlExportDocument(const HtmlExportSession& session) {
    return session.stores != nullptr ? session.stores->GetTextDocument() : nullptr;
}

// The first four limits belong to the larger size and the last two to the smaller: 259 gives 1,
// 260 gives 2, 679 still gives 5, 680 gives 6 and 927 gives 7.
int32_t HtmlSizeOf(int32_t size) {
    if (size < 260) return 1;
    if (size < 334) return 2;
    if (size < 433) return 3;
    if (size < 557) return 4;
    if (size <= 679) return 5;
    if (size <= 926) return 6;
    return 7;
}

// The kind matters only for types 1 to 3: type 2 with kind 3 gives U+FF3F, while type 7 gives
// U+FF1D whatever the kind. A type outside the listed ranges falls back to a space.
HtmlLeader LeaderCharsOf(int32_t leaderType, int32_t leaderKind) {
    if (leaderType >= 1 && leaderType <= 3) {
        if (leaderKind == 1) return {u"\uFFE3", 2};
        if (leaderKind == 3) return {u"\uFF3F", 2};
        return {u"\u2015", 2};
    }
    if ((leaderType >= 4 && leaderType <= 6) || (leaderType >= 100 && leaderType <= 102)) return {u"\uFF65", 1};
    if (leaderType == 7) return {u"\uFF1D", 2};
    if (leaderType == 8 || leaderType == 9) return {u"\uFF65-", 1};
    if (leaderType == 10 || leaderType == 11) return {u"\uFF65--", 1};
    if (leaderType >= 12 && leaderType <= 14) return {u"\uFF5E", 2};
    return {u" ", 1};
}

std::optional<std::u16string> NormalizeLinkTarget(std::u16string_view url) {
    if (IsLinkSchemeWithoutFile(url) == 0) return std::nullopt;
    return CUrlHelper::NormalizeLink(url);
}

// The caller must have placed the resolver at the character's paragraph. The phrase element is
// settled first because face, bold and italic below depend on it.
HtmlRunState RunStateOf(HtmlRunContext& context, const CTextAttrRecord& record, char16_t unit) {
    CConvAttrResolver& resolver = context.Resolver;
    CFontTable* fonts = HtmlExportFonts(context.Session);
    HtmlRunState state;
    int32_t element = 0;
    std::u16string styleName;
    if (fonts != nullptr && resolver.CharStyleName(record, styleName)) {
        const int32_t named = CharElementOf(styleName);
        // The style's name alone is not enough: unless its look also matches the element, the
        // element stays 0 and the formatting is written out as plain attributes.
        if (named != 0 && resolver.CharStyleLooksLike(record, named, *fonts)) element = named;
    }
    if (auto flag = RunsPhraseFlag(element)) state.Style.*flag = 1;

    // Superscript and subscript take no size of their own here; Size keeps its initial value.
    if (resolver.IsSuperscriptForm(record)) {
        state.Style.superscript = 1;
    } else if (resolver.IsSubscriptForm(record)) {
        state.Style.subscript = 1;
    } else {
        // A ratio of 0 means unset and counts as 100, so 0 and 100 together are unstretched.
        const int32_t h = resolver.HRatio(record) != 0 ? resolver.HRatio(record) : 100;
        const int32_t v = resolver.VRatio(record) != 0 ? resolver.VRatio(record) : 100;
        // Without a size of the character's own, the paragraph's counts only unstretched.
        if (resolver.CharStyleSize(record) != 0 || h == v) {
            // Size 300 at 200/200 scales to 600 and gives HTML size 5. At 200/100 with a size of
            // the character's own it stays 300 and gives 2.
            state.Size = HtmlSizeOf(RunsScaledSize(resolver.CharSize(record), h, v));
        }
    }
    // The unset value is tested before masking, since masked it would be 0x00FFFFFF, a real
    // colour.
    if (const uint32_t colour = resolver.SetCharColor(record); colour != kRunsUnsetColour) {
        state.Colour = static_cast<int32_t>(colour & kRunsColourBits);
    }
    const CConvAttrResolver::Script script = CConvAttrResolver::ScriptOf(unit);
    const int16_t font = resolver.Font(record, script);
    // A recognised phrase element brings its own look, so no face is written beside it.
    if (element == 0) state.Face = RunsFaceOf(fonts, font);
    const uint32_t simulation = fonts != nullptr && font >= 0 ? fonts->GetStyleSimulation(font) : CFontTable::kNoSimulation;
    if (element != html_char::kStrong) {
        // An explicit switch of the record wins, even when it says not bold; the font's simulated
        // style counts only when the record is silent. STRONG already implies bold and is left
        // out.
        const std::optional<bool> bold = resolver.Bold(record, script);
        state.Style.bold = (bold ? *bold : (simulation & CFontTable::kSimulatedBold) != 0) ? 1 : 0;
    }
    if (element != html_char::kCite && element != html_char::kDfn && element != html_char::kEm) {
        const std::optional<bool> italic = resolver.Italic(record, script);
        state.Style.italic = (italic ? *italic : (simulation & CFontTable::kSimulatedItalic) != 0) ? 1 : 0;
    }
    if (resolver.Strike(record) != 0) state.Style.strike = 1;
    if (resolver.Underline(record) != 0) state.Style.underline = 1;
    // A decoration is shown as underline and bold. This has to follow the bold assignment above,
    // which would otherwise overwrite it.
    if (resolver.HasCharDecoration(record)) {
        state.Style.underline = 1;
        state.Style.bold = 1;
    }
    state.Any = RunsAnyFlag(state.Style);
    return state;
}

HtmlRunState FillRunState(HtmlRunContext& context, int32_t pos) {
    char16_t unit = 0;
    CTextAttrRecord record = CTextAttrRecord::Blank();
    // A position that cannot be read gives the initial state, without any paragraph defaults.
    if (!context.Text.GetCharAndAttr(pos, unit, record)) return {};
    return RunStateOf(context, record, unit);
}

// Size, colour and face go straight to the model for start to end, both inclusive. Bold, italic,
// strike and underline are only returned in defaults, so this must run before the walk that
// receives them. Without a record the paragraph's own attributes are skipped and only the font and
// size resolved for a blank record are written.
bool ParagraphCharDefaults(HtmlRunContext& context, const html::HtmlParaRecord* record, html::HtmlCharStyle& defaults,
                           int32_t start, int32_t end) {
    defaults = {};
    if (end < start) return true;
    RunsLoadParagraphAt(context, start);
    CConvAttrResolver& resolver = context.Resolver;
    const int32_t element = record != nullptr ? record->element : html_para::kP;
    bool sizeDone = false;
    bool faceDone = false;
    // A heading implies its size and "ＭＳ ゴシック", an address "ＭＳ 明朝": neither is written
    // inside them.
    const auto size = [&](int32_t htmlSize) {
        // Set even when the heading already implies the size, so that the fallback at the end does
        // not resolve it a second time.
        sizeDone = true;
        if (RunsIsHeading(element) && htmlSize == RunsHeadingSize(element)) return true;
        return rtlib::HteSetCharSize(context.Model, start, end, htmlSize) != 0;
    };
    const auto face = [&](const std::u16string& name) {
        // An empty name leaves faceDone unset, which lets the fallback below try the resolver's
        // Japanese font.
        if (name.empty()) return true;
        faceDone = true;
        if ((RunsIsHeading(element) && name == u"ＭＳ ゴシック") || (element == html_para::kAddress && name == u"ＭＳ 明朝")) {
            return true;
        }
        return rtlib::HteSetCharFontFaceName(context.Model, start, end, name.c_str()) != 0;
    };
    CFontTable* fonts = HtmlExportFonts(context.Session);
    if (record != nullptr) {
        const CParaAttrData& paragraph = resolver.Paragraph();
        const int32_t h = paragraph.CharHRatio;
        const int32_t v = paragraph.CharVRatio;
        // A paragraph with no size but an equal ratio still changes the size: body size 400 at
        // 150/150 becomes 600, HTML size 5.
        if (paragraph.CharSize != 0 || (h != 0 && h == v)) {
            const CDocPageLayout* page = resolver.PageLayout();
            // The base is the paragraph's size, else a positive body size of the page, else the
            // resolver's default.
            const int32_t base = paragraph.CharSize != 0 ? paragraph.CharSize
                                 : page != nullptr && page->Body.CharSize > 0 ? page->Body.CharSize
                                                                              : CConvAttrResolver::kDefaultCharSize;
            if (!size(HtmlSizeOf(RunsScaledSize(base, h, v)))) return false;
        }
        if (paragraph.CharColor != kRunsUnsetColour &&
            rtlib::HteSetCharColor(context.Model, start, end, paragraph.CharColor & kRunsColourBits) == 0) {
            return false;
        }
        // A negative switch means not set. ADDRESS is left out for italic and headings for bold,
        // as those elements are shown that way by themselves.
        const bool italicSet = paragraph.ItalicSwitches[0] >= 0 && element != html_para::kAddress;
        const bool boldSet = paragraph.BoldSwitches[0] >= 0 && !RunsIsHeading(element);
        // Both 255 and 0 count as no line.
        const bool strike = paragraph.StrikeThrough != 255 && paragraph.StrikeThrough != 0;
        const bool underline = paragraph.UnderLine != 255 && paragraph.UnderLine != 0;
        const bool decoration = resolver.HasParaDecoration();
        if (italicSet || boldSet || strike || underline || decoration) {
            // A decoration makes the text bold even in a heading, where the bold switch itself is
            // ignored.
            defaults.bold = (boldSet && paragraph.BoldSwitches[0] == 1) || decoration ? 1 : 0;
            defaults.italic = italicSet && paragraph.ItalicSwitches[0] == 1 ? 1 : 0;
            defaults.strike = strike ? 1 : 0;
            defaults.underline = underline || decoration ? 1 : 0;
        }
        if (paragraph.FontIds[0] >= 0 && !face(RunsFaceOf(fonts, paragraph.FontIds[0]))) return false;
    }
    const CTextAttrRecord& blank = CTextAttrRecord::Blank();
    // A blank record has no attributes of its own, so the resolver answers with what applies to
    // plain text here.
    if (!faceDone && !face(RunsFaceOf(fonts, resolver.Font(blank, CConvAttrResolver::kJapanese)))) return false;
    if (!sizeDone) {
        const int32_t h = resolver.HRatio(blank) != 0 ? resolver.HRatio(blank) : 100;
        const int32_t v = resolver.VRatio(blank) != 0 ? resolver.VRatio(blank) : 100;
        if (!size(HtmlSizeOf(RunsScaledSize(resolver.CharSize(blank), h, v)))) return false;
    }
    return true;
}

// ---- the walk ----

CHtmlRunWalk::CHtmlRunWalk(HtmlRunContext& context, CTextStore& text, const html::HtmlCharStyle& defaults, int32_t base,
                           int32_t sourceStart, bool cell)
    : context_(context), text_(text), fields_(&text, nullptr), defaults_(defaults), base_(base),
      sourceStart_(sourceStart), cell_(cell) {}

// Reads ahead up to 256 units, so walking forward does not query the store for each unit. The
// store's last unit is never delivered: with a count of 311, position 300 loads 10 units. The
// slice is valid only until the next edit, which must set sliceCount_ to 0.
bool CHtmlRunWalk::ReadUnit(int32_t pos, char16_t& unit, CTextAttrRecord& record) {
    if (pos < sliceStart_ || pos >= sliceStart_ + sliceCount_) {
        const int32_t n = std::min(kSliceUnits, text_.GetCount() - 1 - pos);
        if (pos < 0 || n <= 0) return false;
        sliceCount_ = text_.GetCharsAndAttrs(pos, n, sliceUnits_.data(), sliceRecords_.data());
        sliceStart_ = pos;
        if (sliceCount_ <= 0) {
            // A failed read may leave a negative count; zero makes the next call read afresh.
            sliceCount_ = 0;
            return false;
        }
    }
    unit = sliceUnits_[static_cast<size_t>(pos - sliceStart_)];
    record = sliceRecords_[static_cast<size_t>(pos - sliceStart_)];
    return true;
}

// Text and model must lose the same units, or every later model position would be off. A false
// return may leave just one of them changed, so the walk has to stop.
bool CHtmlRunWalk::Remove(int32_t pos, int32_t n) {
    if (n <= 0) return true;
    sliceCount_ = 0;
    if (text_.DeleteChars(pos, n) != n || rtlib::HteDeleteText(context_.Model, At(pos), n) == 0) return false;
    end_ -= n;
    // This is a net count: removing 5 units and inserting 2 leaves 3, and end_ is 3 lower.
    removed_ += n;
    return true;
}

// All inserted units share one record. They go in by slices of 1024, so 2500 units take three
// steps of 1024, 1024 and 452, with the counters kept right after each.
bool CHtmlRunWalk::Insert(int32_t pos, std::u16string_view units, const CTextAttrRecord& record) {
    sliceCount_ = 0;
    for (size_t done = 0; done < units.size();) {
        const auto n = static_cast<int32_t>(std::min<size_t>(units.size() - done, kRunsCopySlice));
        std::array<CTextAttrRecord, kRunsCopySlice> records;
        std::fill_n(records.begin(), n, record);
        const int32_t at = pos + static_cast<int32_t>(done);
        if (text_.InsertCharsWithAttrs(at, n, units.data() + done, records.data()) != n ||
            rtlib::HteInsertText(context_.Model, At(at), n, 1) == 0) {
            return false;
        }
        end_ += n;
        removed_ -= n;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The units stay in the text and are only marked in the model, so end_ does not move. They count
// as leading only while no text has been met.
bool CHtmlRunWalk::MarkNonChar(int32_t pos, int32_t n) {
    if (n <= 0) return true;
    if (onlyNonText_) leadingNonText_ += n;
    return rtlib::HteSetNonCharRange(context_.Model, At(pos), At(pos + n - 1)) != 0;
}

bool CHtmlRunWalk::AddSolid(int32_t pos, int32_t type, std::initializer_list<plat::ModuleWord> words) {
    html::HtmlSolidRecord record;
    record.words[html::solid_word::kType] = type;
    // The words fill the record from index 1 on; the caller must not pass more than fit there.
    std::copy(words.begin(), words.end(), record.words.begin() + 1);
    return rtlib::HteAddSolid(context_.Model, At(pos), type, &record) != 0;
}

// Both ends are inclusive. A last before first is an empty range and succeeds: a change at the
// very first character closes 0 to -1 and writes nothing. A state without flags, with a negative
// size or colour or an empty face writes nothing either, leaving the paragraph's values in force.
bool CHtmlRunWalk::CloseRange(Range range, const HtmlRunState& state, int32_t last) {
    const int32_t first = starts_[range];
    if (last < first) return true;
    const plat::ModuleWord model = context_.Model;
    switch (range) {
        case kStyleRange: return !state.Any || rtlib::HteSetCharStyle(model, At(first), At(last), &state.Style) != 0;
        case kSizeRange: return state.Size < 0 || rtlib::HteSetCharSize(model, At(first), At(last), state.Size) != 0;
        case kColourRange:
            return state.Colour < 0 || rtlib::HteSetCharColor(model, At(first), At(last), state.Colour) != 0;
        case kFaceRange:
            return state.Face.empty() ||
                   rtlib::HteSetCharFontFaceName(model, At(first), At(last), state.Face.c_str()) != 0;
        case kRangeCount: break;
    }
    return true;
}

bool CHtmlRunWalk::Character(int32_t pos, const CTextAttrRecord& record, char16_t unit) {
    // An equal record means an equal state, which spares the resolver for every unit inside a run.
    if (record == record_) return true;
    record_ = record;
    // A blank record takes the initial state instead of going through the resolver, so font and
    // size already written for the paragraph are not repeated on it.
    HtmlRunState next = IsBlankTextRecord(record) ? HtmlRunState{} : RunStateOf(context_, record, unit);
    RunsMergeDefaults(next, defaults_);
    const std::array<bool, kRangeCount> changed = {next.Style != state_.Style, next.Size != state_.Size,
                                                   next.Colour != state_.Colour, next.Face != state_.Face};
    // Only the properties that changed are closed, with the old state, and reopened at pos. If
    // bold starts at 5 in text of one size, the style range 0 to 4 is closed while the size range
    // runs on.
    for (size_t range = 0; range < changed.size(); ++range) {
        if (!changed[range]) continue;
        if (!CloseRange(static_cast<Range>(range), state_, pos - 1)) return false;
        starts_[range] = pos;
    }
    state_ = std::move(next);
    return true;
}

bool CHtmlRunWalk::CloseAll(int32_t last) {
    for (int32_t range = 0; range < kRangeCount; ++range) {
        if (!CloseRange(static_cast<Range>(range), state_, last)) return false;
    }
    return true;
}

// The counters for removed units, leading items and the rule are not reset here, so a walk object
// serves for one call only.
bool CHtmlRunWalk::Walk(int32_t start, int32_t& end, HtmlRunResult& result) {
    end_ = end;
    record_ = CTextAttrRecord::Blank();
    state_ = HtmlRunState{};
    // Starting from the defaults makes a paragraph of blank records still get its bold or
    // underline when the ranges are closed.
    RunsMergeDefaults(state_, defaults_);
    starts_.fill(start);
    // end_ is compared anew each time because items remove and insert units ahead of the walk.
    for (int32_t d = start; d <= end_ && d < text_.GetCount() - 1;) {
        char16_t unit = 0;
        CTextAttrRecord record = CTextAttrRecord::Blank();
        if (!ReadUnit(d, unit, record)) return false;
        if (unit == kRunsParagraphEndUnit || unit == kRunsLineBreakUnit) {
            if (unit == kRunsLineBreakUnit && !AddSolid(d, html::kSolidLineBreak, {1, 0})) return false;
            // A blank record returns the run to the paragraph's defaults, so character formatting
            // does not extend over the break.
            if (!Character(d, CTextAttrRecord::Blank(), unit)) return false;
            onlyNonText_ = false;
            ++d;
            continue;
        }
        if (unit == item_unit::kItemStart || unit == item_unit::kEndMarkStart) {
            ItemStep step;
            if (!Item(d, step)) return false;
            // The record was read before Item edited the text, so it is still that of the item's
            // first unit.
            if (step.character && !Character(d, record, unit)) return false;
            if (!step.nonText) onlyNonText_ = false;
            d = step.next;
            continue;
        }
        if (!Character(d, record, unit)) return false;
        onlyNonText_ = false;
        ++d;
    }
    // The paragraph's own end stays out of the ranges.
    int32_t last = std::min(end_, text_.GetCount() - 2);
    // One trailing break at most is dropped. In a paragraph holding just its end, last falls below
    // start and CloseRange writes nothing.
    if (last >= start && IsConvBreakUnit(text_.GetChar(last))) --last;
    if (!CloseAll(last)) return false;
    end = end_;
    result.Removed = removed_;
    result.LeadingNonText = leadingNonText_;
    result.Rule = rule_;
    return true;
}

// The working text and the model share positions, hence base 0. Nothing is rolled back on failure:
// the text keeps the edits made so far, and end is not updated.
bool AddRuns(HtmlRunContext& context, const html::HtmlCharStyle& defaults, int32_t start, int32_t& end,
             HtmlRunResult& result) {
    result = {};
    try {
        RunsLoadParagraphAt(context, start);
        CHtmlRunWalk walk(context, context.Text, defaults, 0, 0, false);
        return walk.Walk(start, end, result);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const plat::CMemoryException&) {
        return false;
    }
}

bool AddRangeRuns(HtmlRunContext& context, int32_t start, int32_t end, CHtmlTextBuffer& cell, bool lastRange) {
    // Here end is exclusive, unlike in AddRuns; an empty range is a success that adds nothing.
    const int32_t sourceEnd = std::min(end, context.Text.GetCount() - 1);
    if (start < 0 || sourceEnd <= start) return true;
    try {
        // The range is copied and the copy rewritten, the document's text staying as it is.
        CTextStore copy(nullptr, kRunsCellCopyStoreId, false);
        std::array<char16_t, kRunsCopySlice> units;
        std::array<CTextAttrRecord, kRunsCopySlice> records;
        for (int32_t pos = start; pos < sourceEnd;) {
            const int32_t n = std::min(kRunsCopySlice, sourceEnd - pos);
            if (context.Text.GetCharsAndAttrs(pos, n, units.data(), records.data()) != n ||
                copy.InsertCharsWithAttrs(pos - start, n, units.data(), records.data()) != n) {
                return false;
            }
            pos += n;
        }
        int32_t last = copy.GetCount() - 2;
        // Only the cell's last range loses its closing break; the breaks of earlier ranges stay
        // and separate them.
        if (lastRange && last >= 0 && IsConvBreakUnit(copy.GetChar(last)) && copy.DeleteChars(last, 1) == 1) --last;
        if (last < 0) return true;
        // Paragraph attributes are looked up in the document's text, since the copy received only
        // characters and their records.
        RunsLoadParagraphAt(context, start);
        // Taken before the append, this is where the range will stand: with 12 units already in
        // the cell, unit 3 of the copy is model position 15.
        const auto base = static_cast<int32_t>(cell.TotalLength());
        CHtmlRunWalk walk(context, copy, {}, base, start, true);
        HtmlRunResult result;
        if (!walk.Walk(0, last, result)) return false;
        // Measured after the walk, which may have removed or inserted units. A shorter append
        // counts as failure, as the model's positions would no longer match the cell.
        const auto length = static_cast<size_t>(copy.GetCount() - 1);
        return length == 0 || cell.AppendFromText(copy, 0, length) == length;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const plat::CMemoryException&) {
        return false;
    }
}

}  // namespace vlk
