#pragma once
// The objects of the items a reader of the document interacts with, which the presentation
// object hands out: the hyperlink (IHyperlink), the memo field (IMemoField) and the document
// button (IDocumentButton) at the caret. They keep no text position: every get reads the item of
// its kind at the caret through its handler and answers one member (empty when there is none);
// every put opens an undo step and lets the handler write that member alone. A hyperlink object
// made for a frame's hyperlink addresses that frame by its index instead, wherever the caret is.

#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/document/current_item_objects.h"

namespace vlk {

class CVireonControl;
struct CHyperLinkSettings;

class CCurrentHyperLink final : public CCurrentItemObject<CCurrentHyperLink> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from hyperlink_object.members
    // The frame index of a hyperlink in the text.
    static constexpr int32_t kTextLink = -1;

    explicit CCurrentHyperLink(CVireonControl& control) : CCurrentItemObject(control) {}
    // The object addresses the hyperlink of the frame of that index from now on.
    void SetFrameIndex(int32_t frame) { frame_ = frame; }

    void GetCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAddress(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAddress(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSubAddress(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSubAddress(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Whether the document's table of link addresses marks the address (one not in it yet is
    // added, unmarked); empty without an address.
    void GetLinkStatus(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // The three texts of the hyperlink addressed: false when there is none.
    bool Read(CHyperLinkSettings& out);
    // One text of the flag written into the hyperlink addressed, in an undo step.
    void Write(uint32_t flag, kelto::CMacroArgs& args);

    int32_t frame_ = kTextLink;
};

class CCurrentMemoField final : public CCurrentItemObject<CCurrentMemoField> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from memo_field_object.members
    explicit CCurrentMemoField(CVireonControl& control) : CCurrentItemObject(control) {}

    void GetCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The kind text: at most 15 units are kept.
    void GetKind(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutKind(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The value, of the type it was written with; a kind of value a memo field does not keep
    // (a number with a fraction, a date, an object, an array) raises "not implemented" and
    // changes nothing.
    void GetValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

class CCurrentDocumentButton final : public CCurrentItemObject<CCurrentDocumentButton> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from document_button_object.members
    explicit CCurrentDocumentButton(CVireonControl& control) : CCurrentItemObject(control) {}

    void GetCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The width; for a button whose width follows its caption, the caption's width.
    void GetWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTag(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTag(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTagType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTagType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Whether the width follows the caption.
    void GetVariable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Removes the button at the caret in an undo step: true when one went.
    void Delete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

}  // namespace vlk
