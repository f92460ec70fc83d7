/*
 * Answers a window's basic members from two sources: fields held in the window itself, and
 * properties of its control reached by name. Reads from the control share ReadControl, while
 * writes and calls to it return early or do nothing without one, and their status is dropped.
 * Close works the other way round, finding the collection that holds the window and asking it to
 * let go.
 */
#include "host/objects/window_object.h"

#include "common/dispatch/global_objects.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"
#include "library/frame/late_bound_call.h"
#include "host/objects/windows_collection.h"

namespace khost {

void CWindowObject::GetCaption(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, caption_); }

// The collection's Item compares against this text, so a new caption changes the string by which
// scripts find the window.
void CWindowObject::PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue&) { caption_ = ArgumentText(args, 0); }

void CWindowObject::GetIndex(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(index_); }

void CWindowObject::GetWindowHandle(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Handle()); }

// The document was handed over at construction and is not fetched from the control again.
void CWindowObject::GetDocument(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(document_.Get(), kelto::macro_ref::kAddRef);
}

void CWindowObject::GetRunEmbedded(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(runEmbedded_ ? 1 : 0); }

void CWindowObject::GetFormatInitialized(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(formatInitialized_);
}

void CWindowObject::PutFormatInitialized(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    formatInitialized_ = args.GetItem(0)->ToLong();
}

// The value is only stored: Close below does not consult it.
void CWindowObject::GetQuitType(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(quitType_); }

void CWindowObject::PutQuitType(kelto::CMacroArgs& args, kelto::CMacroValue&) { quitType_ = args.GetItem(0)->ToLong(); }

// A missing control and a failed property read both give 0, so a caller cannot tell them apart
// from a real 0.
void CWindowObject::ReadControl(const char16_t* member, kelto::CMacroValue& result) const {
    if (!control_ || !klib::GetPropertyByName(*control_, member, result)) result.SetLong(0);
}

void CWindowObject::GetAutoRedraw(kelto::CMacroArgs&, kelto::CMacroValue& result) { ReadControl(u"AutoRedraw", result); }

void CWindowObject::PutAutoRedraw(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (!control_) return;
    // Any true value is brought to exactly 1 before it is passed on.
    const int32_t on = kelto::Dereferenced(*args.GetPutValue()).ToBool() ? 1 : 0;
    // The count includes the value being put, so more than one argument means that an index comes
    // first. AutoRedraw(2) = True has two, and sends the long 2 followed by the boolean 1;
    // AutoRedraw = True has one and sends just the boolean.
    if (args.GetCount() > 1) {
        const int32_t index = kelto::Dereferenced(*args.GetItem(0)).ToLong();
        static_cast<void>(klib::PutPropertyByName(*control_, u"AutoRedraw", kelto::CMacroArgSpec().SetLong(index),
                                                  kelto::CMacroArgSpec().SetBool(on)));
        return;
    }
    static_cast<void>(klib::PutPropertyByName(*control_, u"AutoRedraw", kelto::CMacroArgSpec().SetBool(on)));
}

void CWindowObject::GetNeutralMode(kelto::CMacroArgs&, kelto::CMacroValue& result) { ReadControl(u"NeutralMode", result); }

void CWindowObject::PutNeutralMode(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (!control_) return;
    // The mode goes on as a 16-bit short, so values from -32768 to 32767 arrive unchanged.
    const auto mode = static_cast<int16_t>(kelto::Dereferenced(*args.GetPutValue()).ToLong());
    static_cast<void>(klib::PutPropertyByName(*control_, u"NeutralMode", kelto::CMacroArgSpec().SetShort(mode)));
}

void CWindowObject::GetFunctionMode(kelto::CMacroArgs&, kelto::CMacroValue& result) { ReadControl(u"FunctionMode", result); }

void CWindowObject::GetLastError(kelto::CMacroArgs&, kelto::CMacroValue& result) { ReadControl(u"LastError", result); }

void CWindowObject::GetModal(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(modal_ ? 1 : 0); }

void CWindowObject::PutModal(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    modal_ = kelto::Dereferenced(*args.GetPutValue()).ToBool();
}

// Like the quit type, this flag is kept for its readers and does not hold back Close.
void CWindowObject::GetCanUnload(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(canUnload_ ? 1 : 0); }

void CWindowObject::PutCanUnload(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    canUnload_ = kelto::Dereferenced(*args.GetPutValue()).ToBool();
}

void CWindowObject::InformFontChanged(kelto::CMacroArgs&, kelto::CMacroValue&) {
    // The null result pointer means that no answer is wanted from the control.
    if (control_) static_cast<void>(klib::CallMethodByName(*control_, u"InformFontChanged", nullptr));
}

void CWindowObject::StockPrinterInformation(kelto::CMacroArgs&, kelto::CMacroValue&) {
    if (control_) static_cast<void>(klib::CallMethodByName(*control_, u"xvlStockPrinterInformation", nullptr));
}

void CWindowObject::Close(kelto::CMacroArgs&, kelto::CMacroValue&) {
    // The window keeps no pointer to its collection, so it looks the collection up by its global
    // name at each close.
    const auto windows = kelto::LookupGlobalObject(u"Windows");
    // The checked cast turns an object of another class registered under that name into null,
    // which ends in the same error as a missing one.
    auto* collection = windows ? dynamic_cast<CWindowsCollection*>(kelto::GetOuterObject(*windows)) : nullptr;
    // The collection compares dispatch parts by address, so the window passes its own. After a
    // successful close the collection's reference is gone, and this method touches no member from
    // then on.
    if (collection == nullptr || !collection->CloseWindow(DispatchPart())) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    }
}

}  // namespace khost
