/*
 * Connects border and interior objects to a figure session's attributes and converts the values
 * put to its arrow and edit settings.
 */
#include "chartserver/chart_figure_attributes.h"

#include <cmath>

#include "chartserver/chart_values.h"

namespace kchart {
namespace {

// Inclusive: 100.0 is accepted, 100.5 raises.
constexpr double kMaxHeadLength = 100.0;

class FigureLookSlot final : public LookSlot {
public:
    explicit FigureLookSlot(std::shared_ptr<ChartFigureSession> session) : session_(std::move(session)) {}
    const plat::chart::ElementLook& Look() const override { return session_->style; }
    // Writes straight to the session's style without a document edit, so figures already drawn
    // keep their look.
    void Change(const std::function<void(plat::chart::ElementLook&)>& change) override { change(session_->style); }

private:
    std::shared_ptr<ChartFigureSession> session_;
};

}  // namespace

std::shared_ptr<LookSlot> FigureLook(std::shared_ptr<ChartFigureSession> session) {
    return std::make_shared<FigureLookSlot>(std::move(session));
}

int32_t FigureStyleAccess::LongPut(kelto::CMacroArgs& args) { return kelto::Dereferenced(*args.GetPutValue()).ToLong(); }

double FigureStyleAccess::LengthPut(kelto::CMacroArgs& args) {
    const double length = kelto::Dereferenced(*args.GetPutValue()).ToDouble();
    // NaN compares false with both bounds, so only the finiteness test stops it.
    if (!std::isfinite(length) || length < 0.0 || length > kMaxHeadLength) RaiseInvalidCall();
    return length;
}

}  // namespace kchart
