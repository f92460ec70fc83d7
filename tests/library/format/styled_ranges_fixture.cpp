#include "tests/library/format/styled_ranges_fixture.h"

#include <map>
#include <string>

#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {
namespace {

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::u16string ValueText(const kelto::CMacroValue& value) {
    const kelto::CMacroValue& resolved = kelto::Dereferenced(value);
    if (IsTextValue(resolved)) return TextOf(resolved);
    return Wide(std::to_string(resolved.ToLong()));
}

bool g_recording = false;

}  // namespace

void CStyledRangesFixture::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(count); }

void CStyledRangesFixture::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    current = args.GetItem(0)->ToLong();
    GetSelf(args, result);
}

void CStyledRangesFixture::GetSelf(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(GetDispatch().Get(), kelto::macro_ref::kAddRef);
}

void CStyledRangesFixture::LogPut(const char* name, const kelto::CMacroArgs& args) {
    std::u16string line = Wide(std::to_string(current)) + u" put " + Wide(name);
    for (uint16_t i = 0; i < args.GetCount(); ++i) line += u" " + ValueText(*args.GetItem(i));
    log.push_back(line);
}

void CStyledRangesFixture::LogArguments(const char* what, const kelto::CMacroArgs& args) {
    std::u16string line = Wide(std::to_string(current)) + u" " + Wide(what);
    for (uint16_t i = 0; i < args.GetCount(); ++i) {
        if (kelto::IsEmptyValue(*args.GetItem(i))) continue;
        line += u" " + Wide(std::to_string(i)) + u"=" + ValueText(*args.GetItem(i));
    }
    log.push_back(line);
}

void CStyledRangesFixture::PutBold(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogPut("Bold", args); }
void CStyledRangesFixture::PutItalic(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogPut("Italic", args); }
void CStyledRangesFixture::PutUpperLine(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogPut("UpperLine", args); }
void CStyledRangesFixture::PutUnderLine(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogPut("UnderLine", args); }
void CStyledRangesFixture::PutStrikeThrough(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    LogPut("StrikeThrough", args);
}
void CStyledRangesFixture::PutCharBorder(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogPut("CharBorder", args); }
void CStyledRangesFixture::PutPattern(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogPut("Pattern", args); }
void CStyledRangesFixture::PutRotateAngle(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogPut("RotateAngle", args); }
void CStyledRangesFixture::PutCharColor(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogPut("CharColor", args); }

void CStyledRangesFixture::SetCharAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogArguments("set", args);
    result.SetBool(1);
}

void CStyledRangesFixture::CancelCharAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogArguments("cancel", args);
    result.SetBool(1);
}

std::vector<std::u16string>& RecorderLog() {
    static std::vector<std::u16string> log;
    return log;
}

void SetRecording(bool on) { g_recording = on; }

void DisplayWaitGuidanceFake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RecorderLog().push_back(u"wait " + ValueText(*args.GetItem(0)));
}

void HideWaitGuidanceFake(kelto::CMacroArgs&, kelto::CMacroValue&) { RecorderLog().push_back(u"hide wait"); }

void IsRecordingFake(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(g_recording ? 1 : 0); }

void RecordMacroFake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    std::u16string line = u"record " + ValueText(*args.GetItem(0));
    const kelto::CMacroValue& elements = kelto::Dereferenced(*args.GetItem(1));
    if (elements.GetType() == kelto::macro_type::kArray && elements.GetArray()) {
        std::map<int32_t, std::u16string> sorted;
        for (int32_t k = 1; k <= 8; ++k) {
            const kelto::CMacroValue* element = elements.GetArray()->Find(kelto::MacroArray::Key{k});
            if (element) sorted[k] = ValueText(*element);
        }
        for (const auto& [k, text] : sorted) line += u" " + Wide(std::to_string(k)) + u"=" + text;
    }
    RecorderLog().push_back(line);
}

}  // namespace klib::test
