#include "library/file/load_services.h"

#include "common/runtime/macro_error.h"

namespace klib {
namespace {

[[noreturn]] void RaiseNotBuilt() { kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented); }

}  // namespace

void BeginFileWait(int32_t) { RaiseNotBuilt(); }
void EndFileWait(int32_t) { RaiseNotBuilt(); }
void SetWindowCaption(std::u16string_view, bool, bool) { RaiseNotBuilt(); }
void UpdateUrlBox() { RaiseNotBuilt(); }
int32_t ShowErrorByCode(int32_t, int32_t) { RaiseNotBuilt(); }
void ShowGuidanceByCode(int32_t) { RaiseNotBuilt(); }

void RestoreScreenSettings() { RaiseNotBuilt(); }
void ApplyHtmlAsTextLoadType(kelto::CMacroValue&, const std::u16string&, const std::u16string&) { RaiseNotBuilt(); }

}  // namespace klib
