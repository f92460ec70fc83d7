#pragma once
// The clipboard component ("VL.Clipboard.1", made by MacroEngine.CreateObject): its `Formats`,
// the formats the process clipboard holds now, in the order they were set: their `Count`, each
// by position from 1 (`Item`, the default member) and enumerated, each with its `Name`: the
// text formats "テキスト", the bitmap "ビットマップ", the metafile pictures "メタファイル" and
// "拡張メタファイル", the device-independent bitmap "DIB", a registered format its registered
// name, any other the empty name.

#include <cstdint>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CClipboardObject : public kelto::CAutomationObject<CClipboardObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetFormats(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

class CClipboardFormatsObject : public kelto::CAutomationObject<CClipboardFormatsObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Item(n): the n-th format; the invalid-call error past the count.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void NewEnum(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // The formats as the clipboard holds them when the collection is asked.
    static std::vector<plat::ComPtr<kelto::CDispatchPart>> Formats();
};

class CClipboardFormatObject : public kelto::CAutomationObject<CClipboardFormatObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CClipboardFormatObject(uint32_t format) : format_(format) {}
    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    uint32_t format_;
};

}  // namespace khost
