/*
 * Answers a macro's questions about the formats on the clipboard. GetFormats hands out a
 * collection object that stores no formats itself: its count, its items and its enumeration each
 * query the clipboard anew, so two calls can disagree when the clipboard changes between them. The
 * objects handed out for single formats keep just the format number and work out the name when
 * asked.
 */
#include "host/objects/clipboard_object.h"

#include <cstdint>

#include "common/dispatch/part_list_enumerator.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"
#include "platform/com/clipboard_formats.h"
#include "platform/win/clipboard.h"

namespace khost {
namespace {

// Three text formats share one name, so a name does not identify a format. Numbers without a case
// here get whatever name the platform has registered for them.
std::u16string FormatName(uint32_t format) {
    switch (format) {
        case plat::win::kClipboardText:
        case 7:  // the OEM text
        case plat::win::kClipboardUnicodeText:
            return u"テキスト";
        case 2: return u"ビットマップ";
        case 3: return u"メタファイル";
        case 8: return u"DIB";
        case 14: return u"拡張メタファイル";
        default: return plat::GetClipboardFormatName(format);
    }
}

}  // namespace

void CClipboardObject::GetFormats(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(kelto::AdoptDispatch(new CClipboardFormatsObject).Get(), kelto::macro_ref::kAddRef);
}

std::vector<plat::ComPtr<kelto::CDispatchPart>> CClipboardFormatsObject::Formats() {
    std::vector<plat::ComPtr<kelto::CDispatchPart>> formats;
    for (const uint32_t format : plat::win::GetClipboardFormats()) {
        formats.push_back(kelto::AdoptDispatch(new CClipboardFormatObject(format)));
    }
    return formats;
}

void CClipboardFormatsObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(plat::win::GetClipboardFormats().size()));
}

void CClipboardFormatsObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // One copy of the list serves both the range check and the lookup; a second query could return
    // a shorter list and make the checked position invalid.
    const std::vector<uint32_t> formats = plat::win::GetClipboardFormats();
    const int32_t position = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    if (position < 1 || static_cast<size_t>(position) > formats.size()) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    }
    // The local holder gives up its reference on return, so the result has to take its own.
    const auto format = kelto::AdoptDispatch(new CClipboardFormatObject(formats[static_cast<size_t>(position - 1)]));
    result.SetObject(format.Get(), kelto::macro_ref::kAddRef);
}

void CClipboardFormatsObject::NewEnum(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    kelto::CPartListEnumerator::StoreNew(Formats(), result);
}

void CClipboardFormatObject::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultText(result, FormatName(format_));
}

}  // namespace khost
