/*
 * Turns the links of an HTML model into fields around text already in the body. ConvertHtmlLinks
 * asks the model for one link at a time, StoredLinkTarget works out the target text, and
 * InsertHyperlinkField puts items and marks before and after the linked text. Each insertion
 * shifts what follows it, so positions are advanced step by step, failures are undone last
 * insertion first, and completed insertions are reported to the model before the next link is
 * queried.
 */
#include "control/html/html_link_converter.h"

#include <cstdlib>
#include <new>
#include <vector>

#include "control/core/runtime/runtime_library_entries.h"
#include "control/html/html_import_session.h"
#include "control/html/html_options.h"
#include "control/html/url_helper.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr uint16_t kNoFonts[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
constexpr uint32_t kLinkColour = 0xFF0000;  // COLORREF blue

CTextAttrRecord LinkLook() {
    CTextAttrRecord look = CTextAttrRecord::Blank();
    look.SetUnderLine(1);
    look.CharColor = kLinkColour;
    look.DecoColor = kLinkColour;
    look.Flags |= CTextAttrRecord::kNotBlank;
    return look;
}

// The insertions of one field, undone in reverse order unless the field is completed.
class FieldInsertions {
public:
    explicit FieldInsertions(CTextStore& store) : store_(store) {}
    ~FieldInsertions() {
        if (done_) return;
        // Each recorded position holds for the store as it was at that insertion, so the last one
        // goes first. Deleting in the order made would hit shifted units: with 12 units at 10 and
        // then 3 at 22, removing the 12 first would move the 3 to 10.
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
            static_cast<void>(store_.DeleteChars(it->first, it->second));  // rollback of the units just inserted
        }
    }
    FieldInsertions(const FieldInsertions&) = delete;
    FieldInsertions& operator=(const FieldInsertions&) = delete;

    // Notes an insertion of count units at pos; false when nothing was inserted.
    bool Add(int32_t pos, int32_t count) {
        if (count <= 0) return false;
        made_.emplace_back(pos, count);
        total_ += count;
        return true;
    }
    // Reports in the order made, since each position already counts the units inserted before it.
    // Setting done_ keeps the destructor from deleting the finished field.
    int32_t Complete(const HtmlInsertReport& report) {
        done_ = true;
        if (report) {
            for (const auto& [pos, count] : made_) report(pos, count);
        }
        return total_;
    }

private:
    CTextStore& store_;
    std::vector<std::pair<int32_t, int32_t>> made_;
    int32_t total_ = 0;
    bool done_ = false;
};

// Parameter item, text and end mark at pos; pos moves past them.
bool InsertLinkParam(CTextFieldAccess& fields, CTextStore& store, FieldInsertions& made, int32_t& pos, uint16_t key,
                     std::u16string_view text) {
    if (!made.Add(pos, fields.InsertParamItem(pos, key, 0, nullptr, kNoFonts))) return false;
    pos += kParamItemLength;
    if (!text.empty()) {
        if (text.size() > static_cast<size_t>(INT32_MAX / 2)) return false;
        const auto n = static_cast<int32_t>(text.size());
        if (store.InsertChars(pos, n, text.data()) != n || !made.Add(pos, n)) return false;
        pos += n;
    }
    if (!made.Add(pos, fields.InsertEndMark(pos))) return false;
    pos += kEndMarkLength;
    return true;
}

// The model's C-heap texts of one link, freed with it.
struct ModelLinkTexts {
    char16_t* target = nullptr;
    char16_t* frameTarget = nullptr;
    char16_t* base = nullptr;
    ~ModelLinkTexts() {
        std::free(target);
        std::free(frameTarget);
        std::free(base);
    }
};

std::u16string_view ViewOf(const char16_t* text) { return text != nullptr ? std::u16string_view(text) : std::u16string_view(); }

}  // namespace

int32_t InsertHyperlinkField(CTextStore& store, const HtmlLinkSpan& link, const HtmlInsertReport& report) {
    // The store's last unit cannot be part of a link: with a count of 20, last may be 18 at most.
    // A start equal to last is a link of one unit.
    if (link.start < 0 || link.last < link.start || link.last >= store.GetCount() - 1) return 0;
    CTextFieldAccess fields(&store, nullptr);
    FieldInsertions made(store);
    const int32_t header = fields.InsertFieldItem(link.start, kHtmlLinkFieldKind, kHtmlLinkFieldFlags, 0, nullptr, 0, nullptr);
    if (!made.Add(link.start, header)) return 0;
    int32_t pos = link.start + header;
    if (!made.Add(pos, fields.InsertParamItem(pos, 0, 1, nullptr, kNoFonts))) return 0;
    // Steps over the parameter item and the linked text already in the store, so that the end mark
    // lands behind it. For start 10, last 14 and a header of 12, the item goes in at 22 and the
    // text adds 5 units.
    pos += kParamItemLength + (link.last - link.start + 1);
    if (!made.Add(pos, fields.InsertEndMark(pos))) return 0;
    pos += kEndMarkLength;
    if (!InsertLinkParam(fields, store, made, pos, 1, link.target) ||
        !InsertLinkParam(fields, store, made, pos, 2, link.frameTarget)) {
        return 0;
    }
    // The header's first unit takes the link look.
    char16_t units[kFieldItemBaseLength];
    CTextAttrRecord records[kFieldItemBaseLength];
    // The records of the whole header are read and written back with only the first one replaced,
    // so the other units keep their attributes. A short count either way returns 0, and made then
    // undoes the field.
    if (store.GetCharsAndAttrs(link.start, header, units, records) != header) return 0;
    records[0] = LinkLook();
    if (store.SetCharsAndAttrs(link.start, header, units, records) != header) return 0;
    return made.Complete(report);
}

std::optional<std::u16string> StoredLinkTarget(std::u16string_view target, const char16_t* linkBase,
                                               std::u16string_view pageUrl) {
    try {
        if (IsLinkSchemeWithoutFile(target) == 1 && linkBase != nullptr) {
            if (const std::optional<std::u16string> resolved =
                    CUrlHelper::ResolveReference(target, pageUrl, std::u16string_view(linkBase))) {
                // An unresolved target falls through to the copy as written, whereas a resolved
                // one that cannot be made into a link is stored empty.
                LinkText relative = CUrlHelper::MakeLink(*resolved, pageUrl);
                return relative.ok != 0 ? std::move(relative.text) : std::u16string();
            }
        }
        return std::u16string(target);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

int32_t ConvertHtmlLinks(HtmlImportSession& session) {
    if (session.body == nullptr) return 1;
    const plat::ModuleWord model = session.model;
    const HtmlInsertReport report = [model](int32_t pos, int32_t count) {
        static_cast<void>(rtlib::HteInsertText(model, pos, count, 1));
    };
    const auto count = static_cast<int32_t>(rtlib::HteGetHyperLinkCount(model));
    for (int32_t i = 0; i < count; ++i) {
        int32_t start = 0;
        int32_t last = 0;
        // Declared inside the loop so that the model's texts are freed after each link; the views
        // of them taken below are valid only until then.
        ModelLinkTexts texts;
        if (rtlib::HteGetHyperLinkData(model, i, &start, &last, &texts.target, &texts.frameTarget, &texts.base) == 0) {
            return 1;
        }
        const std::optional<std::u16string> target = StoredLinkTarget(ViewOf(texts.target), texts.base, session.baseUrl);
        // The pass stops here, but links converted before this one stay as fields.
        if (!target) return 0;
        // A link whose text does not lie in the body stays plain text.
        static_cast<void>(InsertHyperlinkField(*session.body, {start, last, *target, ViewOf(texts.frameTarget)}, report));
    }
    return 1;
}

}  // namespace vlk
