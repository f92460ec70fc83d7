// CHtmlReader's paragraph and character passes: the model's paragraph styles, list numbers and
// character attributes on the body text.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "control/core/runtime/runtime_library_entries.h"
#include "control/html/html_attribute_mapping.h"
#include "control/html/html_import_site.h"
#include "control/html/html_library_text.h"
#include "control/html/html_reader.h"
#include "control/rtf/conv_text_walker.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

namespace html = plat::html;

constexpr int32_t kFirstListKind = 12;
constexpr int32_t kLastListKind = 19;

bool IsListItem(int32_t element) { return element >= kFirstListKind && element <= kLastListKind; }

using item_unit::kEndMarkStart;
using item_unit::kItemStart;

// Units that carry no character attributes of the page: line and paragraph ends, page and
// column breaks.
bool IsBreakUnit(char16_t unit) { return (unit >= 10 && unit <= 14) || unit == 16 || unit == 18; }

// The character attributes of one position as the model gives them, the faces held here.
struct CharAttributes {
    html::HtmlCharStyle style;
    int32_t size = 0;
    int32_t colour = -1;
    std::u16string faces;

    bool operator==(const CharAttributes& other) const {
        return std::memcmp(&style, &other.style, sizeof(style)) == 0 && size == other.size && colour == other.colour &&
               faces == other.faces;
    }
};

// The attributes of the unit at pos, from the table text's record in a table paragraph.
bool ReadCharAttributes(plat::ModuleWord model, int32_t pos, bool inTable, CharAttributes& out) {
    out = {};
    if (inTable) {
        html::HtmlCharRecord record;
        if (rtlib::HteGetExtractCharAttr(model, pos, &record) == 0) return false;
        LibraryText faces{};
        faces.text = record.faces;
        out.style = record.style;
        out.size = record.size;
        out.colour = record.colour;
        out.faces = faces.View();
        return true;
    }
    if (rtlib::HteGetCharStyle(model, pos, &out.style) == 0) return false;
    static_cast<void>(rtlib::HteGetCharSize(model, pos, &out.size));
    static_cast<void>(rtlib::HteGetCharColor(model, pos, &out.colour));
    LibraryText faces;
    static_cast<void>(rtlib::HteGetCharFontFaceName(model, pos, &faces.text));
    out.faces = faces.View();
    return true;
}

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

bool CHtmlReader::ApplyCharacters() {
    CTextStore& body = *session_.body;
    const int32_t end = body.GetCount() - 1;
    if (end < 2) return true;
    CLayoutStyleSheet* styles = site_.StyleSheet();
    CFontTable* fonts = site_.FontTable();
    if (styles == nullptr || fonts == nullptr) return false;
    const HtmlAttributeTarget target{body, *styles, *fonts};
    CTextFieldAccess fields(&body, nullptr);
    // Runs of equal attributes go to the mapping at once.
    CharAttributes run;
    int32_t runStart = -1;
    int32_t runElement = 0;
    int32_t element = 0;
    const auto flush = [&](int32_t pos) {
        if (runStart < 0) return true;
        html::HtmlCharRecord record;
        record.style = run.style;
        record.size = run.size;
        record.colour = run.colour;
        record.faces = run.faces.empty() ? nullptr : run.faces.data();
        const bool applied = ApplyCharAttrs(target, record, runElement, runStart, pos - runStart);
        runStart = -1;
        return applied;
    };
    bool paragraphStart = true;
    bool inTable = false;
    // The model's attributes up to hereLast, as it answers them at every position of its run.
    CharAttributes here;
    int32_t hereLast = -1;
    // The unit at pos joins the run or starts one.
    const auto take = [&](int32_t pos) {
        if (pos > hereLast) {
            if (!ReadCharAttributes(session_.model, pos, inTable, here)) {
                hereLast = -1;
                return flush(pos);
            }
            const auto last = static_cast<int32_t>(std::clamp<plat::ModuleWord>(rtlib::HteGetCharRunLast(session_.model, pos), pos, end));
            hereLast = last;
        }
        if (runStart >= 0 && here == run && element == runElement) return true;
        if (!flush(pos)) return false;
        run = here;
        runStart = pos;
        runElement = element;
        return true;
    };
    for (int32_t pos = 0; pos < end;) {
        const char16_t unit = body.GetChar(pos);
        if (paragraphStart) {
            html::HtmlParaInfo info;
            element = rtlib::HteGetParaStyle(session_.model, pos, &info) != 0 ? info.record.element : 0;
            // A paragraph lies in a table or not as a whole.
            inTable = rtlib::HteIsParaInnerTable(session_.model, pos) != 0;
            paragraphStart = false;
            hereLast = -1;
        }
        if (unit == kItemStart) {
            // An item takes the attributes at its first unit; the run ends there, so that none
            // reaches into the item's other units.
            const int32_t length = fields.GetItemLength(pos);
            if (!take(pos) || !flush(pos + 1)) return false;
            pos += length > 0 ? length : 1;
            continue;
        }
        if (unit == kEndMarkStart || IsBreakUnit(unit)) {
            if (!flush(pos)) return false;
            paragraphStart = unit == html::kParagraphEnd;
            pos += unit == kEndMarkStart ? kEndMarkLength : 1;
            continue;
        }
        if (!take(pos)) return false;
        ++pos;
    }
    return flush(end);
}

}  // namespace vlk
