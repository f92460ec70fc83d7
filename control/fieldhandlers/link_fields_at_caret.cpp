// The numbering, reference and footnote fields at the caret with their link entries.

#include "control/fieldhandlers/link_fields_at_caret.h"

#include <new>
#include <optional>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/fieldhandlers/caret_fields.h"
#include "control/fieldhandlers/field_text.h"
#include "control/fields/field_handler.h"
#include "control/links/footnote_manager.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_ref_manager.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

// Each getter here finds a field of one kind at the caret, takes the link id stored in it, and
// looks that id up in the matching settings table of the document. The shared template does the
// search and turns every failure into 0, so a getter supplies only a lambda that reads its own
// table and fills the result. The lambdas assign to the caller's object only after all their
// lookups have succeeded. The last function walks the caret's fields itself, since it may have to
// go past the nearest one.
constexpr uint16_t kUnsetStyle = 0xFFFF;

// Runs `read` with the caret's text and the link id of the nearest field of the kind; 0 when
// there is none, its id cannot be read or memory runs out.
template <class Read>
int32_t WithLinkAtCaret(CEditPublic& edit, uint16_t kind, Read read) {
    // The references handed to `read` come from this local handler, so a lambda must not keep them
    // after it returns. The catch also covers string copies made inside `read`.
    try {
        CFieldHandler handler(&edit);
        const int32_t start = CaretFieldOfKind(handler, kind, CaretFieldReach::kNearest);
        // Field starts are not negative, so this one test covers a missing field, and the field
        // access below is taken only once a field has been found.
        if (start < 0) return 0;
        CTextFieldAccess& fields = *FieldsOf(*handler.GetCursor());
        char16_t link = 0;
        if (fields.GetFieldLinkData(start, kind, &link) == 0) return 0;
        // The unit read from the field is reinterpreted as signed 16-bit, the type the link tables
        // take: 5 stays 5, while 0xFFFF becomes -1. Whether such an id names an entry is left to
        // the table's own lookup.
        return read(fields, *handler.GetCursor(), start, static_cast<int16_t>(link)) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// The name of the character style of the record; empty when it names none.
std::u16string StyleNameOf(CTextFieldAccess& fields, const CTextAttrRecord& record) {
    std::u16string name;
    // The model is tested here because the sheet is fetched through it on the next line; a record
    // without a style never gets that far.
    if (record.StyleFormatId == kUnsetStyle || fields.GetModel() == nullptr) return name;
    const CLayoutStyleSheet* sheet = fields.GetModel()->GetStyleSheet();
    // The lookup writes straight into the name, so a failed one clears it and callers see the same
    // empty string as for a mark without a style.
    if (sheet == nullptr || sheet->GetTextStyleById(record.StyleFormatId, nullptr, &name) == 0) name.clear();
    return name;
}

}  // namespace

int32_t GetNumberingAtCaret(CEditPublic& edit, CNumberingInfo& out) {
    return WithLinkAtCaret(edit, CNumberingSettings::kNumberingKind,
                           [&](CTextFieldAccess& fields, CParaCursor&, int32_t, int16_t id) {
                               CNumberingSettings* numbering = fields.GetNumberingSettings();
                               NumberingLink link;
                               // Both lookups come before the first assignment, which keeps the
                               // caller's object untouched on failure.
                               if (numbering == nullptr || numbering->ReadLink(id, link) == 0) return false;
                               out.number = numbering->ComputeNumber(id);
                               // The computed number and the entry's fixed number are reported
                               // side by side; nothing here chooses between them, so a caller has
                               // to.
                               out.initialNumber = link.fixedNumber;
                               out.formatIndex = link.level;
                               return true;
                           });
}

int32_t GetReferNumberingAtCaret(CEditPublic& edit, int16_t& number) {
    // Takes two steps through the numbering table: the field's id leads to a reference entry, and
    // that entry's target is the id of the numbering. If the field holds id 4 and entry 4 has
    // target 9, the answer is the computed number of 9, not of 4.
    return WithLinkAtCaret(edit, CNumberingSettings::kReferenceKind,
                           [&](CTextFieldAccess& fields, CParaCursor&, int32_t, int16_t id) {
                               CNumberingSettings* numbering = fields.GetNumberingSettings();
                               NumberingReference reference;
                               NumberingLink target;
                               // The target's entry is read only to make sure it can be read; its
                               // contents are not used. Without this check a number would be
                               // computed for a target that has no readable entry.
                               if (numbering == nullptr || numbering->ReadReference(id, reference) == 0 ||
                                   numbering->ReadLink(reference.target, target) == 0) {
                                   return false;
                               }
                               number = numbering->ComputeNumber(reference.target);
                               return true;
                           });
}

int32_t GetReferPageAtCaret(CEditPublic& edit, int16_t& number) {
    return WithLinkAtCaret(edit, CPageRefManager::kReferenceKind, [&](CTextFieldAccess& fields, CParaCursor&, int32_t, int16_t id) {
        CPageRefManager* pages = fields.GetPageReferSettings();
        PageRefLink link;
        if (pages == nullptr || !pages->ReadLink(id, link)) return false;
        // The page is the one stored in the link entry; it is not worked out anew here.
        number = static_cast<int16_t>(link.page);
        return true;
    });
}

int32_t GetFootnoteAtCaret(CEditPublic& edit, CFootnoteInfo& out) {
    return WithLinkAtCaret(edit, CFootnoteManager::kMarkKind, [&](CTextFieldAccess& fields, CParaCursor& cursor, int32_t start, int16_t id) {
        CFootnoteManager* footnotes = fields.GetFootnoteSettings();
        FootnoteLink link;
        if (footnotes == nullptr || footnotes->ReadLink(id, link) == 0) return false;
        // Everything is gathered in a local object because copying the strings can run out of
        // memory halfway, and the caller's object must then still hold its old contents.
        CFootnoteInfo info;
        info.number = footnotes->ComputeNumber(id);
        // Only a mark that is not numbered automatically carries its own text, held in parameter 0
        // of the field. Failing to read that text fails the whole call.
        if (link.numbered == 0) {
            std::optional<std::u16string> text = fields.ReadParamText(start, 0);
            if (!text) return false;
            info.markText = std::move(*text);
        }
        CTextAttrRecord record = CTextAttrRecord::Blank();
        // The style is optional: without an accessor or a readable attribute record the name stays
        // empty and the call still succeeds.
        if (CTextAccessor* accessor = cursor.GetTextAccessor(); accessor != nullptr && accessor->GetCharAttr(start, record)) {
            info.styleName = StyleNameOf(fields, record);
        }
        out = std::move(info);
        return true;
    });
}

bool IsNumberingAtCaretReferred(CEditPublic& edit) {
    try {
        // The flush comes before the handler starts at the caret and before the caret's index is
        // read, so both work from the state after it.
        static_cast<void>(edit.FlushTypeAhead());
        CFieldHandler handler(&edit);
        if (handler.BeginAtCaret() == 0) return false;
        CParaCursor& cursor = *handler.GetCursor();
        CTextFieldAccess* fields = FieldsOf(cursor);
        if (fields == nullptr) return false;
        CNumberingSettings* numbering = fields->GetNumberingSettings();
        for (const int32_t start :
             FieldsAtOrAround(*fields, edit.GetCaret().GetCharIndex(), ParagraphStartOf(cursor))) {
            // Fields of other kinds are passed over, so a numbering that encloses one of them is
            // still reached.
            if (fields->GetFieldKind(start) != CNumberingSettings::kNumberingKind) continue;
            char16_t link = 0;
            NumberingLink record;
            if (numbering == nullptr || fields->GetFieldLinkData(start, CNumberingSettings::kNumberingKind, &link) == 0 ||
                numbering->ReadLink(static_cast<int16_t>(link), record) == 0) {
                return false;
            }
            // A readable numbering that is not referred to does not end the walk: with an
            // unreferenced one inside a referenced one, the second round answers true.
            if (record.referenced != 0) return true;
        }
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace vlk
