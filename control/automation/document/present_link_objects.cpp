// The hyperlink, memo-field and document-button objects: each item's handler made at the caret
// for one read or one write; a frame's hyperlink read and written in the frame's own record.

#include "control/automation/document/present_link_objects.h"

#include <optional>
#include <string>
#include <vector>

#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "control/document/document_model.h"
#include "control/fieldhandlers/document_button_handler.h"
#include "control/fieldhandlers/hyperlink_handler.h"
#include "control/fieldhandlers/memo_field_handler.h"
#include "control/fieldhandlers/memo_value.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/link_records.h"
#include "control/links/hyperlink_address_table.h"

namespace vlk {

namespace {

// The undo code under which a frame keeps its link records.
constexpr uint32_t kLinkRecordsUndoCode = 118;

// Looked up afresh for each call, so nothing here keeps a pointer to the table. Without a document
// model the answer is null, which GetLinkStatus turns into an empty result.
CHyperlinkAddressTable* AddressTableOf(CVireonControl& control) {
    CDocumentModel* model = GetDocumentModel(control);
    return model != nullptr ? model->GetHyperlinkAddressTable(1) : nullptr;
}

// Null without a document model; Read and Write then act as if the frame had no hyperlink.
CDocFrameTable* FrameTableOf(CVireonControl& control) {
    CDocumentModel* model = GetDocumentModel(control);
    return model != nullptr ? model->GetFrameTable() : nullptr;
}

// The text of a frame's link record as the object answers it.
std::u16string TextOf(const COwnedWStr& text) {
    // A record text may have no buffer at all. Building a std::u16string from a null pointer is
    // undefined, so that case becomes an empty string.
    const char16_t* units = text.CStr();
    return units != nullptr ? std::u16string(units) : std::u16string();
}

}  // namespace

// ---- Hyperlink ----

bool CCurrentHyperLink::Read(CHyperLinkSettings& out) {
    // A link in the text has no stored position: the handler is built for the caret of this very
    // call, so the same object can answer for another link after the caret has moved. Any answer
    // other than 0 counts as read.
    if (frame_ == kTextLink) {
        return AtCaret(Control(), [&](CEditPublic& edit, const CTextPos& caret) {
                   CHyperLinkHandler handler(edit, caret, AddressTableOf(Control()));
                   return handler.GetInfoAtCaret(out);
               }) != 0;
    }
    CDocFrameTable* frames = FrameTableOf(Control());
    // The frame is looked up by index on every read, since it or its link may have gone after the
    // object was handed out; a missing record then reads as no link.
    const CHyperlinkRecord* link = frames != nullptr ? frames->GetHyperlinkRecord(frame_) : nullptr;
    if (link == nullptr) return false;
    // The three texts are copied out of the record, so the caller's settings stay valid if the
    // record changes later. The braces fill by position: caption, address, subaddress.
    out = CHyperLinkSettings{TextOf(link->Caption), TextOf(link->Address), TextOf(link->SubAddress)};
    return true;
}

// Converts the put value first, then takes one of two routes by frame_: the handler at the caret
// for a link in the text, or the frame's own record. The flag alone decides which of the three
// texts changes.
void CCurrentHyperLink::Write(uint32_t flag, kelto::CMacroArgs& args) {
    CHyperLinkSettings settings;
    const std::u16string text = PutCurrentText(args);
    if (frame_ == kTextLink) {
        // The text goes into all three members so that no choice by flag is needed here; the
        // handler receives the flag and picks the one to store.
        settings = {text, text, text};
        // The step is opened before the handler looks at the caret, so it is opened even when no
        // hyperlink turns out to be there.
        StoreCurrentUndoStep(Control());
        static_cast<void>(AtCaret(Control(), [&](CEditPublic& edit, const CTextPos& caret) {
            CHyperLinkHandler handler(edit, caret, AddressTableOf(Control()));
            return handler.SetInfoAtCaret(settings, flag);
        }));
        return;
    }
    // Unlike Read, this goes through the frame itself, because the undo record further down has to
    // be made on it. A missing frame or link returns before any undo step is opened.
    CDocFrameTable* frames = FrameTableOf(Control());
    CDocFrame* frame = frames != nullptr ? frames->GetFrame(frame_) : nullptr;
    CHyperlinkRecord* link = frame != nullptr ? frame->GetHyperlinkRecord() : nullptr;
    if (link == nullptr) return;
    StoreCurrentUndoStep(Control());
    // The frame must record its link records before the text is replaced, otherwise undo would
    // have no earlier state to return to. When it answers 0 the put is dropped and the link stays
    // as it was.
    if (frame->RecordUndo(kLinkRecordsUndoCode) == 0) return;
    // A reference into the record, so setting it changes the frame's link directly. Whatever is
    // neither the caption nor the address flag lands in the subaddress; PutSubAddress is the one
    // caller that relies on this.
    COwnedWStr& target = flag == CHyperLinkHandler::kSetCaption   ? link->Caption
                         : flag == CHyperLinkHandler::kSetAddress ? link->Address
                                                                  : link->SubAddress;
    static_cast<void>(target.Set(text));
}

// Reads all three texts and answers one. When Read fails the result is left untouched, which the
// macro sees as an empty value; the other text getters of the hyperlink follow the same pattern.
void CCurrentHyperLink::GetCaption(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CHyperLinkSettings link;
    if (Read(link)) SetCurrentText(link.caption, result);
}
void CCurrentHyperLink::PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Write(CHyperLinkHandler::kSetCaption, args);
}
void CCurrentHyperLink::GetAddress(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CHyperLinkSettings link;
    if (Read(link)) SetCurrentText(link.address, result);
}
void CCurrentHyperLink::PutAddress(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Write(CHyperLinkHandler::kSetAddress, args);
}
void CCurrentHyperLink::GetSubAddress(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CHyperLinkSettings link;
    if (Read(link)) SetCurrentText(link.subAddress, result);
}
void CCurrentHyperLink::PutSubAddress(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Write(CHyperLinkHandler::kSetSubAddress, args);
}

void CCurrentHyperLink::GetLinkStatus(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CHyperLinkSettings link;
    // Stopping at an empty address also keeps it away from Lookup, which adds addresses it does
    // not know, so a link without an address leaves no entry in the table.
    if (!Read(link) || link.address.empty()) return;
    CHyperlinkAddressTable* addresses = AddressTableOf(Control());
    int32_t value = 0;
    // A failed lookup leaves the result empty, which differs from False. For a successful one,
    // value 0 answers False and any other value, say 2, answers True.
    if (addresses == nullptr || addresses->Lookup(link.address, value) == 0) return;
    result.SetBool(value != 0 ? 1 : 0);
}

// ---- Memo field ----

namespace {

// Fills the whole settings structure from the memo field at the caret; each getter then picks its
// one member. False means the getter must leave its result empty.
bool ReadMemo(CVireonControl& control, CMemoFieldSettings& out) {
    return AtCaret(control, [&](CEditPublic& edit, const CTextPos& caret) {
               CMemoFieldHandler handler(edit, caret);
               return handler.GetMemo(out);
           }) != 0;
}

// The caller fills one member of fresh settings and names it in the mask. The two must agree: a
// mask naming a member that was not filled would hand the handler a default value to store.
void WriteMemo(CVireonControl& control, const CMemoFieldSettings& memo, uint32_t mask) {
    StoreCurrentUndoStep(control);
    static_cast<void>(AtCaret(control, [&](CEditPublic& edit, const CTextPos& caret) {
        CMemoFieldHandler handler(edit, caret);
        return handler.SetMemo(memo, mask);
    }));
}

}  // namespace

void CCurrentMemoField::GetCaption(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CMemoFieldSettings memo;
    if (ReadMemo(Control(), memo)) SetCurrentText(memo.caption, result);
}
void CCurrentMemoField::PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CMemoFieldSettings memo;
    memo.caption = PutCurrentText(args);
    WriteMemo(Control(), memo, CMemoFieldHandler::kSetCaption);
}
void CCurrentMemoField::GetKind(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CMemoFieldSettings memo;
    if (ReadMemo(Control(), memo)) SetCurrentText(memo.kindName, result);
}
void CCurrentMemoField::PutKind(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CMemoFieldSettings memo;
    memo.kindName = PutCurrentText(args);
    WriteMemo(Control(), memo, CMemoFieldHandler::kSetKindName);
}
// The field keeps its value in serialized form. It is unpacked into a local value and copied only
// on success, so data that cannot be read back leaves the result empty rather than half filled.
void CCurrentMemoField::GetValue(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CMemoFieldSettings memo;
    if (!ReadMemo(Control(), memo)) return;
    kelto::CMacroValue value;
    if (memo_value::Deserialize(memo.value, value)) result.Copy(value);
}
void CCurrentMemoField::PutValue(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CMemoFieldSettings memo;
    // Serializing comes before WriteMemo, so a refused type raises its error before any undo step
    // is opened. The raise has to leave the method, as nothing else stops the write below it.
    if (!memo_value::Serialize(*args.GetPutValue(), memo.value)) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    }
    WriteMemo(Control(), memo, CMemoFieldHandler::kSetValue);
}

// ---- Document button ----

namespace {

// The button's counterpart of ReadMemo: a handler made for this call fills all the settings, and 0
// from it means there is nothing to answer.
bool ReadButton(CVireonControl& control, CButtonSettings& out) {
    return AtCaret(control, [&](CEditPublic& edit, const CTextPos& caret) {
               CDocumentButtonHandler handler(edit, caret);
               return handler.GetInfoAtCaret(out);
           }) != 0;
}

// Works like WriteMemo: the undo step comes first, then the handler stores the member named by the
// mask, which must be the one the caller filled.
void WriteButton(CVireonControl& control, const CButtonSettings& button, uint32_t mask) {
    StoreCurrentUndoStep(control);
    static_cast<void>(AtCaret(control, [&](CEditPublic& edit, const CTextPos& caret) {
        CDocumentButtonHandler handler(edit, caret);
        return handler.SetInfoAtCaret(button, mask);
    }));
}

}  // namespace

void CCurrentDocumentButton::GetCaption(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CButtonSettings button;
    if (ReadButton(Control(), button)) SetCurrentText(button.caption, result);
}
void CCurrentDocumentButton::PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CButtonSettings button;
    button.caption = PutCurrentText(args);
    WriteButton(Control(), button, CDocumentButtonHandler::kSetCaption);
}
void CCurrentDocumentButton::GetWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CButtonSettings button;
    if (ReadButton(Control(), button)) result.SetLong(button.width);
}
void CCurrentDocumentButton::PutWidth(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CButtonSettings button;
    button.width = args.GetPutValue()->ToLong();
    WriteButton(Control(), button, CDocumentButtonHandler::kSetWidth);
}
void CCurrentDocumentButton::GetTag(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CButtonSettings button;
    if (ReadButton(Control(), button)) SetCurrentText(button.tag, result);
}
void CCurrentDocumentButton::PutTag(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CButtonSettings button;
    button.tag = PutCurrentText(args);
    WriteButton(Control(), button, CDocumentButtonHandler::kSetTag);
}
void CCurrentDocumentButton::GetTagType(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CButtonSettings button;
    if (ReadButton(Control(), button)) result.SetLong(button.tagType);
}
void CCurrentDocumentButton::PutTagType(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CButtonSettings button;
    button.tagType = args.GetPutValue()->ToLong();
    WriteButton(Control(), button, CDocumentButtonHandler::kSetTagType);
}
// Read-only in this class: there is no matching put, since the flag only tells how the width is
// determined.
void CCurrentDocumentButton::GetVariable(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CButtonSettings button;
    if (ReadButton(Control(), button)) result.SetBool(button.variable ? 1 : 0);
}
// The undo step is opened before it is known whether a button is there, so a call that deletes
// nothing opens one too. Unlike the getters, this sets a result in either case: False, not empty,
// when no button went.
void CCurrentDocumentButton::Delete(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    StoreCurrentUndoStep(Control());
    const int32_t deleted = AtCaret(Control(), [](CEditPublic& edit, const CTextPos& caret) {
        CDocumentButtonHandler handler(edit, caret);
        return handler.DeleteAtCaret();
    });
    result.SetBool(deleted != 0 ? 1 : 0);
}

}  // namespace vlk
