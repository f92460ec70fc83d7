#pragma once
// The automation item of one frame: CLayoutFrame (ILayoutBox), COleFrame (IOleObject) and
// CMergeFrame (IMergeField). An item is bound to its collection and a slot of the frame table and
// reads the frame afresh at every call; a deleted frame (an empty slot or one that now holds a
// frame of another kind) reads as the defaults: empty name, 1 for the 1-based settings, 0
// lengths, -0.01 width and height, false flags, page 0, and its writes change nothing. Each
// request makes a new item. A write of a setting is one undo step of the document, as is each
// link, stacking-order, delete and cut command, and the alignment of __SetAlignment.

#include <cstdint>
#include <limits>
#include <functional>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/frameobjects/frame_decoration_value.h"
#include "control/frameobjects/handed_global_block.h"
#include "control/frames/icon_label.h"
#include "platform/com/unknown.h"

namespace vlk {

class CDocFrameTable;
class CEmbedDocFrame;
class CFrameCollection;
class CFrameController;
class CFrameOrderEdit;
class COleItemOperations;
class CSourceRecord;
class CVadFrameInfo;
class IFrameItemEditSite;

// The members the three item classes share.
class CFrameItemMembers {
public:
    // The ObjectType of each kind's item.
    static constexpr int16_t kLayoutBoxType = 101;
    static constexpr int16_t kMergeFieldType = 102;
    static constexpr int16_t kEmbeddedObjectType = 103;

    int32_t GetSlot() const { return slot_; }

    void GetApplicationProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Parent: the control's document object.
    void GetParentProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // name: at most 32 characters; empty for an empty slot.
    void GetNameProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetObjectTypeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Type, HAlign, VAlign, TextAlign: the stored 0-based setting + 1.
    void GetTypeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHAlignProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetVAlignProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTextAlignProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Selected: the frame is in the frame selection.
    void GetSelectedProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Location: where the frame's anchor box lies: 1 the body, 20 the footnotes, 10 a header or
    // footer; 0 for another box, a page-anchored frame and a frame without an anchor box.
    void GetLocationProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Page: the 1-based page the frame is laid out on; 0 when it is not.
    void GetPageProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Row, Column: the line of its paragraph and the half-pitch column where the anchor of a
    // frame anchored in the body text stands (CFrameController::GetFrameRowColumn); 0 for a
    // page-anchored frame, an anchor outside the body and a frame not laid out.
    void GetRowProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetColumnProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Left, Top: the frame's rectangle on its page in millimetres; 0 when not laid out.
    void GetLeftProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTopProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // HOffset, VOffset, Width, Height, TextMargin: the stored hundredths of a millimetre x 0.01.
    void GetHOffsetProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetVOffsetProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetWidthProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHeightProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTextMarginProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // FrameID: the slot.
    void GetFrameIdProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Print: the frame is printed.
    void GetPrintProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // TextAlignAsDecoration: the low byte of the frame's stored word is not 0.
    void GetTextAlignAsDecorationProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // CharFrameBasePosition: the stored value (0 for an empty slot); PageFrameBasePosition: the
    // stored value + 1.
    void GetCharFrameBasePositionProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPageFrameBasePositionProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // xvlWideSide: the side of the frame with more room in the rectangle it is placed in on its
    // page (CFrameController::GetFramePageRect: the page, or its anchor's box). In horizontal
    // writing (of the box that holds its anchor) 1 when the frame is centred or the room to its
    // right is smaller than to its left, else 2; in vertical writing 3 when it is centred or the
    // room below is smaller than above, else 4. 1 for a frame not laid out.
    void GetXvlWideSideProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // Style (a layout box or merge field): a new IFrameStyle over a copy of the frame's text
    // format, each read another object; empty for a deleted frame.
    void GetStyleProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- writes (frame_item_writes.cpp) ----
    // name: refused without notice when longer than 32 characters or another frame of the kind
    // has it; an empty name leaves the name unchanged.
    void PutNameProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Type (stored value - 1, the frame stays where it is laid out); HAlign, VAlign, TextAlign
    // (value - 1, the frame laid out again).
    void PutTypeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHAlignProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutVAlignProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTextAlignProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // HOffset, VOffset, Width, Height, TextMargin: millimetres x 100 truncated toward zero, the
    // frame laid out again. A value whose hundredths do not fit 32 bits changes nothing.
    void PutHOffsetProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutVOffsetProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutWidthProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHeightProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTextMarginProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Print: whether the frame is printed.
    void PutPrintProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // TextAlignAsDecoration: stored as 1 or 0; a layout box is laid out again, the other kinds
    // take it when they are next placed.
    void PutTextAlignAsDecorationProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // CharFrameBasePosition stored as given, PageFrameBasePosition as value - 1; neither moves
    // the frame until it is placed again.
    void PutCharFrameBasePositionProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPageFrameBasePositionProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // __SetAlignment (Type, HAlign, VAlign, HOffset, VOffset, CharFrameBasePosition,
    // PageFrameBasePosition, TextAlign, TextAlignAsDecoration, TextMargin): the settings go to
    // the frame in one undo step (SetAlignmentWithUndo); always 0.
    void CallSetAlignment(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- the decoration (frame_item_decoration.cpp) ----
    // Decoration: the decoration array value of the frame's border and wrap outline (empty for a
    // deleted frame); a write decodes the array as a property write.
    void GetDecorationProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDecorationProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ChangeDecoration (Decoration, TextAroundAsDecoration): decodes the array as a change and
    // stores the flag as the frame's TextAlignAsDecoration; 0.
    void CallChangeDecoration(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- the selection (frame_item_selection.cpp) ----
    // Selected := true adds the frame to the frame selection (the control goes to the frame
    // function mode and the caret to the frame's page); false takes a selected frame out.
    // Nothing for a frame not laid out or a deleted one.
    void PutSelectedProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Select (Release): nothing when the frame is selected; else it becomes the only selected
    // frame, or with Release false joins the selection.
    void CallSelect(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- chains, stacking order and a box's text (frame_item_chains.cpp) ----
    // PrevLink, NextLink: the item of the frame before or after this one in its text chain;
    // empty at the chain's end. HeadLink, TailLink: the item of the chain's first or last frame
    // (the frame itself outside a chain).
    void GetPrevLinkProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetNextLinkProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHeadLinkProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTailLinkProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SplitLink: the chain cut after this frame (a layout box's frames after it get a new, empty
    // text; false for a box at its chain's end or when no store can be made). ReleaseLink: the
    // frame taken out of its chain (a layout box with a new, empty text; true outside a chain).
    // A merge field always answers true; a deleted frame false. One undo step each.
    void CallSplitLink(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallReleaseLink(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // BringToFront, SendToBack, BringForword, SendBackword, BringInFrontOfText, SendBehindText:
    // this frame's stacking order or layer (CFrameOrderEdit), one undo step; a
    // character-anchored frame keeps its place.
    void CallBringToFront(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallSendToBack(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallBringForward(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallSendBackward(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallBringInFrontOfText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallSendBehindText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Activate (a layout box): the caret goes to the start of the box's text: 0; 0x010114B4 when
    // the box is cut off at its page's edge, 0x0101000A when the frame is gone.
    void CallActivate(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- commands, rules, a box's text left, merge fields (frame_item_commands.cpp) ----
    // Delete, Cut, Copy: the frame deleted with its anchor, cut onto the clipboard (each one
    // undo step) or copied onto it, without asking the frame command rules: true when done
    // (false for a deleted frame).
    void CallDelete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallCut(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallCopy(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // GetLeafContent: the frame in the formats of a frame copy as a new data object, the
    // clipboard untouched; empty with LastError 0x0101000A when it cannot be made.
    void CallGetLeafContent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // IsSelectable (Command): the frame command rules for this one frame: 0 or the code of the
    // rule the command breaks.
    void CallIsSelectable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // IsExecutable (Command): whether the frame may take the anchor type Command (1 character, 2
    // paragraph, 3 page) where it stands: 0 when it has it or may take it, 1 when not (also for a
    // deleted frame); 0 for another Command.
    void CallIsExecutable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Deactivate (a layout box): the caret leaves the box's text for the frame function mode
    // with the box selected besides the frames selected.
    void CallDeactivate(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // FieldIndex (a merge field): the print-merge data field the field shows (nothing for a
    // deleted frame); a write sets it on every field of the chain as one undo step and lays the
    // chain out again.
    void GetFieldIndexProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutFieldIndexProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ConvertToLayoutBox (a merge field laid out and in no chain): the field becomes a layout box
    // in its slot; the new ILayoutBox item, or empty when it cannot be converted.
    void CallConvertToLayoutBox(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // CopyTo (Page, Left, Top) (frame_copy_to.cpp): a copy of the frame with its top left corner
    // at Left, Top (millimetres) on page Page (1-based; 0 its own page), anchored in its own
    // anchor box when it stays inside that box on its page and is not page-anchored, else in the
    // box under the point; one undo step. The copy's item; empty with LastError 0x010113BD when
    // the frame is not laid out or no box is found, 0x0101000A when the copy fails.
    void CallCopyTo(kelto::CMacroArgs& args, kelto::CMacroValue& result);

protected:
    // Holds a reference on the collection's dispatch part.
    CFrameItemMembers(CFrameCollection& collection, int32_t slot, int16_t objectType);
    ~CFrameItemMembers() = default;

    // The controller while the collection is attached and the slot holds a frame of its kind.
    CFrameController* LiveController() const;

private:
    // The 0-based setting + 1; 1 for an empty slot.
    void SetOneBased(int16_t (CDocFrameTable::*read)(int32_t) const, kelto::CMacroValue& result) const;
    // The length in millimetres; `none` for an empty slot.
    void SetLength(int32_t (CDocFrameTable::*read)(int32_t) const, double none, kelto::CMacroValue& result) const;
    // One write: an undo step of the document opened, the change made on the frame table, and
    // with `relayout` the frame's box placed anew and the display refreshed. Nothing for a
    // deleted frame.
    void Write(bool relayout, const std::function<void(CDocFrameTable&)>& change);
    // The 0-based setting (value - 1) stored through the table's setter.
    void PutZeroBased(void (CDocFrameTable::*write)(int32_t, int16_t), bool relayout, const kelto::CMacroArgs& args);
    // Decodes the array over a copy of the frame's decoration (a bad array raises before anything
    // changes), then stores it as one write, with the TextAlignAsDecoration flag when one is given:
    // the old decoration journaled; when the flag changed or is set the frame is laid out again,
    // else its area repainted.
    void StoreDecoration(const kelto::CMacroValue& argument, DecorationWrite mode, const kelto::CMacroValue* flag);
    // The length in hundredths of a millimetre stored through the table's setter.
    // A length below `least` (in layout units) is refused and changes nothing.
    void PutLength(void (CDocFrameTable::*write)(int32_t, int32_t), const kelto::CMacroArgs& args,
                   int32_t least = std::numeric_limits<int32_t>::min());
    struct RowColumn {
        int32_t row = 0;
        int32_t column = 0;
    };
    // CFrameController::GetFrameRowColumn of the frame; 0 and 0 for an empty slot.
    RowColumn GetAnchorRowColumn() const;
    // The item of a frame of the chain into the result; nothing for -1.
    void SetLinkedItem(int32_t frame, kelto::CMacroValue& result) const;
    // The item edit's change of this frame into a boolean result; false for a deleted frame
    // or without an item edit.
    void RunItemEdit(bool (IFrameItemEditSite::*edit)(int32_t), kelto::CMacroValue& result);
    // An order edit's change of this frame; nothing for a deleted frame.
    void ChangeOrder(void (CFrameOrderEdit::*change)(int32_t));
    // The frame's laid-out rectangle: true with it.
    bool GetPlacedRect(int32_t& left, int32_t& top) const;

    CFrameCollection& collection_;
    plat::ComPtr<kelto::CDispatchPart> collectionReference_;
    int32_t slot_;
    int16_t objectType_;
};

class CLayoutFrame final : public kelto::CAutomationObject<CLayoutFrame>, public CFrameItemMembers {
public:
    static const kelto::MemberTableDesc kMembers;
    CLayoutFrame(CFrameCollection& collection, int32_t slot) : CFrameItemMembers(collection, slot, kLayoutBoxType) {}
};

class COleFrame final : public kelto::CAutomationObject<COleFrame>, public CFrameItemMembers {
public:
    static const kelto::MemberTableDesc kMembers;
    COleFrame(CFrameCollection& collection, int32_t slot) : CFrameItemMembers(collection, slot, kEmbeddedObjectType) {}
    // xvlEnableHyperlink: the frame's hyperlink record has an address or a sub-address.
    void GetEnableHyperlinkProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- the embedded object (ole_frame_members.cpp) ----
    // A frame without an item reads false, 0, an empty string or empty (iconLabel "0",
    // AutoUpdate true) and its writes change nothing.
    // displayAsIcon: the item's display-as-icon flag.
    void GetDisplayAsIconProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // displayAsIcon put: the object shown as its icon (its picture built again from the icon
    // record) or, when the flag changes to off, as its content; the frame repainted. A failure
    // keeps the old flag and raises the illegal-call error with the item's error code.
    void PutDisplayAsIconProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // iconFileName, iconLabel, iconIndex: the item's icon record (file, label and 16-bit index,
    // which Add and AddFromFile fill). The texts read also while the object is shown as its
    // content (status -143 then), the index -1 unless it is shown as an icon; writes store
    // into the record without a repaint (-143 without one).
    void GetIconFileNameProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutIconFileNameProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetIconIndexProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutIconIndexProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetIconLabelProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutIconLabelProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // OLEType: 1 linked, 2 embedded, 3 static, 0 otherwise.
    void GetOleTypeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ProgID: the ProgID of the item's class; empty when no class or ProgID is known.
    void GetProgIdProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // DataWidth, DataHeight: the natural extent in millimetres.
    void GetDataWidthProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDataHeightProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // PresWidth, PresHeight, PresHoffset, PresVoffset: the presentation size and offset in
    // millimetres; a write (x 100 truncated; sizes only above 0, offsets of any sign) records
    // the four values for undo first (one undo step) and repaints the frame when it changed.
    void GetPresWidthProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPresWidthProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPresHeightProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPresHeightProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPresHoffsetProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPresHoffsetProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPresVoffsetProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPresVoffsetProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Object: the embedded object's IDispatch (loaded when needed); empty without an object or
    // when it offers none (status -145).
    void GetObjectProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // AutoUpdate: a link's update flag, true for an item that is not a link; LinkLock: a link's
    // lock, false for other items. Writes set a link's (COleItemOperations) and leave other
    // items as they are.
    void GetAutoUpdateProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAutoUpdateProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLinkLockProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLinkLockProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // LinkFileName, LinkItemName: empty for an item that is not a link; a LinkFileName write to
    // one raises the illegal-call error with LastError 0.
    void GetLinkFileNameProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLinkFileNameProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLinkItemNameProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Verbs: an array of the names of the object's verbs numbered 0 and above, in its order;
    // an empty array without an item or a verb list.
    void GetVerbsProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // VerbCount: the object's verbs numbered 0 and above; 0 for a static object, without an item
    // or verbs; -1 when the object cannot be loaded or its verbs cannot be read.
    void GetVerbCountProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // MainUserTypeName: the object's full user type, else its class's registered one, else
    // "不明"; empty for a static object.
    void GetMainUserTypeNameProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // xvlClickableMap: the frame's clickable-map block by global memory handle (the bytes of the
    // block reached only through a live block, never by address). A read hands out a copy that
    // this item keeps until its next read or its end (0 when the frame has no map); a write of
    // a handle whose block holds a well-formed map of the length its first word gives (within
    // the block) replaces the map as one undo step, 0 clears it, and anything else changes
    // nothing.
    void GetClickableMapProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutClickableMapProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // xvlSourceURL, xvlFileNameStatus: the frame's source record (empty, 0 when it has none); a
    // write is one undo step, an empty URL clears it.
    void GetSourceUrlProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSourceUrlProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFileNameStatusProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutFileNameStatusProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // DoVerb (Verb): no argument the show verb (-1); a number v >= 1 the v-th verb numbered 0 and
    // above, 0 the open verb (-2), a negative one the primary verb (0); a name the first verb of
    // that name, the primary verb when none has it; another type -1. 0 when it ran, else the
    // item's code (0x01010001 without an item, 0x01011454 when the verb list cannot be had).
    void CallDoVerb(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ActivateAs, Convert (ProgID): 0 without an item or on success, else the item's code.
    void CallActivateAs(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallConvert(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ConvertList, EditList (Format, ProgID): the user types and ProgIDs of the classes the
    // object's data can be converted to (read) or activated as (read and written), the object's
    // own class first, as arrays into the arguments passed by reference; 0, 0x0101000A without
    // an item.
    void CallConvertList(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallEditList(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // UpdateFromServer: the item refreshed from its server, then its object given the frame's
    // extent.
    void CallUpdateFromServer(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // BreakLink: a link becomes a static picture; always 0.
    void CallBreakLink(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SetExtent (Width, Height): the object's extent in millimetres, then refreshed.
    void CallSetExtent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Deactivate (Mode): only for a UI-active object: deactivated in place; Mode 0 leaves it for
    // good and returns the control to function mode 1.
    void CallDeactivateObject(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ZoomArea (Left, Top, Width, Height), millimetres x 100 truncated: the frame fitted into
    // that rectangle keeping its proportions (ole_frame_zoom.cpp); always 0.
    void CallZoomArea(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Zoom (hZoom, vZoom): the frame sized to the percentages of the object's natural extent.
    void CallZoom(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // GetSnapShot: the item's picture in the snapshot store's "VLSnapShot" form, by global memory
    // handle; this item keeps the block until its next call or its end. 0 without an item or
    // when the picture cannot be given in that form (ole_frame_snapshot.cpp).
    void CallGetSnapShot(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // The frame's item; null without one.
    CVadFrameInfo* Item() const;
    // ConvertList and EditList: the lists of readable or read-and-written classes.
    void FillConversionLists(kelto::CMacroArgs& args, kelto::CMacroValue& result, bool readable);
    // ActivateAs and Convert: the operation on the item with the ProgID argument.
    void RunClassChange(kelto::CMacroArgs& args, kelto::CMacroValue& result,
                        int32_t (COleItemOperations::*change)(const char16_t*));
    // The embedded-object frame of the slot; null when gone.
    CEmbedDocFrame* Frame() const;
    // The source record written by change, as one undo step; nothing without a frame.
    void ChangeSource(const std::function<void(CSourceRecord&)>& change);
    // A presentation value written: which 0 width, 1 height, 2 horizontal and 3 vertical
    // offset; sizes must be above 0.
    void PutPresentation(kelto::CMacroArgs& args, int32_t which);

    CHandedGlobalBlock mapCopy_;   // the block of the last clickable-map read
    CHandedGlobalBlock snapShot_;  // the block of the last GetSnapShot
};

class CMergeFrame final : public kelto::CAutomationObject<CMergeFrame>, public CFrameItemMembers {
public:
    static const kelto::MemberTableDesc kMembers;
    CMergeFrame(CFrameCollection& collection, int32_t slot) : CFrameItemMembers(collection, slot, kMergeFieldType) {}
};

}  // namespace vlk
