// The paragraphs of a page build: each paragraph of the working text gets its record (element,
// alignment, indents, wide spacing) and its runs; placeholders of tables and the footnote block
// stand in blocks of their own. The ranges of a table cell or of text beside a table are
// gathered into one text of their own and made into body markup.
#include <new>

#include "control/core/runtime/runtime_library_entries.h"
#include "control/html/html_export_runs.h"
#include "control/html/html_page_builder.h"
#include "control/html/html_placeholder.h"
#include "control/html/html_style_set.h"
#include "control/html/html_text_buffer.h"
#include "control/rtf/conv_attr_resolver.h"
#include "control/rtf/conv_text_walker.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

namespace html = plat::html;

constexpr char16_t kIdeographicSpace = 0x3000;
constexpr char16_t kParaLineFeed = 10;
constexpr int32_t kModelTextKind = 1;
constexpr int32_t kPageStyleItem = 16;
constexpr int32_t kTablePlaceholderKind = 0;
constexpr int32_t kFootnotePlaceholderKind = 2;
constexpr int32_t kFrameAnchorKind = 48;
constexpr html::HtmlParaRecord kBlockRecord{20, 0, html::kAlignLeft, 0, 0, 0};

// The end of the paragraph that starts at a: its break unit, or the last unit before the end
// mark; -1 when the text cannot be walked.
int32_t ParagraphEndFrom(CConvTextWalker& walker, int32_t a, int32_t last) {
    for (int32_t ok = walker.SeekTo(a); ok != 0 && walker.Position() <= last; ok = walker.Next()) {
        if (walker.IsBreak()) return walker.Position();
        if (walker.Position() + walker.Length() > last) return last;
    }
    return last;
}

bool SetParaRecord(plat::ModuleWord model, int32_t first, int32_t last, const html::HtmlParaRecord& record) {
    return rtlib::HteSetParaStyle(model, first, last, &record) != 0;
}

}  // namespace

bool CHtmlPageBuilder::WalkParagraphs() {
    CConvAttrResolver resolver(*working_, Styles());
    resolver.SetFootnoteMode(mode_ == html_builder_mode::kFootnotes);
    for (int32_t a = 0; a < working_->GetCount() - 1;) {
        int32_t e = ParagraphEndFrom(*walker_, a, working_->GetCount() - 2);
        if (e < a) return false;
        if (!WalkParagraph(resolver, a, e)) return false;
        a = e + 1;
    }
    return true;
}

bool CHtmlPageBuilder::WalkParagraph(CConvAttrResolver& resolver, int32_t& a, int32_t& e) {
    CConvTextWalker& walker = *walker_;
    const plat::ModuleWord model = Model();
    if (walker.SeekTo(a) == 0) return false;
    // A layout item's paragraph (a column or page-style change) is not written.
    if (walker.IsType32()) {
        if (walker.ItemKind() == kPageStyleItem) {
            const CLayoutStyleSheet* styles = Styles();
            if (styles == nullptr || styles->FindPageStyleRecord(static_cast<uint16_t>(walker.ItemValue())) == nullptr) {
                return false;
            }
        }
        const int32_t n = e - a + 1;
        if (working_->DeleteChars(a, n) != n) return false;
        e = a - 1;
        return true;
    }
    // Frame anchors at the start: their objects have placeholders now.
    while (walker.IsField() && walker.FieldKind() == kFrameAnchorKind) {
        const int32_t n = walker.Length();
        if (working_->DeleteChars(a, n) != n) return false;
        e -= n;
        if (e < a) {
            // The paragraph held only anchors and ended without a break.
            e = a - 1;
            return true;
        }
        if (walker.SeekTo(a) == 0) return false;
    }
    // A table or the footnote block stands in a block of its own.
    HtmlPlaceholderData placeholder;
    if (ReadPlaceholderItem(*working_, a, placeholder) &&
        (placeholder.kind == kTablePlaceholderKind || placeholder.kind == kFootnotePlaceholderKind)) {
        const int32_t last = a + kHtmlPlaceholderLength - 1;
        if (!SetParaRecord(model, a, last, kBlockRecord)) return false;
        e = last;
        return true;
    }
    html::HtmlParaRecord record;
    const bool hasRecord = walker.IsAttrBlock() && resolver.LoadParagraph(a);
    if (!hasRecord) resolver.ClearParagraph();
    if (hasRecord) {
        const CTextAttrRecord& blank = CTextAttrRecord::Blank();
        const int32_t size = resolver.CharSize(blank);
        const uint16_t ratio = resolver.VRatio(blank);
        const int32_t height = ratio != 0 && ratio != 100 ? static_cast<int32_t>(int64_t{size} * ratio / 100) : size;
        ITextDocument* document = session_.stores->GetTextDocument();
        CFontTable* fonts = document != nullptr ? document->GetFontTable() : nullptr;
        const int32_t element = resolver.ParaElement(ParaElementOf(resolver.ParaStyleName()), fonts);
        const int32_t alignment = resolver.HtmlAlignment();
        int32_t left = 0;
        int32_t right = 0;
        static_cast<void>(resolver.IndentSteps(resolver.CharPitch(size), left, right));
        record = {element != 0 ? element : html_para::kP, 0, alignment != 0 ? alignment : html::kAlignLeft, left, right,
                  resolver.IsWideSpacing(height) ? 1 : 0};
    }
    if (e < a) return true;
    const bool endsInBreak = IsConvBreakUnit(working_->GetChar(e));
    HtmlRunResult result;
    if ((endsInBreak ? e - 1 : e) >= a) {
        HtmlRunContext context{session_, model, *working_, resolver, walker, TextWidth()};
        html::HtmlCharStyle defaults;
        if (!ParagraphCharDefaults(context, hasRecord ? &record : nullptr, defaults, a, endsInBreak ? e - 1 : e) ||
            !AddRuns(context, defaults, a, e, result)) {
            return false;
        }
    }
    // An empty line keeps its height in the page: an ideographic space after what opens it.
    if (endsInBreak && !result.Rule && e - a == result.LeadingNonText) {
        const int32_t at = a + result.LeadingNonText;
        if (working_->InsertChars(at, 1, &kIdeographicSpace) != 1 ||
            rtlib::HteInsertText(model, at, 1, kModelTextKind) == 0) {
            return false;
        }
        ++e;
    }
    // The record covers the paragraph without its break, given once its text is final.
    const int32_t last = IsConvBreakUnit(working_->GetChar(e)) ? e - 1 : e;
    return last < a || SetParaRecord(model, a, last, record);
}

bool CHtmlPageBuilder::BuildRanges(std::span<const HtmlTextRange> ranges, CHtmlTextBuffer& buffer, uint16_t pageStyle,
                                   bool cellMode) {
    if (source_ == nullptr || !NewModel(false)) return false;
    try {
        if (!partBuffer_) partBuffer_ = std::make_unique<CHtmlTextBuffer>();
    } catch (const std::bad_alloc&) {
        return false;
    }
    partBuffer_->Init();
    return RangeParagraphs(ranges, pageStyle, cellMode, buffer);
}

bool CHtmlPageBuilder::AddEmptyRange(CConvAttrResolver& resolver, const HtmlTextRange& range, bool last,
                                     bool previousOpen) {
    const plat::ModuleWord model = Model();
    // A line feed inside the cell's block is a line break of the model's.
    const auto lineBreak = [&]() {
        const auto p = static_cast<int32_t>(partBuffer_->TotalLength());
        return partBuffer_->Append(1, &kParaLineFeed) == 1 && rtlib::HteInsertText(model, p, 1, kModelTextKind) != 0;
    };
    if (previousOpen && !lineBreak()) return false;
    const auto p = static_cast<int32_t>(partBuffer_->TotalLength());
    if (last) {
        if (partBuffer_->Append(1, &kIdeographicSpace) != 1 || rtlib::HteInsertText(model, p, 1, kModelTextKind) == 0) {
            return false;
        }
    } else if (!lineBreak()) {
        return false;
    }
    // The empty line is as high as the paragraph's characters.
    if (range.First >= 0) static_cast<void>(resolver.LoadParagraph(range.First));
    const int32_t size = HtmlSizeOf(resolver.CharSize(CTextAttrRecord::Blank()));
    return rtlib::HteSetCharSize(model, p, p, size) != 0;
}

bool CHtmlPageBuilder::RangeParagraphs(std::span<const HtmlTextRange> ranges, uint16_t pageStyle, bool cellMode,
                                       CHtmlTextBuffer& buffer) {
    const plat::ModuleWord model = Model();
    CConvAttrResolver resolver(*source_, Styles());
    resolver.SetPageStyle(pageStyle);
    // Cells written after the footnote block are footnote text.
    resolver.SetFootnoteMode(session_.footnotePass);
    CConvTextWalker walker(*source_, session_.stores != nullptr ? session_.stores->GetTextDocument() : nullptr);
    HtmlRunContext context{session_, model, *source_, resolver, walker, TextWidth()};
    const int32_t sourceEnd = source_->GetCount() - 1;
    bool previousOpen = false;
    for (size_t i = 0; i < ranges.size(); ++i) {
        const HtmlTextRange& range = ranges[i];
        const bool last = i + 1 == ranges.size();
        const bool hasText = range.First >= 0 && range.End > range.First && range.End <= sourceEnd;
        if (hasText) {
            int32_t end = range.End;
            if (!cellMode) {
                // Up to the range's last paragraph end.
                int32_t lastBreak = -1;
                for (int32_t ok = walker.SeekTo(range.First); ok != 0 && walker.Position() < range.End; ok = walker.Next()) {
                    if (walker.IsBreak()) lastBreak = walker.Position();
                }
                if (lastBreak >= 0) end = lastBreak + 1;
            }
            if (!AddRangeRuns(context, range.First, end, *partBuffer_, cellMode && last)) return false;
            previousOpen = !IsConvBreakUnit(source_->GetChar(end - 1));
        } else if (cellMode) {
            if (!AddEmptyRange(resolver, range, last, previousOpen)) return false;
            previousOpen = false;
        }
    }
    const size_t length = partBuffer_->TotalLength();
    if (cellMode && length > 0 && !SetParaRecord(model, 0, static_cast<int32_t>(length) - 1, kBlockRecord)) {
        return false;
    }
    constexpr char16_t kTerminator = 0;
    if (partBuffer_->Append(1, &kTerminator) != 1) return false;
    if (partBuffer_->TotalLength() < 2) return true;
    char16_t* joined = partBuffer_->Join();
    if (joined == nullptr) return false;
    std::u16string markup;
    const bool made = MakeMarkup(std::u16string_view(joined, length), 0, false, markup);
    std::free(joined);
    if (!made) return false;
    std::u16string cleaned;
    try {
        AppendWithoutFillers(markup, cleaned);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return cleaned.empty() || buffer.Append(cleaned.size(), cleaned.data()) == cleaned.size();
}

}  // namespace vlk
