// CHtmlReader: set-up, the load of the page and its document information, and the order of the
// passes (html_reader.h).

#include "control/html/html_reader.h"

#include <cstdlib>
#include <limits>
#include <new>
#include <vector>

#include "control/convert/store_text.h"
#include "control/core/runtime/runtime_library_entries.h"
#include "control/fileio/html_document_part.h"
#include "control/html/html_import_site.h"
#include "control/html/html_library_text.h"
#include "control/html/html_link_list.h"
#include "control/html/html_object_table.h"
#include "control/html/url_helper.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"
#include "platform/convlib/document_items.h"
#include "platform/modules/html/html_model_library.h"
#include "platform/modules/html/html_parser_library.h"

namespace vlk {

namespace {

namespace html = plat::html;

// The order matters: ParseBlocks puts the block of entry i into blocks_[i], HteSetupDocument takes
// the three in this same order, and kBodyBlock is the index of the body text in both arrays.
constexpr uint32_t kBlockIds[] = {html::kHeadBlock, html::kBodyAttributesBlock, html::kBodyTextBlock};
constexpr int32_t kBodyBlock = 2;
constexpr int32_t kSetupMode = 1;

// Also handed to the object table when Init creates it. A zero handle means no data and is
// skipped.
void FreeTagData(uint32_t handle) {
    if (handle != 0) static_cast<void>(rtlib::HteGlobalFreeTagUniqueDataALL(handle));
}

// The units of the model's body text as the store holds them: a unit that would read as an
// in-text item or a control the store does not keep becomes a space, one for one, so the
// model's positions still hold.
void MakeStoreText(std::u16string& text) {
    for (char16_t& unit : text) {
        // Tab, the paragraph end and unit 12 stay. A unit 1 in the middle of a word, for instance,
        // turns into a space and the text keeps its length.
        if (unit < 32 && unit != 9 && unit != html::kParagraphEnd && unit != 12) unit = u' ';
        if (unit == 0xFFFF) unit = u' ';
    }
}

}  // namespace

// The block's text comes from the C heap, hence free. Emptying the block afterwards makes a second
// call harmless, which ParseBlocks and the destructor rely on.
void CHtmlReader::FreeBlock(html::HtmlDataBlock& block) {
    std::free(block.text);
    for (const uint32_t handle : block.tagData) FreeTagData(handle);
    block = {};
}

CHtmlReader::CHtmlReader(IHtmlImportSite& site) : site_(site) { session_.site = &site; }

// The session's raw pointers are cleared as soon as the table and the list they point to are gone.
// The zero tests cover an Init that stopped half-way or never ran.
CHtmlReader::~CHtmlReader() {
    FreeImportData();
    objects_.reset();
    links_.reset();
    session_.objects = nullptr;
    session_.links = nullptr;
    if (parser_ != 0) static_cast<void>(rtlib::HP_TerminateParser(parser_));
    if (session_.model != 0) static_cast<void>(rtlib::HteTerminate(session_.model));
    // The model is gone: nothing reads the blocks it was built from any more.
    FreeBlocks();
}

void CHtmlReader::FreeBlocks() {
    for (html::HtmlDataBlock& block : blocks_) FreeBlock(block);
}

int32_t CHtmlReader::Init() {
    try {
        if (!objects_) objects_ = std::make_unique<CHtmlObjectTable>(&FreeTagData);
        if (!links_) links_ = std::make_unique<CHtmlLinkList>();
    } catch (const std::bad_alloc&) {
        return html_init::kFailed;
    }
    // The session only borrows these two; the reader's unique_ptr members own them.
    session_.objects = objects_.get();
    session_.links = links_.get();
    const std::optional<std::u16string> rule = ReadRuleOption();
    // A missing or empty rule name ends Init before any library is touched, so the answer is
    // kFailed and not kLibraryFailed.
    if (!rule || rule->empty()) return html_init::kFailed;
    if (!plat::html::EnsureParserLibraryRegistered(plat::TheModuleTable()) ||
        !plat::EnsureHtmlModelLibraryRegistered(plat::TheModuleTable())) {
        return html_init::kLibraryFailed;
    }
    parser_ = rtlib::HP_InitializeParser();
    // When the rule file is refused the parser stays in parser_ for the destructor to end, and the
    // model stays 0, so Load refuses to run.
    if (parser_ == 0 || rtlib::HP_SetRuleFile(parser_, rule->c_str()) == 0) return html_init::kLibraryFailed;
    session_.model = rtlib::HteInitialize();
    return session_.model != 0 ? html_init::kReady : html_init::kLibraryFailed;
}

// The body is changed only after the page has been copied out and its type accepted. A frame set
// or a text that is not HTML therefore leaves the body as it was, while a failure after the
// deletion leaves it without its page.
int32_t CHtmlReader::Load() {
    if (parser_ == 0 || session_.model == 0 || !objects_) return html_load::kFailed;
    objects_->Clear();
    CTextStore* body = BodyTextStore(site_.TextStores());
    if (body == nullptr) return html_load::kFailed;
    session_.body = body;
    const int32_t n = body->GetCount();
    // The store's last unit is not part of the page, so a count of 1 means an empty page.
    if (n <= 1) return html_load::kFailed;
    std::vector<char16_t> source;
    try {
        source.assign(static_cast<size_t>(n), 0);
    } catch (const std::bad_alloc&) {
        return html_load::kFailed;
    }
    if (body->GetChars(0, n, source.data()) != n) return html_load::kFailed;
    // The copy's last unit gives way to the terminator the parser needs: with n = 5, four units of
    // page are followed by a 0.
    source.back() = 0;
    int32_t type = 0;
    if (rtlib::HP_CheckHtmlType(parser_, source.data(), &type) == 0) return html_load::kNotHtml;
    if (type == html::kHtmlTypeFrameSet) return html_load::kFrameSet;
    // The store's last unit stays; the model's text is inserted in front of it.
    if (body->DeleteChars(0, n - 1) != n - 1) return html_load::kFailed;
    if (!ParseBlocks(source.data())) return html_load::kFailed;
    bool hasBody = false;
    if (const html::HtmlDataBlock& block = blocks_[kBodyBlock]; block.text != nullptr && block.length != 0) {
        // The length is compared with the room left, not added to the count, so a huge block
        // cannot overflow the sum, and the later cast to int32_t is in range.
        if (block.length > static_cast<uint32_t>(CTextStore::kMaxCount - body->GetCount())) return html_load::kFailed;
        std::u16string text;
        try {
            text.assign(block.text, block.length);
        } catch (const std::bad_alloc&) {
            return html_load::kFailed;
        }
        MakeStoreText(text);
        const auto length = static_cast<int32_t>(text.size());
        if (body->InsertChars(0, length, text.data()) != length) return html_load::kFailed;
        hasBody = true;
    }
    if (!KeepHoldData() || !ReadDocumentInfo()) return html_load::kFailed;
    if (IHtmlDocumentPart* document = site_.DocumentPart()) {
        document->SetHtmlExpressPageWidth(static_cast<int32_t>(rtlib::HteGetHtmlExpressPageWidth(session_.model)));
    }
    ReadPageMetrics();
    return hasBody ? html_load::kParsed : html_load::kObjectsOnly;
}

// The first failing call stops the remaining steps, but the parser's contents are dropped on
// either path. The blocks fetched so far stay in blocks_ and are freed by the destructor or by the
// next parse.
bool CHtmlReader::ParseBlocks(const char16_t* source) {
    bool ok = rtlib::HP_ParseHtml(parser_, source) != 0;
    for (size_t i = 0; ok && i < std::size(kBlockIds); ++i) {
        // HP_GetHtmlData overwrites the block, so whatever an earlier load left in it has to be
        // freed first.
        FreeBlock(blocks_[i]);
        ok = rtlib::HP_ChangeBlock(parser_, kBlockIds[i]) != 0 && rtlib::HP_GetHtmlData(parser_, &blocks_[i]) != 0;
    }
    if (ok) {
        ok = rtlib::HteSetupDocument(session_.model, kSetupMode, &blocks_[0], &blocks_[1], &blocks_[2]) != 0;
    }
    static_cast<void>(rtlib::HP_DeleteContents(parser_));
    return ok;
}

// A document that accepts the three blocks takes them over. In the other cases they are freed
// here, and only a refusal by an existing document makes the load fail.
bool CHtmlReader::KeepHoldData() {
    html::HtmlDataBlock held[3]{};
    if (rtlib::HteGetHTB(session_.model, &held[0], &held[1], &held[2]) == 0) return false;
    IHtmlDocumentPart* document = site_.DocumentPart();
    if (document != nullptr && document->KeepHtmlHoldData(held)) return true;
    for (html::HtmlDataBlock& block : held) FreeBlock(block);
    // Without a document object there is nothing to keep them for.
    return document == nullptr;
}

bool CHtmlReader::ReadDocumentInfo() {
    IHtmlDocumentPart* document = site_.DocumentPart();
    const auto background = static_cast<int32_t>(rtlib::HteGetBackColor(session_.model));
    const auto text = static_cast<int32_t>(rtlib::HteGetTextColor(session_.model));
    // One colour is enough for both to be passed on, so the document may receive kNoColour for the
    // other.
    if (document != nullptr && (background != IHtmlDocumentPart::kNoColour || text != IHtmlDocumentPart::kNoColour)) {
        document->SetPageColours(background, text);
    }
    if (!CreateStyleSet()) return false;
    try {
        if (document != nullptr) {
            LibraryText title;
            // A page without a title, or with an empty one, is no error; only a document that
            // refuses the text is. The keywords follow the same rule.
            if (rtlib::HteGetTitleText(session_.model, &title.text) != 0 && !title.View().empty() &&
                !document->SetInformationText(plat::document_item::kTitle, title.View())) {
                return false;
            }
            LibraryText keywords;
            if (rtlib::HteGetKeyWords(session_.model, &keywords.text) != 0 && !keywords.View().empty() &&
                !document->SetInformationText(plat::document_item::kKeyword, keywords.View())) {
                return false;
            }
            // Has to be set before the background image below, whose reference is resolved against
            // it. Without a document part it keeps its earlier value.
            session_.baseUrl = document->DocumentLocation();
        }
        LibraryText image;
        LibraryText imageBase;
        if (rtlib::HteGetBackImage(session_.model, &image.text, &imageBase.text) != 0 && !image.View().empty()) {
            // An empty base from the model counts as none, so that ResolveReference is not given
            // an empty alternative.
            const std::optional<std::u16string_view> alternative =
                imageBase.View().empty() ? std::nullopt : std::optional<std::u16string_view>(imageBase.View());
            // A reference that cannot be resolved becomes an empty address, which is still handed
            // to the document and to AddBackgroundImage.
            std::u16string url = CUrlHelper::ResolveReference(image.View(), session_.baseUrl, alternative).value_or(u"");
            if (document != nullptr) document->SetHtmlBackImageUrl(url);
            if (!AddBackgroundImage(url)) return false;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The chain stops at the first pass that fails, and memory exceptions count as failure too.
// Nothing here takes back what earlier passes did to the body, so after false the text may be half
// converted.
bool CHtmlReader::Build() {
    if (session_.body == nullptr || session_.model == 0) return false;
    try {
        return ConvertSolids() && ApplyParagraphs() && ApplyCharacters() && ConvertLinks() && ConvertTables() &&
               BuildTables() && BuildObjects() && RemovePlaceholders();
    } catch (const plat::CMemoryException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CHtmlReader::ResolveObjects() {
    try {
        return ResolveLinkedObjects();
    } catch (const plat::CMemoryException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Empties the object table but keeps it, so it can be filled again. The test allows a call before
// Init has made the table.
void CHtmlReader::FreeImportData() {
    FreeLinkedFiles();
    if (objects_) objects_->Clear();
}

// The body goes first: if it refuses, the model is not told and the two still agree. The model's
// own answer is ignored. A count of zero or less is a success that changes nothing.
bool CHtmlReader::DeleteText(int32_t pos, int32_t count) {
    if (count <= 0) return true;
    if (session_.body->DeleteChars(pos, count) != count) return false;
    static_cast<void>(rtlib::HteDeleteText(session_.model, pos, count));
    return true;
}

// Same order as in DeleteText. Empty units succeed without a report to the model, which is how a
// list kind without number text passes through InsertListNumber.
bool CHtmlReader::InsertText(int32_t pos, std::u16string_view units, int32_t kind) {
    const auto count = static_cast<int32_t>(units.size());
    if (count == 0) return true;
    if (session_.body->InsertChars(pos, count, units.data()) != count) return false;
    static_cast<void>(rtlib::HteInsertText(session_.model, pos, count, kind));
    return true;
}

}  // namespace vlk
