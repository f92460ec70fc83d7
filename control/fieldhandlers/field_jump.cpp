// The jump from a reference object to its target: between a footnote's mark in the body and its
// note in the footnote text, from a numbering to the reference that points at it and back, and
// from a page reference to the mark it shows the page of. Each pair names the same link entry
// in its field data.

#include <cstdint>
#include <new>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_pos.h"
#include "control/fieldhandlers/field_text.h"
#include "control/fields/field_handler.h"
#include "control/links/footnote_manager.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_ref_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

constexpr int16_t kNoLink = -1;
// The macro recorder's functions of the jumps. A footnote jump's first value is 1 from the
// mark, 2 from the note; a numbering jump's value is 2 from the numbering, 1 from a reference.
constexpr int32_t kFootnoteJumpFunction = 1328;
constexpr int32_t kNumberingJumpFunction = 1332;
constexpr int32_t kPageReferenceJumpFunction = 1333;
// The area kinds of numbering links: the body, the footnote text, a layout box's text.
constexpr int32_t kBodyArea = 0;
constexpr int32_t kFootnoteArea = 1;
constexpr int32_t kLayoutBoxArea = 3;

// The link entry a linked field names; false when it has no link data.
bool LinkIdOf(CTextFieldAccess& fields, int32_t start, uint16_t kind, int16_t& id) {
    char16_t link = 0;
    if (fields.GetFieldLinkData(start, kind, &link) == 0) return false;
    id = static_cast<int16_t>(link);
    return true;
}

// The first field of the kind in the text that names the link entry; -1 when none does.
int32_t FindLinkedField(CTextFieldAccess& fields, uint16_t kind, int16_t id) {
    int32_t pos = 0;
    while (fields.FindFieldOfKind(pos, -1, kind) != 0) {
        int16_t found = kNoLink;
        if (LinkIdOf(fields, pos, kind, found) && found == id) return pos;
        ++pos;
    }
    return -1;
}

// The caret into the text at index; a caret that cannot stand there goes back to the text it
// left. True when it stands there.
bool MoveCaretTo(CEditCaret& caret, uint16_t textId, int32_t index) {
    const uint16_t left = caret.GetPosition().TextId;
    if (left != textId && caret.SwitchText(textId) == 0) return false;
    if (caret.MoveToCharIndex(index, 0, 1) != 0) return true;
    if (left != textId) static_cast<void>(caret.SwitchText(left));
    return false;
}

// The text a numbering link's area names; false for an area no text stands for.
bool TextOfNumberingArea(int32_t areaKind, int32_t areaId, uint16_t& textId) {
    switch (areaKind) {
        case kBodyArea: textId = CTextPos::kBodyText; return true;
        case kFootnoteArea: textId = CDocTextStores::kFootnoteStoreId; return true;
        case kLayoutBoxArea:
            if (areaId <= 0 || areaId > UINT16_MAX) return false;
            textId = static_cast<uint16_t>(areaId);
            return true;
        default: return false;
    }
}

// Where a jump goes: the field of a kind that names a link entry in a text; the caret goes to
// its start, or behind the whole field.
struct JumpTarget {
    uint16_t textId = CTextPos::kBodyText;
    uint16_t kind = 0;
    int16_t id = kNoLink;
    bool behind = false;
};

// The target of a numbering (the reference that points at it) or of a numbering reference (the
// numbering it points at); false when the link names none.
bool NumberingTarget(CNumberingSettings& numbering, uint16_t kind, int16_t id, JumpTarget& target) {
    NumberingLink link;
    NumberingReference reference;
    if (kind == CNumberingSettings::kNumberingKind) {
        if (numbering.ReadLink(id, link) == 0 || link.reference < 0) return false;
        if (numbering.ReadReference(link.reference, reference) == 0) return false;
        target.kind = CNumberingSettings::kReferenceKind;
        target.id = link.reference;
        return TextOfNumberingArea(reference.areaKind, reference.areaId, target.textId);
    }
    if (numbering.ReadReference(id, reference) == 0 || reference.target < 0) return false;
    if (numbering.ReadLink(reference.target, link) == 0) return false;
    target.kind = CNumberingSettings::kNumberingKind;
    target.id = reference.target;
    return TextOfNumberingArea(link.areaKind, link.areaId, target.textId);
}

// The caret to the target's field; false (the caret in its text) when the field is missing or
// the caret cannot stand there.
bool GoToTarget(CParaCursor& cursor, CEditCaret& caret, const JumpTarget& target) {
    CTextFieldAccess* fields = cursor.SelectText(target.textId) != 0 ? FieldsOf(cursor) : nullptr;
    const int32_t start = fields != nullptr ? FindLinkedField(*fields, target.kind, target.id) : -1;
    if (start < 0) return false;
    const int32_t index = target.behind ? fields->SkipFieldAndParams(start) : start;
    return index >= start && MoveCaretTo(caret, target.textId, index);
}

bool IsJumpKind(uint16_t kind) {
    return kind == CNumberingSettings::kNumberingKind || kind == CNumberingSettings::kReferenceKind ||
           kind == CPageRefManager::kReferenceKind || kind == CFootnoteManager::kMarkKind ||
           kind == CFootnoteManager::kAreaKind;
}

void RecordJump(CVireonControl& control, uint16_t kind) {
    switch (kind) {
        case CNumberingSettings::kNumberingKind: control.FireMacroRecord(kNumberingJumpFunction, {2}); break;
        case CNumberingSettings::kReferenceKind: control.FireMacroRecord(kNumberingJumpFunction, {1}); break;
        case CPageRefManager::kReferenceKind: static_cast<void>(control.RecordMacroCall(kPageReferenceJumpFunction)); break;
        default:
            control.FireMacroRecord(kFootnoteJumpFunction, {kind == CFootnoteManager::kMarkKind ? 1 : 2, 1});
            break;
    }
}

}  // namespace

int32_t CFieldHandler::Jump(const CTextPos& position) {
    try {
        if (edit_ == nullptr || Reach(position) == 0) return 0;
        CParaCursor& cursor = *cursor_;
        CTextFieldAccess* fields = FieldsOf(cursor);
        if (fields == nullptr) return 0;
        // The field starting at the position, else the one the position stands for (whose
        // result holds it, or whose code ends right at it, where the caret stands behind it).
        const int32_t start =
            fields->IsFieldAt(position.CharIndex) ? position.CharIndex : FieldAtOrAround(*fields, position.CharIndex);
        if (start < 0) return 0;
        const uint16_t kind = fields->GetFieldKind(start);
        if (!IsJumpKind(kind)) return 0;
        int16_t id = kNoLink;
        if (!LinkIdOf(*fields, start, kind, id)) return 0;

        CEditCaret& caret = edit_->GetCaret();
        CVireonControl& control = edit_->GetControl();
        JumpTarget target;
        target.id = id;
        bool done = false;
        if (kind == CNumberingSettings::kNumberingKind || kind == CNumberingSettings::kReferenceKind) {
            CNumberingSettings* numbering = fields->GetNumberingSettings();
            done = numbering != nullptr && NumberingTarget(*numbering, kind, id, target) &&
                   GoToTarget(cursor, caret, target);
        } else if (kind == CPageRefManager::kReferenceKind) {
            // The mark a page reference shows the page of stands in the body.
            target.kind = CPageRefManager::kAnchorKind;
            done = GoToTarget(cursor, caret, target);
        } else if (id == kNoLink) {
            done = caret.GetPosition().TextId == CTextPos::kBodyText || caret.SwitchText(CTextPos::kBodyText) != 0;
        } else if (kind == CFootnoteManager::kAreaKind) {
            // From the note to its mark in the body, the caret behind the whole mark: at the
            // mark's start it would stand before the mark's shown text.
            target.kind = CFootnoteManager::kMarkKind;
            target.behind = true;
            done = GoToTarget(cursor, caret, target);
        } else {
            // From the mark to the start of its note's own text, behind the whole note field.
            target.textId = CDocTextStores::kFootnoteStoreId;
            target.kind = CFootnoteManager::kAreaKind;
            target.behind = true;
            done = GoToTarget(cursor, caret, target);
            if (!done) control.Beep();
        }
        if (!done) return 0;
        RecordJump(control, kind);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

}  // namespace vlk
