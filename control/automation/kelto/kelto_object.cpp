/*
 * Carries out the calls a script makes on the control's automation object. Handlers take their
 * input from CMacroArgs and write the answer into a CMacroValue; where the pane, edit root or
 * input-method helper they need is missing, they leave the answer as it came in. Many pass
 * straight to the control, while others look up the pane manager, document model or helper afresh
 * on each call. The object itself keeps a redraw switch, installed in the control for the object's
 * lifetime, and two child objects made on first read. Handlers do not test whether the control
 * still lives; the dispatch base does that before they run.
 */
#include "control/automation/kelto/kelto_object.h"

#include <new>
#include <optional>
#include <string>
#include <vector>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_buffer.h"
#include "common/runtime/macro_error.h"
#include "control/automation/kelto/memo_object.h"
#include "control/automation/kelto/system_file.h"
#include "control/core/shell/control_class_identity.h"
#include "control/core/shell/host_session.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/ime/ime_helper.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "platform/base/exceptions.h"
#include "platform/print/printer_info.h"
#include "platform/util/utf16_string.h"
#include "platform/win/message_box.h"

namespace vlk {

namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;

// Status flag of KeyAssign 2.
constexpr int32_t kSecondKeyAssignFlag = 51;

// The view settings of the active pane; null without one.
const CViewSettings* ActiveViewSettings(const CVireonControl& control) {
    // Each step of the chain may be missing, so a null at the manager, the tile or the packet
    // falls through to a null result. Callers need only the one test on the returned pointer.
    const CPaneManager* manager = GetPaneManager(&control);
    const CTileChild* tile = manager != nullptr ? manager->GetActiveTile() : nullptr;
    const CVireViewPacket* packet = tile != nullptr ? tile->GetViewPacket() : nullptr;
    return packet != nullptr ? packet->GetViewSettings() : nullptr;
}

// A null object leaves the result as it was, which is how object properties answer empty.
void SetObjectResult(kelto::CDispatchPart* object, CMacroValue& result) {
    if (object != nullptr) object->MakeSelfValue(result);
}

}  // namespace

// The control receives the address of a member of this object, so the switch must be taken out
// again before the object's memory goes; the destructor does that.
CKeltoObject::CKeltoObject(CVireonControl& control) : control_(control), live_(control), redraw_(control) {
    control_.SetRedrawSite(&redraw_);
}

CKeltoObject::~CKeltoObject() {
    // A host may still hold the memo object after this one is gone. The memo keeps only a plain
    // pointer to its parent, so it has to be cleared here or the memo's Parent would hand out a
    // dead object.
    if (memo_ != nullptr) memo_->DetachParent();
    // The liveness test must come first, because control_ is a plain reference that may outlast
    // its control. The address comparison leaves alone a redraw site that someone else has
    // installed since.
    if (IsControlLive() && control_.GetRedrawSite() == &redraw_) control_.SetRedrawSite(nullptr);
}

plat::ComPtr<kelto::CDispatchPart> MakeKeltoAutomation(CVireonControl& control) {
    // Plain new, unlike the child objects below: there is no result to leave empty here, so a
    // shortage has to travel to the caller as an exception.
    return kelto::AdoptDispatch(new CKeltoObject(control));
}

// ---- Objects and plain properties ----

void CKeltoObject::GetPanes(CMacroArgs&, CMacroValue& result) { SetObjectResult(control_.GetPanesObject(), result); }

void CKeltoObject::GetDocument(CMacroArgs&, CMacroValue& result) { SetObjectResult(control_.GetDocumentObject(), result); }

void CKeltoObject::GetSystemFile(CMacroArgs&, CMacroValue& result) {
    // Later reads hand out the same object. If making it fails, systemFile_ stays empty and the
    // result is left as it was, so the next read tries again.
    if (systemFile_.Get() == nullptr) {
        auto* made = new (std::nothrow) CSystemFile(control_);
        if (made == nullptr) return;
        systemFile_ = kelto::AdoptDispatch(made);
    }
    SetObjectResult(systemFile_.Get(), result);
}

void CKeltoObject::GetMemo(CMacroArgs&, CMacroValue& result) {
    if (memo_ == nullptr) {
        // The memo gets this object's dispatch part as its parent, without a reference being taken
        // by its constructor. That avoids two objects holding each other alive, and is why the
        // destructor has to detach it.
        auto* made = new (std::nothrow) CMemoObject(control_, &DispatchPart());
        if (made == nullptr) return;
        // memoRef_ owns the object and memo_ is the typed pointer needed for DetachParent. They
        // are set together, so a non-null memo_ means the reference is held as well.
        memoRef_ = kelto::AdoptDispatch(made);
        memo_ = made;
    }
    SetObjectResult(memoRef_.Get(), result);
}

void CKeltoObject::GetWindowHandle(CMacroArgs&, CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(control_.GetWindow()));
}

void CKeltoObject::GetFunctionMode(CMacroArgs&, CMacroValue& result) {
    result.SetShort(static_cast<int16_t>(control_.GetFunctionMode()));
}

void CKeltoObject::GetQuitType(CMacroArgs&, CMacroValue& result) { result.SetLong(control_.GetQuitType()); }

void CKeltoObject::PutQuitType(CMacroArgs& args, CMacroValue&) { control_.SetQuitType(args.GetPutValue()->ToLong()); }

void CKeltoObject::GetBorderStyle(CMacroArgs&, CMacroValue& result) {
    result.SetShort(static_cast<int16_t>(control_.GetBorderStyle()));
}

void CKeltoObject::PutBorderStyle(CMacroArgs& args, CMacroValue&) {
    control_.SetBorderStyle(args.GetPutValue()->ToShort());
}

void CKeltoObject::GetLastError(CMacroArgs&, CMacroValue& result) { result.SetLong(control_.TakeLastError()); }

// ---- Drawing ----

void CKeltoObject::GetAutoRedraw(CMacroArgs&, CMacroValue& result) {
    // A negative state is no yes-or-no answer, so the result is left as it was; zero and above are
    // passed on as the truth value.
    const int32_t state = redraw_.GetDrawingState();
    if (state >= 0) result.SetBool(state);
}

void CKeltoObject::PutAutoRedraw(CMacroArgs& args, CMacroValue&) {
    // The switch comes first; a second argument sets the redraw lock to its negation.
    const bool on = args.GetItem(0)->ToBool();
    // The lock is set before the switch so that this same call already obeys it. With (true,
    // false) the lock becomes true and redraw goes off despite the first argument; with (true,
    // true) the lock opens and redraw goes on. With one argument an earlier lock stays in force,
    // so a lone true cannot turn redraw on while locked.
    if (args.GetCount() >= 2) redraw_.SetLocked(!args.GetItem(1)->ToBool());
    redraw_.SetRedraw(on && !redraw_.IsLocked());
}

void CKeltoObject::GetDisplayFullScreen(CMacroArgs&, CMacroValue& result) {
    // Only the active pane is asked, although the put below writes to all panes. A pane that kept
    // its old value there can therefore make this answer differ from the last value set.
    if (const CViewSettings* settings = ActiveViewSettings(control_)) result.SetBool(settings->fullScreen != 0);
}

void CKeltoObject::PutDisplayFullScreen(CMacroArgs& args, CMacroValue&) {
    CPaneManager* manager = GetPaneManager(&control_);
    if (manager == nullptr) return;
    const int32_t on = args.GetPutValue()->ToBool() ? 1 : 0;
    // The manager's defaults are changed apart from the tiles, and even when there are no tiles at
    // all.
    if (CViewSettings* defaults = manager->GetDefaultViewSettings()) defaults->fullScreen = on;
    // The loop walks its own copy of the list, so applying settings cannot upset the iteration by
    // changing the manager's list.
    const std::vector<CTileChild*> tiles = manager->GetTiles();
    for (CTileChild* tile : tiles) {
        const CVireViewPacket* packet = tile->GetViewPacket();
        // Tiles without settings have nothing to copy, and tiles already at the wanted value are
        // skipped to spare them a needless apply.
        if (packet == nullptr || packet->GetViewSettings() == nullptr || packet->GetViewSettings()->fullScreen == on) {
            continue;
        }
        try {
            // The packet gives out its settings as const, so the change is made on a copy and
            // handed to the manager. The copy keeps the tile's other settings as they are.
            CViewSettings settings(*packet->GetViewSettings());
            settings.fullScreen = on;
            (void)manager->ApplySettingsToTile(tile, &settings);
        } catch (const plat::CException&) {
            // This tile keeps its value; the next one follows.
        }
    }
}

void CKeltoObject::Redraw(CMacroArgs&, CMacroValue&) {
    // Without an edit root there is nothing to redraw and the call ends quietly.
    if (CEditPublic* root = FindEditRoot(control_)) root->RedrawView(0);
}

// ---- Keys, modes and help ----

void CKeltoObject::GetKeyAssign(CMacroArgs&, CMacroValue& result) {
    result.SetShort(static_cast<int16_t>(control_.GetKeyAssign()));
}

void CKeltoObject::PutKeyAssign(CMacroArgs& args, CMacroValue&) {
    // The value is read as a short before it is compared and stored, so the mode and the status
    // flag are decided from the same number.
    const int32_t value = args.GetPutValue()->ToShort();
    control_.SetKeyAssign(value);
    // The flag follows the mode in both directions: 2 sets it, and another value such as 1 clears
    // it, so no stale flag survives a change of mode.
    if (value == 2) {
        control_.SetStatusFlag(kSecondKeyAssignFlag);
    } else {
        control_.ClearStatusFlag(kSecondKeyAssignFlag);
    }
    // Selected last, once the control holds the new assignment and flag. The caret's current
    // function mode is passed along so that the change of keys does not alter that mode.
    if (CEditPublic* root = FindEditRoot(control_)) (void)root->SelectKeyTable(root->GetCaret().GetFunctionMode());
}

// Raises the mark on the control; no handler of this object lowers it again.
void CKeltoObject::DisposeKeyEvent(CMacroArgs&, CMacroValue&) { control_.SetKeyDisposed(true); }

void CKeltoObject::GetNeutralMode(CMacroArgs&, CMacroValue& result) {
    result.SetShort(static_cast<int16_t>(control_.GetNeutralMode()));
}

void CKeltoObject::PutNeutralMode(CMacroArgs& args, CMacroValue&) {
    // The decision below uses the value the control returns, not the argument. The caret is shown
    // again only when that value is 0 and an edit root exists.
    const int32_t value = control_.PutNeutralMode(args.GetPutValue()->ToShort());
    if (CEditPublic* root = FindEditRoot(control_); root != nullptr && value == 0) root->GetCaret().ShowCaret();
}

void CKeltoObject::GetMacroRecording(CMacroArgs&, CMacroValue& result) {
    result.SetBool(control_.IsMacroRecording() ? 1 : 0);
}

void CKeltoObject::PutMacroRecording(CMacroArgs& args, CMacroValue&) {
    control_.SetMacroRecording(args.GetPutValue()->ToBool());
}

void CKeltoObject::GetHelpContextId(CMacroArgs&, CMacroValue&) {}

void CKeltoObject::PutHelpContextId(CMacroArgs& args, CMacroValue&) {
    // Pairs are gathered in a local list and handed over in one step at the end, so a failure
    // halfway through the array cannot leave the control with a mixture of old and new pairs.
    std::vector<CVireonControl::HelpContext> pairs;
    try {
        CMacroValue value;
        // The assigned value is the last argument, hence count minus one. It is resolved first so
        // that the type test sees the array itself.
        args.GetItemResolved(&value, args.GetCount() - 1u, kelto::macro_tag::kResolveAll);
        if (value.GetType() != kelto::macro_type::kArray || value.GetArray() == nullptr) return;
        value.GetArray()->ForEach([&](const kelto::MacroArray::Key& key, const CMacroValue& entry) {
            // Returning here skips one entry, not the whole array. Given 1 => 100, "a" => 5 and 2
            // => empty, only the pair (1, 100) is kept: "a" is no integer key and the entry at 2
            // has no value.
            const int32_t* helpKey = std::get_if<int32_t>(&key);
            if (helpKey == nullptr || entry.GetType() == kelto::macro_type::kEmpty) return;
            pairs.push_back({*helpKey, entry.ToLong()});
        });
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();  // an entry that is no number: the old pairs stay
        return;
    } catch (const plat::CException&) {
        return;  // the old pairs stay
    } catch (const std::bad_alloc&) {
        return;
    }
    // An array that yields no usable pair changes nothing, so assigning an empty array does not
    // clear the existing pairs.
    if (!pairs.empty()) control_.SetHelpContexts(std::move(pairs));
}

// ---- Questions to the host and the session ----

void CKeltoObject::SetInquireInstructionResult(CMacroArgs& args, CMacroValue&) {
    control_.SetInquireInstructionResult(args.GetItem(0)->ToLong());
}

// The record comes as its twelve bytes (a script cannot hand over a pointer); anything else, or
// fewer bytes, opens nothing and answers 0.
void CKeltoObject::EstablishSession(CMacroArgs& args, CMacroValue& result) {
    CMacroValue value;
    args.GetItemResolved(&value, 0, kelto::macro_tag::kResolveAll);
    std::optional<HostSessionRecord> record;
    if (value.GetType() == kelto::macro_type::kBytes) {
        const auto* bytes = value.ReadPayload<const kelto::runtime::MacroByteBuffer*>(kelto::macro_payload::kData);
        if (bytes != nullptr) record = HostSessionRecord::FromBytes({bytes->Data(), bytes->size});
    }
    // The record is a local of this call, so the address passed is good only until
    // EstablishSession returns.
    result.SetLong(record ? control_.EstablishSession(&*record) : 0);
}

void CKeltoObject::InformFontChanged(CMacroArgs&, CMacroValue&) { control_.InformFontChanged(); }

// Hands the print settings of the document's page layout to the print-settings library, which
// keeps them for later prints; without a document or its layout nothing is stocked.
void CKeltoObject::StockPrinterInformation(CMacroArgs&, CMacroValue&) {
    CDocumentModel* model = GetDocumentModel(control_);
    CLayoutStyleSheet* sheet = model != nullptr ? model->GetStyleSheet() : nullptr;
    CDocPageLayout layout{};
    // The layout starts out zeroed and counts as filled only when GetDocPageLayout answers 1, so
    // blank settings are not passed on.
    if (sheet == nullptr || sheet->GetDocPageLayout(layout) != 1) return;
    (void)plat::StockPrinterInformation(layout.PrintSetup, plat::kStockPrinterInformationMode);
}

// ---- The input method ----

void CKeltoObject::GetImeKanjiMode(CMacroArgs&, CMacroValue& result) {
    // This handler and the other input-method ones below share one pattern: the helper is looked
    // up on each call, and without it the call does nothing and a result stays as it was.
    if (CImeHelper* ime = GetImeHelper(&control_)) result.SetLong(ime->XvlGetIMEKanjiMode());
}

void CKeltoObject::GetImeWordMode(CMacroArgs&, CMacroValue& result) {
    if (CImeHelper* ime = GetImeHelper(&control_)) result.SetLong(ime->XvlGetIMEWordMode());
}

void CKeltoObject::GetImeDicMode(CMacroArgs&, CMacroValue& result) {
    if (CImeHelper* ime = GetImeHelper(&control_)) result.SetLong(ime->XvlGetIMEDicMode());
}

void CKeltoObject::RomanKanjiOn(CMacroArgs&, CMacroValue&) {
    if (CImeHelper* ime = GetImeHelper(&control_)) ime->XvlRomanKanjiOn();
}

void CKeltoObject::KanaKanjiOn(CMacroArgs&, CMacroValue&) {
    if (CImeHelper* ime = GetImeHelper(&control_)) ime->XvlKanaKanjiOn();
}

void CKeltoObject::EigoSujiOn(CMacroArgs&, CMacroValue&) {
    if (CImeHelper* ime = GetImeHelper(&control_)) ime->XvlEigoSujiOn();
}

void CKeltoObject::ClickPalette(CMacroArgs&, CMacroValue&) {
    if (CImeHelper* ime = GetImeHelper(&control_)) ime->XvlClickPallete();
}

void CKeltoObject::Aiueo(CMacroArgs&, CMacroValue&) {
    if (CImeHelper* ime = GetImeHelper(&control_)) ime->XvlAIUEO();
}

void CKeltoObject::Kigou(CMacroArgs&, CMacroValue&) {
    if (CImeHelper* ime = GetImeHelper(&control_)) ime->XvlKigou();
}

void CKeltoObject::ImeFunctionKey(CMacroArgs&, CMacroValue&) {
    if (CImeHelper* ime = GetImeHelper(&control_)) ime->XvlIMEFunctionKey();
}

void CKeltoObject::ImeGetProperty(CMacroArgs& args, CMacroValue& result) {
    // The argument is converted only when there is a helper, so without one even an unsuitable
    // argument raises no conversion error.
    if (CImeHelper* ime = GetImeHelper(&control_)) result.SetLong(ime->XvlIMEGetPrty(args.GetItem(0)->ToLong()));
}

void CKeltoObject::ImeMenu(CMacroArgs&, CMacroValue&) {
    if (CImeHelper* ime = GetImeHelper(&control_)) ime->XvlIMEMenu();
}

void CKeltoObject::SetSchoolDictionary(CMacroArgs& args, CMacroValue&) {
    CImeHelper* ime = GetImeHelper(&control_);
    if (ime == nullptr) return;
    kelto::CMacroString name;
    // The text is converted into a local macro string and then copied into a string of its own for
    // the helper.
    args.GetItem(0)->ToString(name);
    (void)ime->XvlSetSclDicname(std::u16string(name.View()));
}

void CKeltoObject::IsSchoolDictionary(CMacroArgs&, CMacroValue& result) {
    if (CImeHelper* ime = GetImeHelper(&control_)) result.SetBool(ime->XvlIsSclDicname() ? 1 : 0);
}

void CKeltoObject::SetIme(CMacroArgs& args, CMacroValue&) {
    if (CImeHelper* ime = GetImeHelper(&control_)) ime->XvlSetIME(args.GetItem(0)->ToLong());
}

void CKeltoObject::AboutBox(CMacroArgs&, CMacroValue&) {
    // The version is put together as narrow text, major and minor joined by a dot (2 and 5 would
    // give "2.5"), and then converted, since the message box takes UTF-16.
    const std::string version =
        std::to_string(kControlTypeLibraryMajor) + "." + std::to_string(kControlTypeLibraryMinor);
    const std::u16string text = std::u16string(kControlProgId) + u" version " + plat::Utf8ToUtf16(version);
    (void)plat::win::MessageBox(control_.GetWindow(), text, u"About", plat::win::MB_OK);
}

}  // namespace vlk
