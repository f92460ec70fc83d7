/*
 * Renders the body as one page in memory and hands it to the stream in a single write. Open has to
 * run before Write, which puts the title kept by Open into the page.
 */
#include "control/convert/html_writer.h"

#include <cstdint>
#include <new>

#include "control/convert/html_text.h"
#include "control/convert/store_text.h"
#include "control/textstore/text_store.h"
#include "platform/convlib/conversion_library.h"

namespace vlk {

namespace {

constexpr int32_t kWritten = 0;
constexpr int32_t kNoMemory = 3;
constexpr int32_t kFailed = 8;

}  // namespace

bool CHtmlWriter::Open(std::u16string_view fullPath) {
    title_ = plat::ConversionLibrary::SplitPath(fullPath).name;
    return true;
}

int32_t CHtmlWriter::Write(plat::IStream* data) {
    CTextStore* body = BodyTextStore(textStores_);
    if (body == nullptr || data == nullptr) return kFailed;
    std::string page;
    try {
        page = HtmlOfParagraphs(StoreText(*body), title_);
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
    // The stream takes a 32-bit count, so the size is checked before it is narrowed.
    if (page.size() > UINT32_MAX) return kFailed;
    uint32_t written = 0;
    // A write that succeeds but takes fewer bytes is a failure too.
    const bool complete = plat::Succeeded(data->Write(page.data(), static_cast<uint32_t>(page.size()), &written)) &&
                          written == page.size();
    return complete ? kWritten : kFailed;
}

}  // namespace vlk
