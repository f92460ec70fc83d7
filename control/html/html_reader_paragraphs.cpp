// CHtmlReader's paragraph and character passes: the model's paragraph styles, list numbers and
// character attributes on the body text.

#include "control/core/runtime/runtime_library_entries.h"
#include "control/html/html_reader.h"
#include "control/rtf/conv_text_walker.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

namespace html = plat::html;

constexpr int32_t kFirstListKind = 12;
constexpr int32_t kLastListKind = 19;

bool IsListItem(int32_t element) { return element >= kFirstListKind && element <= kLastListKind; }

// The start of the paragraph after the one that holds pos: the unit after its paragraph end;
// -1 at the last paragraph. Items are stepped over whole.
int32_t NextParagraphStart(CConvTextWalker& walker, int32_t pos) {
    if (walker.SeekTo(pos) == 0) return -1;
    do {
        if (!walker.IsItem() && walker.Code() == html::kParagraphEnd) {
            return walker.Next() != 0 ? walker.Position() : -1;
        }
    } while (walker.Next() != 0);
    return -1;
}

}  // namespace

int32_t CHtmlReader::InsertListNumber(int32_t pos, int32_t kind, int32_t number) {
    const std::u16string text = ListNumberText(kind, number);
    if (!InsertText(pos, text, kModelListNumberText)) return -1;
    return static_cast<int32_t>(text.size());
}

bool CHtmlReader::ApplyParagraphs() {
    CTextStore& body = *session_.body;
    CConvTextWalker walker(body, nullptr);
    for (int32_t p = 0; p >= 0 && p < body.GetCount() - 1;) {
        html::HtmlParaInfo info;
        if (rtlib::HteGetParaStyle(session_.model, p, &info) == 0) break;
        const bool inTable = rtlib::HteIsParaInnerTable(session_.model, p) != 0;
        if (IsListItem(info.record.element) && InsertListNumber(p, info.record.element, info.listCounter + 1) < 0) {
            return false;
        }
        if (!inTable && !ApplyParagraphStyle(p, info)) return false;
        const int32_t next = NextParagraphStart(walker, p);
        if (next <= p) break;
        p = next;
    }
    return true;
}

}  // namespace vlk
