// The members of IOleObject that concern the embedded object in the frame (see frame_items.h).

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "control/core/shell/argument_write_back.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_items.h"
#include "control/frameobjects/ole_item_operations.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/frames/icon_label.h"
#include "control/frames/ole_item_helpers.h"
#include "control/frames/link_records.h"
#include "platform/base/exceptions.h"
#include "platform/com/class_registry.h"
#include "platform/util/byte_order.h"
#include "platform/util/global_memory.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// Lets macros read and change the object embedded in a frame: its icon, extents, link, source
// record, clickable map, verbs and class. A call finds its controller, frame or item afresh
// through the slot and, when that is gone, gives a default or does nothing. Work on the object
// itself goes through a short-lived COleItemOperations, and failures are reported from the item's
// status, either thrown or returned as a code. Setters that alter the frame's stored records
// (presentation, source, map) open an undo step and record the old state before they write.
// Lengths are millimetres for the macro and whole hundredths of a millimetre inside.
constexpr uint32_t kNoItem = 0x01010001;
constexpr uint32_t kNoVerbs = 0x01011454;
constexpr uint32_t kListFailed = 0x0101000A;

// The text goes over as a bare pointer, so it ends at its first null character.
void SetText(kelto::CMacroValue& result, const std::u16string& text) {
    result.SetString(kelto::CMacroString::ConstructFromWide(text.c_str()));
}

// Converts through the runtime's own ToString, so numbers and other types that it can turn into
// text are accepted as well as strings. The pointer is used unchecked: pass an argument that
// exists.
std::u16string StringOf(const kelto::CMacroValue* value) {
    kelto::CMacroString holder;
    value->ToString(holder);
    return std::u16string(holder.View());
}

// Millimetres x 100 truncated; false for a value outside 32 bits or not a number.
bool Hundredths(double millimetres, int32_t& out) {
    // Truncation is toward zero: 12.345 mm becomes 1234 and -0.004 mm becomes 0. The range is
    // tested on the truncated double before the cast, because casting a double that does not fit
    // in 32 bits is undefined; a NaN fails both comparisons and so is refused too.
    const double scaled = std::trunc(millimetres * 100.0);
    if (!(scaled >= -2147483648.0 && scaled <= 2147483647.0)) return false;
    out = static_cast<int32_t>(scaled);
    return true;
}

}  // namespace

// The static_cast relies on GetFrameOfKind being asked for the embedded-object kind alone. Null
// when the controller is gone or the slot holds no such frame.
CEmbedDocFrame* COleFrame::Frame() const {
    const CFrameController* controller = LiveController();
    return controller != nullptr
               ? static_cast<CEmbedDocFrame*>(controller->GetFrameTable().GetFrameOfKind(GetSlot(), CDocFrame::kEmbeddedObject))
               : nullptr;
}

// A non-null item implies a live controller, since the item is found through it. That is why the
// members below test the item alone and then use the controller without a test of its own.
CVadFrameInfo* COleFrame::Item() const {
    const CFrameController* controller = LiveController();
    return controller != nullptr ? controller->GetFrameOleItem(GetSlot()) : nullptr;
}

void COleFrame::GetDisplayAsIconProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CVadFrameInfo* item = Item();
    result.SetBool(item != nullptr && item->IsDisplayAsIcon());
}

void COleFrame::PutDisplayAsIconProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CFrameController* controller = LiveController();
    CVadFrameInfo* item = Item();
    if (item == nullptr) return;
    const bool shown = item->SetDisplayAsIcon(args.GetPutValue()->ToBool());
    // The redraw comes before the error is raised, so the frame is repainted whether or not the
    // item took the new setting.
    controller->RedrawFrame(GetSlot());
    if (!shown) controller->GetControl().ThrowIllegalCall(static_cast<int32_t>(OleItemErrorCode(item->GetStatus())));
}

void COleFrame::GetIconFileNameProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    std::u16string file;
    if (CVadFrameInfo* item = Item()) static_cast<void>(item->GetIconFileName(file));
    SetText(result, file);
}
void COleFrame::PutIconFileNameProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The value is converted before the item is looked up, so an error in the conversion appears
    // even when the frame has no item.
    const std::u16string file = StringOf(args.GetPutValue());
    if (CVadFrameInfo* item = Item()) item->SetIconFileName(file);
}

void COleFrame::GetIconIndexProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CVadFrameInfo* item = Item();
    // Without an item the index reads 0, the same as an item that uses its first icon.
    result.SetLong(item == nullptr ? 0 : item->GetIconIndex());
}
void COleFrame::PutIconIndexProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t index = args.GetPutValue()->ToShort();  // the runtime's overflow error beyond 16 bits
    if (CVadFrameInfo* item = Item()) item->SetIconIndex(index);
}

void COleFrame::GetIconLabelProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CVadFrameInfo* item = Item();
    if (item == nullptr) {
        // A missing item reads as the text "0" here, while the other text properties read as
        // empty; macros can tell it from an item whose label is blank.
        SetText(result, u"0");
        return;
    }
    std::u16string label;
    static_cast<void>(item->GetIconLabel(label));
    SetText(result, label);
}
void COleFrame::PutIconLabelProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const std::u16string label = StringOf(args.GetPutValue());
    if (CVadFrameInfo* item = Item()) item->SetIconLabel(label);
}

void COleFrame::GetOleTypeProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CVadFrameInfo* item = Item();
    // Without an item the result is not set at all, unlike an item of an unlisted type, which
    // gives 0.
    if (item == nullptr) return;
    const int32_t type = item->GetItemType();
    // The test is a range, so it depends on the item type constants from kLinkType to kStaticType
    // staying consecutive. A type added outside that range would read as 0.
    result.SetShort(type >= CVlClientItem::kLinkType && type <= CVlClientItem::kStaticType ? type : 0);
}

void COleFrame::GetProgIdProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CVadFrameInfo* item = Item();
    std::u16string progId;
    plat::CLSID clsid{};
    // The ProgID is looked up from the class the item reports; without an item or a class the text
    // stays empty.
    if (item != nullptr && COleItemOperations(LiveController(), *item).GetItemClass(clsid)) {
        progId = plat::TheClassRegistry().ProgIdFromClsid(clsid);
    }
    SetText(result, progId);
}

void COleFrame::GetDataWidthProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CVadFrameInfo* item = Item();
    // Hundredths of a millimetre to millimetres: an extent of 2540 reads as 25.4. The natural
    // extent is the object's own, whereas the Pres properties read the extent and offset saved
    // with the item.
    result.SetDouble(item != nullptr ? item->GetNaturalExtent().width * 0.01 : 0.0);
}

void COleFrame::GetDataHeightProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CVadFrameInfo* item = Item();
    result.SetDouble(item != nullptr ? item->GetNaturalExtent().height * 0.01 : 0.0);
}

void COleFrame::GetPresWidthProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CVadFrameInfo* item = Item();
    result.SetDouble(item != nullptr ? item->GetSavedExtent().width * 0.01 : 0.0);
}
void COleFrame::GetPresHeightProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CVadFrameInfo* item = Item();
    result.SetDouble(item != nullptr ? item->GetSavedExtent().height * 0.01 : 0.0);
}
void COleFrame::GetPresHoffsetProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CVadFrameInfo* item = Item();
    result.SetDouble(item != nullptr ? item->GetStoredOffset().x * 0.01 : 0.0);
}
void COleFrame::GetPresVoffsetProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CVadFrameInfo* item = Item();
    result.SetDouble(item != nullptr ? item->GetStoredOffset().y * 0.01 : 0.0);
}

// Shared body of the four presentation setters. The index picks the field: 0 width, 1 height, 2
// horizontal offset, 3 vertical offset; the order must match the fields array and the callers
// below. Values that do not fit, and values equal to the stored one, leave the item and the undo
// journal untouched.
void COleFrame::PutPresentation(kelto::CMacroArgs& args, int32_t which) {
    CFrameController* controller = LiveController();
    CVadFrameInfo* item = Item();
    int32_t value = 0;
    if (item == nullptr || !Hundredths(args.GetPutValue()->ToDouble(), value)) return;
    // Only the two extents must be positive; an offset may be zero or negative. The test follows
    // the truncation, so a width of 0.004 mm has become 0 and is refused.
    if (which < 2 && value <= 0) return;
    plat::gfx::Size extent = item->GetSavedExtent();
    plat::gfx::Point offset = item->GetStoredOffset();
    // The pointers lead into the local copies, so one field can be replaced and the full extent
    // and offset handed back together in SetExtents.
    int32_t* const fields[] = {&extent.width, &extent.height, &offset.x, &offset.y};
    // Compared in whole hundredths: with a saved width of 1234, putting 12.345 mm changes nothing
    // and opens no undo step.
    if (*fields[which] == value) return;
    CVireonControl& control = controller->GetControl();
    if (CUndoJournal* journal = control.GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    if (CDocFrame* frame = controller->GetFrameTable().GetFrame(GetSlot())) {
        // The record has to be made before SetExtents, while the item still holds the values that
        // an undo should bring back.
        static_cast<void>(frame->RecordUndo(undo_code::kFrameOleStateChanged));  // a failed record clears the journal
    }
    *fields[which] = value;
    item->SetExtents(extent, offset);
    controller->RedrawFrame(GetSlot());
}

void COleFrame::PutPresWidthProp(kelto::CMacroArgs& args, kelto::CMacroValue&) { PutPresentation(args, 0); }
void COleFrame::PutPresHeightProp(kelto::CMacroArgs& args, kelto::CMacroValue&) { PutPresentation(args, 1); }
void COleFrame::PutPresHoffsetProp(kelto::CMacroArgs& args, kelto::CMacroValue&) { PutPresentation(args, 2); }
void COleFrame::PutPresVoffsetProp(kelto::CMacroArgs& args, kelto::CMacroValue&) { PutPresentation(args, 3); }

void COleFrame::GetObjectProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CVadFrameInfo* item = Item();
    if (item == nullptr) return;
    const plat::ComPtr<plat::IDispatch> dispatch = COleItemOperations(LiveController(), *item).GetObjectDispatch();
    // The result takes a reference of its own, because the local smart pointer gives up its
    // reference when this method returns. Without a dispatch interface the result is left unset.
    if (dispatch) result.SetObject(dispatch.Get(), kelto::macro_ref::kAddRef);
}

void COleFrame::GetAutoUpdateProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CVadFrameInfo* item = Item();
    // True unless the item is a link with updating switched off: a missing item and an embedded
    // object both read as true.
    result.SetBool(item == nullptr || item->GetItemType() != CVlClientItem::kLinkType || item->GetLinkUpdate());
}
void COleFrame::PutAutoUpdateProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (CVadFrameInfo* item = Item()) {
        static_cast<void>(COleItemOperations(LiveController(), *item).SetAutoUpdate(args.GetPutValue()->ToBool()));
    }
}
void COleFrame::GetLinkLockProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CVadFrameInfo* item = Item();
    result.SetBool(item != nullptr && item->IsLinkLocked());
}
void COleFrame::PutLinkLockProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (CVadFrameInfo* item = Item()) {
        static_cast<void>(COleItemOperations(LiveController(), *item).SetLinkLock(args.GetPutValue()->ToBool()));
    }
}

void COleFrame::GetLinkFileNameProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    std::u16string name;
    if (CVadFrameInfo* item = Item()) static_cast<void>(COleItemOperations(LiveController(), *item).GetLinkFileName(name));
    SetText(result, name);
}

void COleFrame::PutLinkFileNameProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CFrameController* controller = LiveController();
    CVadFrameInfo* item = Item();
    if (item == nullptr) return;
    // SetLinkSource answers 0 on failure, and the reason is then read from the item's status and
    // raised as a macro error.
    if (COleItemOperations(controller, *item).SetLinkSource(StringOf(args.GetPutValue())) == 0) {
        controller->GetControl().ThrowIllegalCall(static_cast<int32_t>(OleItemErrorCode(item->GetStatus())));
    }
}

// The sources here are files named by no item part.
void COleFrame::GetLinkItemNameProp(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetText(result, {}); }

void COleFrame::GetSourceUrlProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CFrameController* controller = LiveController();
    const CSourceRecord* source = controller != nullptr ? controller->GetFrameTable().GetSourceRecord(GetSlot()) : nullptr;
    // The address is copied out of the record; no record and a record without an address both read
    // as empty text.
    SetText(result, source != nullptr && source->SourceUrl.IsSet() ? std::u16string(*source->SourceUrl.Get()) : std::u16string());
}

void COleFrame::GetFileNameStatusProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CFrameController* controller = LiveController();
    const CSourceRecord* source = controller != nullptr ? controller->GetFrameTable().GetSourceRecord(GetSlot()) : nullptr;
    result.SetLong(source != nullptr ? source->FileNameStatus : 0);
}

// Common path for edits of the source record: open an undo step, record the old source, apply the
// change, then bring the frame's link record flags in line with it. The callback runs before this
// returns, so it may capture the caller's locals by reference. Without a frame or source record
// the callback is not run. Values are not compared, so putting the same value again still opens a
// step.
void COleFrame::ChangeSource(const std::function<void(CSourceRecord&)>& change) {
    CFrameController* controller = LiveController();
    CDocFrame* frame = controller != nullptr ? controller->GetFrameTable().GetFrame(GetSlot()) : nullptr;
    CSourceRecord* source = frame != nullptr ? frame->GetSourceRecord() : nullptr;
    if (source == nullptr) return;
    if (CUndoJournal* journal = controller->GetControl().GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    static_cast<void>(frame->RecordUndo(undo_code::kFrameSourceChanged));  // a failed record clears the journal
    change(*source);
    frame->UpdateLinkRecordFlags();
}

void COleFrame::PutSourceUrlProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const std::u16string url = StringOf(args.GetPutValue());
    ChangeSource([&url](CSourceRecord& source) {
        // Empty text clears the address rather than storing an empty one, so IsSet can tell the
        // two states apart.
        if (url.empty()) {
            source.SourceUrl.Clear();
        } else if (source.SourceUrl.Set(std::u16string_view(url)) == 0) {
            throw plat::CMemoryException();
        }
    });
}

void COleFrame::PutFileNameStatusProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t status = args.GetPutValue()->ToLong();
    ChangeSource([status](CSourceRecord& source) { source.FileNameStatus = status; });
}

void COleFrame::GetClickableMapProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The copy handed out by the previous read is given up first, even when there is no map now. A
    // macro must therefore finish with one handle before it reads the property again.
    mapCopy_.Release();
    result.SetLong(0);
    CEmbedDocFrame* frame = Frame();
    const CClickableMapRecord* map = frame != nullptr ? frame->GetClickableMapRecord() : nullptr;
    if (map == nullptr || !map->IsPresent()) return;
    const std::span<const uint8_t> block = map->GetBlock();
    const plat::GlobalHandle copy = plat::GlobalAlloc(block.size());
    if (copy == 0) return;
    // The macro gets a copy in global memory, so writing into it does not alter the frame's map; a
    // change has to come back through the setter.
    std::copy(block.begin(), block.end(), static_cast<uint8_t*>(plat::GlobalLock(copy)));
    static_cast<void>(plat::GlobalUnlock(copy));
    // mapCopy_ keeps hold of the block and supplies the number for the macro. The result was set
    // to 0 at the start, so each early return reads as "no map".
    result.SetLong(mapCopy_.Hand(copy));
}

void COleFrame::PutClickableMapProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CFrameController* controller = LiveController();
    CEmbedDocFrame* frame = Frame();
    if (frame == nullptr) return;
    const int32_t handle = args.GetPutValue()->ToLong();
    std::vector<uint8_t> bytes;
    // A handle of 0 skips the reading and the check, and passes an empty block to SetMap below.
    if (handle != 0) {
        const auto block = static_cast<plat::GlobalHandle>(static_cast<uint32_t>(handle));
        const size_t size = plat::GlobalSize(block);
        const auto* data = static_cast<const uint8_t*>(plat::GlobalLock(block));
        if (data == nullptr) return;
        // The block begins with its own length, a little-endian 32-bit number that counts those
        // four bytes too. A block shorter than four bytes is given length 0 so that nothing is
        // read past its end.
        const uint32_t length = size >= 4 ? plat::LoadLittle<uint32_t>(data) : 0;
        // GlobalSize may report more than was asked for, so the stored length decides. In a
        // 64-byte block that begins 28 00 00 00 the length is 40: 40 bytes are taken and the last
        // 24 ignored. A length of 2 or of 100 leaves the vector empty, and the call ends below.
        if (length >= 4 && length <= size) bytes.assign(data, data + length);
        static_cast<void>(plat::GlobalUnlock(block));
        // The map is checked before anything is recorded: a bad one changes nothing.
        CClickableMapRecord check;
        if (bytes.empty() || check.SetMap(bytes) == 0) return;
    }
    if (CUndoJournal* journal = controller->GetControl().GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    static_cast<void>(frame->RecordUndo(undo_code::kFrameClickableMapChanged));  // a failed record clears the journal
    if (frame->SetMap(bytes) == 1) frame->UpdateLinkRecordFlags();  // 0: out of memory, the old map stays
}

void COleFrame::GetVerbsProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The array is made first, so a missing item or a failed listing still gives the macro an
    // array, an empty one.
    result.MakeArray();
    CVadFrameInfo* item = Item();
    std::vector<std::pair<int32_t, std::u16string>> verbs;
    if (item == nullptr || !COleItemOperations(LiveController(), *item).GetVerbs(verbs)) return;
    kelto::MacroArray& names = *result.GetArray();
    for (size_t index = 0; index < verbs.size(); ++index) {
        // Slots count from 0 while CallDoVerb counts verbs from 1: the name in slot 0 is run as
        // verb 1.
        names.Slot(static_cast<int32_t>(index)).SetString(kelto::CMacroString::ConstructFromWide(verbs[index].second.c_str()));
    }
}

void COleFrame::GetVerbCountProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CVadFrameInfo* item = Item();
    if (item == nullptr || item->GetItemType() == CVlClientItem::kStaticType) {
        result.SetShort(0);
        return;
    }
    std::vector<std::pair<int32_t, std::u16string>> verbs;
    const bool listed = COleItemOperations(LiveController(), *item).GetVerbs(verbs);
    // Three answers are kept apart: 0 for no item or a static one, -1 when the verbs could not be
    // listed, otherwise the count, capped at 32767 to fit the short result.
    result.SetShort(listed ? static_cast<int32_t>(std::min<size_t>(verbs.size(), 0x7FFF)) : -1);
}

void COleFrame::GetMainUserTypeNameProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CVadFrameInfo* item = Item();
    std::u16string type;
    if (item != nullptr) {
        static_cast<void>(COleItemOperations(LiveController(), *item).EnsureObject());  // else the fallbacks answer
        static_cast<void>(ole_helpers::GetUserTypeWithFallback(*item, ole_helpers::kUserTypeFull, false, type));  // 0: static
    }
    SetText(result, type);
}

// Turns the macro's argument into a verb number and runs it. A number picks by position, a string
// by name, and an argument of another type, such as an omitted one, shows the object. The result
// is 0 on success, otherwise an error code.
void COleFrame::CallDoVerb(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    CVadFrameInfo* item = Item();
    if (item == nullptr) {
        result.SetLong(static_cast<int32_t>(kNoItem));
        return;
    }
    COleItemOperations operations(LiveController(), *item);
    kelto::CMacroValue argument;
    args.GetItemResolved(&argument, 0, kelto::macro_tag::kResolveAll);
    const uint32_t type = argument.GetType();
    int32_t verb = plat::OLEIVERB_SHOW;
    std::vector<std::pair<int32_t, std::u16string>> verbs;
    if (type == kelto::macro_type::kShort || type == kelto::macro_type::kLong) {
        // A long beyond 16 bits ends in the runtime's overflow error here rather than picking a
        // wrong verb.
        const int32_t v = argument.ToShort();
        if (v >= 1) {
            // The verbs are listed only for a position of 1 or more; 0 and negative numbers map to
            // fixed verbs and need no list.
            if (!operations.GetVerbs(verbs) || static_cast<size_t>(v) > verbs.size()) {
                result.SetLong(static_cast<int32_t>(kNoVerbs));
                return;
            }
            // The position is not the verb's own number. If the list holds numbers 0 and 2,
            // argument 2 takes the second entry and runs verb 2, while argument 1 runs verb 0.
            verb = verbs[static_cast<size_t>(v) - 1].first;
        } else {
            // Zero opens the object in its own window; a negative number runs the primary verb.
            verb = v == 0 ? plat::OLEIVERB_OPEN : plat::OLEIVERB_PRIMARY;
        }
    } else if (type == kelto::macro_type::kString) {
        const std::u16string name = StringOf(&argument);
        // A static item is let through without a list; the loop then finds nothing and the primary
        // verb is tried.
        if (!operations.GetVerbs(verbs) && item->GetItemType() != CVlClientItem::kStaticType) {
            result.SetLong(static_cast<int32_t>(kNoVerbs));
            return;
        }
        // This stands when no name matches, so an unknown name runs the primary verb instead of
        // failing. Names must match exactly, case included, and the first match wins.
        verb = plat::OLEIVERB_PRIMARY;
        for (const auto& [number, verbName] : verbs) {
            if (verbName == name) {
                verb = number;
                break;
            }
        }
    }
    const int32_t done = operations.DoVerb(verb);
    result.SetLong(done != 0 ? 0 : static_cast<int32_t>(OleItemErrorCode(item->GetStatus())));
}

// Fills two arrays that run in parallel: slot n of the first argument holds a type's display name
// and slot n of the second its ProgID. The flag goes to FillConvertList and is the one difference
// between the two lists offered to macros.
void COleFrame::FillConversionLists(kelto::CMacroArgs& args, kelto::CMacroValue& result, bool readable) {
    CVadFrameInfo* item = Item();
    if (item == nullptr) {
        result.SetLong(static_cast<int32_t>(kListFailed));
        return;
    }
    static_cast<void>(COleItemOperations(LiveController(), *item).EnsureObject());  // else the item's storage answers
    const std::vector<ole_helpers::ConvertEntry> entries = ole_helpers::FillConvertList(*item, readable);
    // An empty list counts as failure, and the caller's two arguments then keep their old values.
    if (entries.empty()) {
        result.SetLong(static_cast<int32_t>(kListFailed));
        return;
    }
    kelto::CMacroValue names;
    kelto::CMacroValue progIds;
    names.MakeArray();
    progIds.MakeArray();
    for (size_t index = 0; index < entries.size(); ++index) {
        const auto slot = static_cast<int32_t>(index);
        names.GetArray()->Slot(slot).SetString(kelto::CMacroString::ConstructFromWide(entries[index].userType.c_str()));
        progIds.GetArray()->Slot(slot).SetString(kelto::CMacroString::ConstructFromWide(entries[index].progId.c_str()));
    }
    // Both arrays are complete before either is written back, so the caller does not receive a
    // half-filled list.
    WriteBackArgument(args, 0, names);
    WriteBackArgument(args, 1, progIds);
    result.SetLong(0);
}

void COleFrame::CallConvertList(kelto::CMacroArgs& args, kelto::CMacroValue& result) { FillConversionLists(args, result, true); }
void COleFrame::CallEditList(kelto::CMacroArgs& args, kelto::CMacroValue& result) { FillConversionLists(args, result, false); }

// Shared body of ActivateAs and Convert, which differ only in the operation passed as a member
// pointer. The operation answers nonzero for success, which is turned round for the macro: 0 means
// done, another value is the error code from the item's status. Without an item the answer is also
// 0.
void COleFrame::RunClassChange(kelto::CMacroArgs& args, kelto::CMacroValue& result,
                               int32_t (COleItemOperations::*change)(const char16_t*)) {
    CVadFrameInfo* item = Item();
    if (item == nullptr) {
        result.SetLong(0);
        return;
    }
    const std::u16string progId = StringOf(args.GetItem(0));
    COleItemOperations operations(LiveController(), *item);
    const bool done = (operations.*change)(progId.c_str()) != 0;
    result.SetLong(done ? 0 : static_cast<int32_t>(OleItemErrorCode(item->GetStatus())));
}

void COleFrame::CallActivateAs(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    RunClassChange(args, result, &COleItemOperations::ActivateAsProgID);
}

void COleFrame::CallConvert(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    RunClassChange(args, result, &COleItemOperations::ConvertToProgID);
}

void COleFrame::CallUpdateFromServer(kelto::CMacroArgs&, kelto::CMacroValue&) {
    CFrameController* controller = LiveController();
    CVadFrameInfo* item = Item();
    if (item == nullptr) return;
    COleItemOperations(controller, *item).UpdateNow();
    int32_t width = 0;
    int32_t height = 0;
    controller->GetFrameTable().GetFrameSize(GetSlot(), width, height);
    // After the update the item is recomposed to the frame's present size, so the frame keeps its
    // size whatever the object now reports. The redraw follows only if the recomposing succeeded.
    if (item->RecomposeToFrame({0, 0, width, height}) != 0) controller->RedrawFrame(GetSlot());
}

void COleFrame::CallBreakLink(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (CVadFrameInfo* item = Item()) COleItemOperations(LiveController(), *item).BreakLink();
    // The answer is 0 whether or not there was an item or a link to break.
    result.SetLong(0);
}

void COleFrame::CallSetExtent(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CVadFrameInfo* item = Item();
    int32_t width = 0;
    int32_t height = 0;
    // Both lengths are converted before the object is touched: if either does not fit, neither is
    // applied.
    if (item == nullptr || !Hundredths(args.GetItem(0)->ToDouble(), width) || !Hundredths(args.GetItem(1)->ToDouble(), height)) {
        return;
    }
    COleItemOperations operations(LiveController(), *item);
    // The extent can only be set on a loaded object, hence EnsureObject first. The update below is
    // asked for even if the loading or the setting failed.
    if (operations.EnsureObject()) static_cast<void>(item->SetObjectExtent({0, 0, width, height}));
    operations.UpdateNow();
}

void COleFrame::CallDeactivateObject(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CFrameController* controller = LiveController();
    CVadFrameInfo* item = Item();
    // Only an object whose user interface is active is handled; in other states the call does
    // nothing, and the function mode stays as it is.
    if (item == nullptr || item->GetItemState() != CVadFrameInfo::kUiActive) return;
    kelto::CMacroValue mode;
    args.GetItemResolved(&mode, 0, kelto::macro_tag::kResolveAll);
    // An omitted mode counts as 0; the empty type is tested first so that no conversion is needed
    // for it. With 0 the control is put into function mode 1 after the deactivation; with a mode
    // such as 1 the object is deactivated and the function mode left alone.
    const bool forGood = mode.GetType() == kelto::macro_type::kEmpty || mode.ToLong() == 0;
    // The member sets the function mode itself: the item's UI deactivation leaves it.
    item->SetDeactivateRequest(true);
    static_cast<void>(item->InPlaceDeactivateObject());
    if (forGood) static_cast<void>(controller->GetControl().SetFunctionMode(1));
}

}  // namespace vlk
