/*
 * Turns a body holding markup into plain paragraphs in two steps that share paragraphs_: Parse
 * fills it and leaves the body alone, Build writes it over the body. Build therefore needs a Parse
 * that returned kParseBuild before it, and Finish has to wait until Build is done.
 */
#include "control/convert/html_reader.h"

#include <new>

#include "control/convert/html_text.h"
#include "control/convert/store_text.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

constexpr int32_t kReaderReady = 1;
constexpr int32_t kReaderFailed = 0;
constexpr int32_t kParseFailed = 0;
constexpr int32_t kParseNothingMore = 5;

}  // namespace

int32_t CHtmlReader::Init() { return BodyTextStore(textStores_) != nullptr ? kReaderReady : kReaderFailed; }

int32_t CHtmlReader::Parse() {
    CTextStore* body = BodyTextStore(textStores_);
    if (body == nullptr) return kParseFailed;
    try {
        const std::u16string markup = StoreText(*body);
        // Nothing to build here; paragraphs_ keeps what it held before.
        if (markup.empty()) return kParseNothingMore;
        paragraphs_ = ExtractHtmlParagraphs(markup);
    } catch (const std::bad_alloc&) {
        return kParseFailed;
    }
    return kParseBuild;
}

bool CHtmlReader::Build() {
    CTextStore* body = BodyTextStore(textStores_);
    if (body == nullptr) return false;
    try {
        return ReplaceStoreText(*body, paragraphs_);
    } catch (const plat::CMemoryException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace vlk
