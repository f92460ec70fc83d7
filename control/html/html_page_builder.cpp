/*
 * Drives one HTML engine through a build: text is copied from the source store into a temporary
 * working store, described to the engine's model and turned into markup. Begin must succeed first,
 * as it makes the store, the walker and the engine that the builds need. BuildWhole and BuildPart
 * then run NewModel, CopySource and Build in that order, while BuildRule needs only a new model
 * and no text. A step that fails ends the build with false.
 */
#include "control/html/html_page_builder.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "control/core/runtime/runtime_library_entries.h"
#include "control/html/html_export_objects.h"
#include "control/html/html_export_site.h"
#include "control/html/html_link_list.h"
#include "control/html/html_page_metrics.h"
#include "control/html/html_reader.h"
#include "control/html/html_table_converter.h"
#include "control/html/html_text_buffer.h"
#include "control/html/html_text_copy.h"
#include "control/html/url_helper.h"
#include "control/rtf/conv_text_walker.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

namespace html = plat::html;

constexpr char16_t kFillerUnit = 1;
constexpr int32_t kItemHeaderUnits = 4;
constexpr int32_t kExpressWithoutWidth = 1;

// The length of the in-text item at i of text, or 0 when none starts there or its stored length
// does not fit the text.
size_t BuilderItemLengthAt(std::u16string_view text, size_t i) {
    // The caller must keep i inside text; the header test then guards the reads at i + 2 and i +
    // 3.
    if (text[i] != item_unit::kItemStart || i + kItemHeaderUnits > text.size()) return 0;
    // The length counts the header too and is stored low unit first: units 2 and 1 give 2 + 65536
    // = 65538. One below 4 or past the end of text is refused, so a caller can step by the result.
    const size_t length = size_t{text[i + 2]} | (size_t{text[i + 3]} << 16);
    return length >= kItemHeaderUnits && length <= text.size() - i ? length : 0;
}

// A C-heap text of the libraries, freed with it.
struct BuilderHeapText {
    char16_t* text = nullptr;
    int32_t length = 0;
    ~BuilderHeapText() { std::free(text); }
};

}  // namespace

CHtmlPageBuilder::CHtmlPageBuilder(HtmlExportSession& session, CHtmlTableConverter* tables, int32_t mode)
    : session_(session), tables_(tables), mode_(mode) {}

CHtmlPageBuilder::~CHtmlPageBuilder() {
    DropWorkingText();
    engine_.reset();
}

void CHtmlPageBuilder::DropWorkingText() {
    // The walker was built on the working store, so it goes before the store is deleted.
    walker_.reset();
    if (working_ != nullptr && ownsWorking_ && session_.stores != nullptr) {
        static_cast<void>(session_.stores->DeleteStore(workingId_));  // made by Begin, so present
    }
    working_ = nullptr;
}

// Null without stores, a document or its sheet; TextWidth turns that into 0.
CLayoutStyleSheet* CHtmlPageBuilder::Styles() const {
    ITextDocument* document = session_.stores != nullptr ? session_.stores->GetTextDocument() : nullptr;
    return document != nullptr ? document->GetStyleSheet() : nullptr;
}

plat::ModuleWord CHtmlPageBuilder::Model() const { return engine_ ? engine_->Model() : 0; }

CHtmlLinkList* CHtmlPageBuilder::Links() const { return engine_ ? engine_->Session().links : nullptr; }

bool CHtmlPageBuilder::Begin(CTextStore& source, std::u16string_view fileName) {
    flags_ = 0;
    // Without a converter the mode asked for is overridden, so a body builder then no longer hands
    // its link list to the session below.
    if (tables_ == nullptr) mode_ = html_builder_mode::kNoTables;
    source_ = &source;
    DropWorkingText();
    engine_.reset();
    if (session_.stores == nullptr || session_.site == nullptr) return false;
    uint16_t id = 0;
    CTextStore* made = nullptr;
    if (!session_.stores->CreateStore(CDocTextStores::kTempStoreKind, id, made) || made == nullptr) return false;
    working_ = made;
    workingId_ = id;
    ownsWorking_ = true;
    try {
        walker_ = std::make_unique<CConvTextWalker>(*working_, session_.stores->GetTextDocument());
        engine_ = std::make_unique<CHtmlReader>(session_.site->EngineSite());
        fileName_.assign(fileName);
    } catch (const std::bad_alloc&) {
        // The working store stays until the next Begin or the destructor; with no engine, NewModel
        // refuses to start a build.
        engine_.reset();
        return false;
    }
    if (engine_->Init() != html_init::kReady) {
        engine_.reset();
        return false;
    }
    // The body's engine collects the files copied beside the page.
    if (mode_ == html_builder_mode::kBody) session_.links = Links();
    return true;
}

bool CHtmlPageBuilder::NewModel(bool withHoldData) {
    if (!engine_ || working_ == nullptr || !engine_->NewModel()) return false;
    if (withHoldData && engine_->SetupFromHoldData() == 0) return false;
    if (ownsWorking_) {
        // The last unit is the store's end mark and stays: a count of 11 deletes 10 units.
        const int32_t units = working_->GetCount() - 1;
        if (units > 0 && working_->DeleteChars(0, units) != units) return false;
    }
    flags_ = 0;
    return true;
}

bool CHtmlPageBuilder::CopySource(int32_t first, int32_t last) {
    if (source_ == nullptr || working_ == nullptr) return false;
    // A source of 11 units has its end mark at 10, so sourceLast is 9. One that holds only the
    // mark gives -1, and with both defaults the range copied is then empty.
    const int32_t sourceLast = source_->GetCount() - 2;  // the last unit before the end mark
    if (first == -1) first = 0;
    if (last == -1) last = sourceLast;
    if (first < 0 || last > sourceLast) return false;
    copyFirst_ = first;
    // The range passed on has an exclusive end, hence last + 1.
    return AppendTextRange(*source_, first, last + 1, *working_);
}

bool CHtmlPageBuilder::BuildWhole(int32_t first, int32_t last, std::u16string& output) {
    output_ = &output;
    const bool built = NewModel(true) && CopySource(first, last) && Build(true, nullptr);
    // The caller's text is pointed to only during the build, so the pointer is cleared on failure
    // too.
    output_ = nullptr;
    return built;
}

bool CHtmlPageBuilder::BuildPart(int32_t first, int32_t last, CHtmlTextBuffer& buffer) {
    std::u16string part;
    // A local text serves as the page output while the steps run; the markup itself goes to
    // buffer, and whatever lands in part is dropped.
    output_ = &part;
    const bool built = NewModel(false) && CopySource(first, last) && Build(false, &buffer);
    output_ = nullptr;
    return built;
}

bool CHtmlPageBuilder::Build(bool whole, CHtmlTextBuffer* buffer) {
    // Placeholders go in first and tables next, so that the paragraph walk and the text read below
    // see the working text with both in place.
    if (!CollectPlaceholders()) return false;
    if (mode_ != html_builder_mode::kNoTables && tables_ != nullptr) {
        tables_->SetText(working_);
        if (tables_->ExtractTables(0) == 0) return false;
    }
    if (!WalkParagraphs()) return false;
    std::u16string text;
    try {
        // Read only after the steps that may change the working text; the end mark is left out.
        const int32_t units = working_->GetCount() - 1;
        text.resize(static_cast<size_t>(std::max(units, 0)));
        if (units > 0 && working_->GetChars(0, units, text.data()) != units) return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::u16string markup;
    if (whole) {
        // The title, colours and background image are set in the model, so this has to come before
        // the markup is made from it.
        WriteDocumentInfo();
        const int32_t width = session_.settings.expressKind == kExpressWithoutWidth ? 0 : TextWidth();
        if (!MakeMarkup(text, width, true, markup)) return false;
        try {
            AppendWithoutFillers(markup, *output_);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
    if (buffer == nullptr || !MakeMarkup(text, 0, false, markup)) return false;
    std::u16string cleaned;
    try {
        AppendWithoutFillers(markup, cleaned);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Markup that is empty or held only fillers counts as success and leaves buffer alone.
    return cleaned.empty() || buffer->Append(cleaned.size(), cleaned.data()) == cleaned.size();
}

void CHtmlPageBuilder::AppendWithoutFillers(std::u16string_view markup, std::u16string& out) {
    // This covers the worst case, where nothing is dropped, so memory can run out only here,
    // before out has changed.
    out.reserve(out.size() + markup.size());
    for (size_t i = 0; i < markup.size();) {
        // An item is copied by its length because its own units may have the value 1, for instance
        // in the high half of the length, and dropping one would break the item.
        if (const size_t item = BuilderItemLengthAt(markup, i); item != 0) {
            out.append(markup.substr(i, item));
            i += item;
            continue;
        }
        if (markup[i] != kFillerUnit) out.push_back(markup[i]);
        ++i;
    }
}

bool CHtmlPageBuilder::BuildRule(int32_t alignment, int32_t widthPercent, int32_t size, uint32_t colour,
                                 CHtmlTextBuffer& buffer) {
    if (!NewModel(false)) return false;
    html::HtmlSolidRecord record;
    namespace sw = html::solid_word;
    // 0x00BBGGRR to 0xRRGGBB.
    const uint32_t rgb = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    record.words[sw::kType] = html::kSolidRule;
    record.words[sw::kAlignment] = static_cast<plat::ModuleWord>(alignment);
    record.words[sw::kRuleWidth] = static_cast<plat::ModuleWord>(widthPercent);
    record.words[sw::kRuleWidthUnit] = 2;
    record.words[sw::kRuleSize] = static_cast<plat::ModuleWord>(size);
    record.words[sw::kRuleNoShade] = 1;
    // Red is now on top: a colour of 0x00123456 has become 0x563412.
    record.words[sw::kRuleColour] = static_cast<plat::ModuleWord>(rgb);
    if (rtlib::HteAddSolid(Model(), 0, html::kSolidRule, &record) == 0) return false;
    std::u16string markup;
    // An empty text is passed, so the markup comes from the record just added. It is appended as
    // it is, without the filler pass that Build makes.
    if (!MakeMarkup({}, 0, false, markup)) return false;
    return markup.empty() || buffer.Append(markup.size(), markup.data()) == markup.size();
}

int32_t CHtmlPageBuilder::TextWidth() const {
    const CLayoutStyleSheet* styles = Styles();
    if (styles == nullptr) return 0;
    const CDocPageLayout& layout = styles->DocPageLayout();
    const HtmlPageMetrics metrics = PageTextMetrics(&layout);
    // A nonzero TextFlow swaps the measures: the height of the text area is then the width
    // reported.
    return layout.TextFlow != 0 ? metrics.textHeight : metrics.textWidth;
}

void CHtmlPageBuilder::WriteDocumentInfo() {
    const plat::ModuleWord model = Model();
    IHtmlExportSite& site = *session_.site;
    std::u16string title;
    std::u16string keywords;
    if (site.ReadDocumentInfo(title, keywords)) {
        // The setters' results are ignored, so a refused title, colour or image does not fail the
        // build.
        if (!title.empty()) static_cast<void>(rtlib::HteSetTitleText(model, title.c_str()));
        if (!keywords.empty()) static_cast<void>(rtlib::HteSetKeyWords(model, keywords.c_str()));
    }
    // The model gets -1 for a colour the site leaves unset.
    int32_t background = -1;
    int32_t text = -1;
    site.ReadViewColours(background, text);
    static_cast<void>(rtlib::HteSetBackColor(model, static_cast<plat::ModuleWord>(background)));
    static_cast<void>(rtlib::HteSetTextColor(model, static_cast<plat::ModuleWord>(text)));
    const std::u16string& file = session_.settings.backImageFileName;
    const std::u16string& url = session_.settings.backImageFileUrl;
    std::optional<std::u16string> link;
    // Where linked files are copied, a file name wins and the result of ExportFile is final, with
    // no fallback to the URL. Otherwise the URL comes before the file name, and MakeLink forms the
    // link with the page's own file name.
    if (CopiesLinkedFiles(session_) && !file.empty()) {
        link = ExportFile(session_, file, false);
    } else if (!url.empty() || !file.empty()) {
        const LinkText made = CUrlHelper::MakeLink(!url.empty() ? url : file, fileName_);
        if (made.ok != 0) link = made.text;
    }
    if (link && !link->empty()) static_cast<void>(rtlib::HteSetBackImage(model, link->c_str()));
}

bool CHtmlPageBuilder::MakeMarkup(std::u16string_view text, int32_t width, bool whole, std::u16string& markup) {
    if (!engine_) return false;
    // Owns the engine's text, so it is freed on each return, also when assign runs out of memory.
    BuilderHeapText result;
    const auto length = static_cast<int32_t>(text.size());
    const int32_t made = whole ? engine_->MakeHtml(text.data(), length, width, result.text, result.length)
                               : engine_->MakePartHtml(text.data(), length, width, result.text, result.length);
    if (made == 0) return false;
    try {
        // A successful call that yields no text leaves markup as it was passed in; Build and
        // BuildRule pass an empty one.
        if (result.text != nullptr && result.length > 0) markup.assign(result.text, static_cast<size_t>(result.length));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace vlk
