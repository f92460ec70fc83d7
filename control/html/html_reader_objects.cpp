// CHtmlReader's last passes: the table placeholders become ruled-line tables, the others their
// objects, and no placeholder is left.

#include "control/html/html_held_marks.h"
#include "control/html/html_import_site.h"
#include "control/html/html_object_builder.h"
#include "control/html/html_object_table.h"
#include "control/html/html_placeholder.h"
#include "control/html/html_reader.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// Kinds outside this range, and kTextPosition within it, get no object; BuildObjects just deletes
// their placeholders.
bool HasBuilder(int32_t kind) {
    return kind >= html_kind::kAnchor && kind <= html_kind::kStyle && kind != html_kind::kTextPosition;
}

}  // namespace

// Each link of the chain may be missing, and any gap gives null.
CTextPositionTable* CHtmlReader::MarkTable() {
    CDocTextStores* stores = site_.TextStores();
    ITextDocument* document = stores != nullptr ? stores->GetTextDocument() : nullptr;
    return document != nullptr ? document->GetPositionTable(0) : nullptr;
}

bool CHtmlReader::BuildTables() {
    CTextStore& body = *session_.body;
    HtmlPlaceholderData data;
    for (int32_t pos = 0; FindPlaceholderItem(body, pos, data);) {
        if (data.kind != html_kind::kTable) {
            // Other kinds are stepped over and stay in the text for BuildObjects.
            pos += kHtmlPlaceholderLength;
            continue;
        }
        // The placeholder and the line feed that stands for the table's text.
        const int32_t count = body.GetChar(pos + kHtmlPlaceholderLength) == plat::html::kParagraphEnd ? kHtmlPlaceholderLength + 1
                                                                                       : kHtmlPlaceholderLength;
        // A named text position there ends where the table's text begins.
        CHtmlHeldMarks held(MarkTable(), body.GetId(), pos, count);
        // The marks must be held before this deletion and placed again only once the table stands
        // at pos.
        if (!DeleteText(pos, count)) return false;
        const int32_t built = BuildTableAt(pos, data.key);
        if (built < 0) return false;
        held.PlaceAt(pos);
        // The search goes on behind the new table. A table of 0 units still makes progress,
        // because its placeholder is already gone.
        pos += built;
    }
    return true;
}

// The object is built behind its placeholder, which is deleted afterwards, so the object moves
// down to pos. With a placeholder at 40, the object ends up starting at 40 and the search resumes
// there, over the object's own units.
bool CHtmlReader::BuildObjects() {
    CTextStore& body = *session_.body;
    HtmlPlaceholderData data;
    for (int32_t pos = 0; FindPlaceholderItem(body, pos, data);) {
        if (HasBuilder(data.kind)) {
            // Declared inside the loop so that every entry starts from cleared words and none
            // carry over from the one before.
            HtmlObjectWord words[kMaxHtmlObjectWords]{};
            if (!session_.objects->Get(data.kind, data.key, words)) return false;
            if (!BuildObjectAt(data.kind, words, pos + kHtmlPlaceholderLength)) return false;
        }
        if (!DeleteText(pos, kHtmlPlaceholderLength)) return false;
    }
    return true;
}

// After a deletion the following text slides down to pos, so pos must not advance: of two
// adjoining placeholders the second would otherwise be missed.
bool CHtmlReader::RemovePlaceholders() {
    CTextStore& body = *session_.body;
    HtmlPlaceholderData data;
    for (int32_t pos = 0; FindPlaceholderItem(body, pos, data);) {
        if (!DeleteText(pos, kHtmlPlaceholderLength)) return false;
    }
    return true;
}

}  // namespace vlk
