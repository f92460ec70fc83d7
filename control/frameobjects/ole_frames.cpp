// The members of IOleObjects of its own (see frame_collections.h): the last and the active
// object, an object added by its ProgID, and the embedding tests.

#include <cstdint>
#include <string>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_collections.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/ole_class_tests.h"
#include "control/frameobjects/ole_item_arguments.h"
#include "control/frameobjects/ole_item_operations.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_descriptor.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// Stands in for the class-not-registered code when an object just added cannot be activated (see
// AddItemFrame).
constexpr uint32_t kNotCreated = 0x01011464;
constexpr uint32_t kCaught = 0x0101000A;
constexpr int32_t kObjectEditMode = 11;

// Returns null for a null controller too, so callers need one test for both cases.
CVireClientDoc* ItemsOf(const CFrameController* controller) {
    return controller != nullptr ? controller->GetFrameTable().GetClientDocument() : nullptr;
}

}  // namespace

// A negative index means that there is no last object. In that case, and when no automation object
// can be made for the frame, the result is left as the caller passed it.
void COleFrames::GetLastItemProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CFrameController* controller = GetController();
    if (controller == nullptr || controller->GetLastOleFrame() < 0) return;
    const plat::ComPtr<kelto::CDispatchPart> item = MakeItem(controller->GetLastOleFrame());
    if (item.Get() != nullptr) result.SetObject(item.Get(), kelto::macro_ref::kAddRef);
}

// Takes the first item in document order that is active in place and not detached. The
// dynamic_cast also turns null entries and items of other types into null, so one test skips them
// all. The search ends at that item even when MakeItem gives nothing for it.
void COleFrames::GetActiveItemProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CVireClientDoc* document = ItemsOf(GetController());
    if (document == nullptr) return;
    for (int32_t position = 0; position < document->GetItemCount(); ++position) {
        const auto* item = dynamic_cast<const CVadFrameInfo*>(document->GetItem(position));
        if (item == nullptr || !item->IsInPlaceActive() || item->IsDetached()) continue;
        const plat::ComPtr<kelto::CDispatchPart> object = MakeItem(item->GetFrameIndex());
        if (object.Get() != nullptr) result.SetObject(object.Get(), kelto::macro_ref::kAddRef);
        return;
    }
}

// The arguments are 0 the frame name, 1 the ProgID, 2 the display-as-icon flag, 3 to 5 the icon's
// file, index and label, and 6 whether to activate the new object. The lambda may capture locals
// by reference because AddItemFrame runs it before returning.
void COleFrames::CallAdd(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    CFrameController* controller = GetController();
    if (controller == nullptr) return;
    const std::u16string progId = ole_arguments::StringArgument(args, 1);
    const bool displayAsIcon = ole_arguments::BoolArgument(args, 2);
    const CIconLabel icon = ole_arguments::IconArguments(args, 3);
    static_cast<void>(controller->EnsureImageView());  // 0: no pane to switch
    AddItemFrame(
        ole_arguments::StringArgument(args, 0),
        [&progId, displayAsIcon, &icon](CFrameController& made) { return made.CreateItemFromProgID(progId, displayAsIcon, icon); },
        ole_arguments::BoolArgument(args, 6), result);
}

// The arguments are 0 the frame name, 1 the path, 2 the link flag, 3 the display-as-icon flag and
// 4 to 6 the icon. An object made from a file is not activated here, hence the fixed false.
void COleFrames::CallAddFromFile(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // AddItemFrame uses the controller without testing it, so each of its callers has to make this
    // check first.
    if (GetController() == nullptr) return;
    const std::u16string path = ole_arguments::StringArgument(args, 1);
    const bool link = ole_arguments::BoolArgument(args, 2);
    const bool displayAsIcon = ole_arguments::BoolArgument(args, 3);
    const CIconLabel icon = ole_arguments::IconArguments(args, 4);
    AddItemFrame(
        ole_arguments::StringArgument(args, 0),
        [&path, link, displayAsIcon, &icon](CFrameController& made) {
            return made.CreateItemFromFile(path, link, displayAsIcon, icon);
        },
        false, result);
}

// The shared path of both add members: check the caret and the name, let the callback make the
// item, make the frame for it, wrap it in an automation object, activate it if asked and only then
// set the result. Each step that fails takes back what the earlier ones made, so a script gets
// either a complete object or none.
void COleFrames::AddItemFrame(const std::u16string& name,
                              const std::function<CVadFrameInfo*(CFrameController&)>& create, bool activate,
                              kelto::CMacroValue& result) {
    CFrameController* controller = GetController();
    // Both this test and the name test come before anything is created, so they can return with
    // nothing to clean up.
    if (controller->CanMakeFrameAtCaret() == 0) return;
    // A name cut short by a zero unit would be another name than the one given.
    if (name.size() > static_cast<size_t>(kFrameNameUnits) || name.find(u'\0') != std::u16string::npos) return;
    CVireonControl& control = controller->GetControl();
    CFrameDescriptor spec;
    // The copy writes just the name's own units and no closing zero; the rest of spec.Name stays
    // as the descriptor's construction left it.
    name.copy(spec.Name, name.size());
    // These two are declared outside the try block so that the handler can tell how far the work
    // got: no item means nothing to remove, an item with frame -1 is deleted from the document,
    // and an item with a frame index goes together with its frame.
    CVadFrameInfo* item = nullptr;
    int32_t frame = -1;
    try {
        item = create(*controller);
        if (item == nullptr) return;
        // The frame and its anchor are one step: a failure later takes them back whole.
        CUndoJournal* journal = control.GetUndoJournal();
        if (journal != nullptr) static_cast<void>(journal->StoreUndoStep());
        // No frame exists at this point, so the item alone is removed from the client document.
        if (controller->CreateFrameForItem(spec, *item) == 0) {
            if (CVireClientDoc* document = ItemsOf(controller)) document->DeleteItem(item);
            return;
        }
        // From here on cleanup has to go through DeleteFrameOfItem, since deleting just the item
        // would leave its frame behind.
        frame = spec.FrameIndex;
        const plat::ComPtr<kelto::CDispatchPart> made = MakeItem(frame);
        if (made.Get() == nullptr) {
            controller->DeleteFrameOfItem(*item, frame);
            return;
        }
        if (activate && COleItemOperations(controller, *item).DoVerb(plat::OLEIVERB_SHOW) == 0) {
            // The status is read before the item is deleted below. For example, status -137 maps
            // to 0x01011457, which is replaced by kNotCreated (0x01011464); status -135 is
            // reported unchanged as 0x01011454.
            const uint32_t code = OleItemErrorCode(item->GetStatus());
            control.SetLastError(static_cast<int32_t>(code == OleItemErrorCode(ole_item_status::kClassNotRegistered)
                                                          ? kNotCreated
                                                          : code));
            controller->DeleteFrameOfItem(*item, frame);
            return;
        }
        // An object the activation left active in place takes the control's object-edit mode.
        if (activate && item->IsInPlaceActive() && control.GetFunctionMode() != kObjectEditMode) {
            static_cast<void>(control.SetFunctionMode(kObjectEditMode));
        }
        // Set last, after the activation, so that the result does not refer to a frame that was
        // taken back.
        result.SetObject(made.Get(), kelto::macro_ref::kAddRef);
    } catch (const plat::CException&) {
        control.SetLastError(static_cast<int32_t>(kCaught));
        if (item != nullptr && frame >= 0) {
            controller->DeleteFrameOfItem(*item, frame);
        } else if (item != nullptr) {
            if (CVireClientDoc* document = ItemsOf(controller)) document->DeleteItem(item);
        }
    }
}

void COleFrames::CallIsOLEObject(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetBool(ole_class_tests::IsObjectFormat(args.GetItem(0)->ToLong()));
}

void COleFrames::CallIsOwnFile(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetBool(ole_class_tests::IsOwnFile(ole_arguments::StringArgument(args, 0)));
}

void COleFrames::CallIsExistIcon(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetBool(ole_class_tests::HasIcon(ole_arguments::StringArgument(args, 0)));
}

void COleFrames::CallIsOwnProgID(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetBool(ole_class_tests::IsOwnProgID(ole_arguments::StringArgument(args, 0)));
}

// The class is looked up from the file first; clsid is passed to CanLinkClass only when that
// lookup succeeded.
void COleFrames::CallCanFileLink(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    plat::CLSID clsid{};
    result.SetBool(ole_class_tests::GetFileClass(ole_arguments::StringArgument(args, 0), clsid) && ole_class_tests::CanLinkClass(clsid));
}

// Broader than GetActiveItemProp: an object open in its server counts as well as one active in
// place, and detached items are not skipped. The loop stops at the first match, and without a
// document the answer is false.
void COleFrames::CallIsServerActive(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    bool active = false;
    if (const CVireClientDoc* document = ItemsOf(GetController())) {
        for (int32_t position = 0; position < document->GetItemCount() && !active; ++position) {
            const CVireClientItem* item = document->GetItem(position);
            const int32_t state = item != nullptr ? item->GetItemState() : 0;
            active = state == CVlClientItem::kOpenState || state == CVlClientItem::kActiveState ||
                     state == CVlClientItem::kActiveUIState;
        }
    }
    result.SetBool(active);
}

}  // namespace vlk
