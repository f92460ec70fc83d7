#include "library/file/load_services.h"

#include <utility>

#include "common/runtime/macro_error.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

constexpr int32_t kWaitLoad = 1;
constexpr int32_t kWaitAutoLoad = 2;

[[noreturn]] void RaiseNotBuilt() { kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented); }

// The guidance line of the host's status bar; the empty text clears it.
void ShowHostGuidance(const char16_t* text) {
    CallProcedure(u"SHOWGUIDANCE", nullptr, kelto::CMacroArgSpec().SetWide(text));
}

}  // namespace

void BeginFileWait(int32_t kind) {
    if (kind == kWaitLoad) ShowHostGuidance(u"しばらくお待ちください");
    if (kind == kWaitAutoLoad) ShowHostGuidance(u"自動読込を実行しています");
}

void EndFileWait(int32_t kind) {
    if (kind == kWaitLoad || kind == kWaitAutoLoad) ShowHostGuidance(u"");
}

void ScopedFileWait::Begin() {
    BeginFileWait(kWaitLoad);
    shown_ = true;
}

void ScopedFileWait::End() {
    if (!std::exchange(shown_, false)) return;
    EndFileWait(kWaitLoad);
}

ScopedFileWait::~ScopedFileWait() {
    if (!shown_) return;
    try {
        EndFileWait(kWaitLoad);
    } catch (const kelto::CMacroException&) {
    }
}
void SetWindowCaption(std::u16string_view, bool, bool) { RaiseNotBuilt(); }
void UpdateUrlBox() { RaiseNotBuilt(); }

int32_t ShowErrorByCode(int32_t code, int32_t buttonKind) { return ShowErrorByCode(code, nullptr, buttonKind); }

int32_t ShowErrorByCode(int32_t code, kelto::CMacroValue* placeholders, int32_t buttonKind) {
    kelto::CMacroValue answer;
    kelto::CMacroArgSpec names;
    if (placeholders) names.SetValueRef(placeholders);
    CallProcedure(u"MESSAGEBYCODE", &answer, kelto::CMacroArgSpec().SetLong(code), names,
                  kelto::CMacroArgSpec().SetLong(buttonKind));
    return kelto::Dereferenced(answer).ToLong();
}
void ShowGuidanceByCode(int32_t) { RaiseNotBuilt(); }

void ApplyHtmlAsTextLoadType(kelto::CMacroValue&, const std::u16string&, const std::u16string&) { RaiseNotBuilt(); }

}  // namespace klib
