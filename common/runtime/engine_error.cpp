/*
 * Builds and recognises errors that are told apart by name. RaiseEngineError fills a report and
 * hands it to the runtime's described-error path, which throws it; the two readers share one
 * helper that finds the report on a caught exception, and fall back to an empty name or 0.
 */
#include "common/runtime/engine_error.h"

#include <utility>

#include "common/runtime/macro_error.h"
#include "common/runtime/macro_error_report.h"

namespace kelto {
namespace {

// A report with an empty name was described by a server, so it counts as no engine error.
const MacroErrorReport* EngineReport(const plat::CException& error) {
    const auto* raised = dynamic_cast<const CMacroException*>(&error);
    const MacroErrorReport* report = raised != nullptr ? raised->GetReport() : nullptr;
    return report != nullptr && !report->name.empty() ? report : nullptr;
}

}  // namespace

void RaiseEngineError(std::u16string_view name, int32_t code, std::u16string message) {
    MacroErrorReport report;
    report.name = std::u16string(name);
    report.number = code;
    report.status = kEngineErrorStatus;
    report.message = std::move(message);
    RaiseDescribedMacroError(std::move(report));
}

// The view points into the exception's report, so it must not be used after the exception is gone.
std::u16string_view EngineErrorName(const plat::CException& error) {
    const MacroErrorReport* report = EngineReport(error);
    return report != nullptr ? std::u16string_view(report->name) : std::u16string_view();
}

int32_t EngineErrorCode(const plat::CException& error) {
    const MacroErrorReport* report = EngineReport(error);
    return report != nullptr ? report->number : 0;
}

}  // namespace kelto
