/*
 * Carries the wizard's stored choices over to a chart through late-bound calls. ApplyChartWizard
 * finds the chart, holds its screen updating and hands over to ApplyPage, which runs the steps of
 * one page; the steps of lower pages are not run as well, so each case is complete in itself. The
 * helpers read the shared wizard state but do not change it. The state must stay intact until the
 * page's steps are done, and is then reset for the next run.
 */
#include "library/chart/chart_wizard_apply.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/chart/chart_element_access.h"
#include "library/chart/chart_galleries.h"
#include "library/chart/chart_type_setups.h"
#include "library/chart/chart_wizard_state.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kUserFormatGallery = 99;
// For this gallery the chart's TYPE is also set, from the state's paired value.
constexpr int32_t kPairedGallery = 7;
// Arguments for the chart's Axis property. ApplyAxisTitles tries them in a fixed order, with the
// plain numbers 1, 2 and 3 as fallbacks.
constexpr int32_t kCategoryAxis = 2028;
constexpr int32_t kSeriesAxis = 2029;
constexpr int32_t kClassAxis = 2030;
constexpr int32_t kValueAxisGroup = 2044;

// These galleries get an ExchangePlotBy call on pages 1 and 2. Pages 4 and 5 write the source
// direction through pastedatainfo instead.
bool IsRoundGallery(int32_t gallery) { return gallery == 4 || gallery == 5; }

void CallRequired(kelto::CDispatchPart& object, const char16_t* name) {
    RequireMemberFound(CallMethodByName(object, name, nullptr));
}

// The format object is fetched from the application by index and handed to Gallery by reference.
// The local value it refers to lives until that call returns.
void ApplyUserFormat(kelto::CDispatchPart& chart, int32_t index) {
    const plat::ComPtr<kelto::CDispatchPart> application = GetApplication();
    if (!application) RaiseMissingMember();
    CMacroValue format;
    RequireMemberFound(GetPropertyByName(*application, u"ChartFormats", format, CMacroArgSpec().SetLong(index)));
    RequireMemberFound(CallMethodByName(chart, u"Gallery", nullptr, CMacroArgSpec().SetValueRef(&format)));
}

void ApplyWizardGallery(kelto::CDispatchPart& chart, const ChartWizardState& state) {
    if (state.gallery == kUserFormatGallery) {
        ApplyUserFormat(chart, state.index);
    } else {
        ApplyGallery(chart, state.gallery, state.format);
    }
}

// The keys are strings, not positions. Category labels go under rowlabels and series labels under
// collabels, whatever the direction is.
void PutPasteDataInfo(kelto::CDispatchPart& chart, const ChartWizardState& state) {
    CMacroValue info;
    info.MakeArray();
    info.GetArray()->Slot(std::u16string(u"rowcol")).SetLong(state.direction);
    info.GetArray()->Slot(std::u16string(u"rowlabels")).SetLong(state.categoryLabels);
    info.GetArray()->Slot(std::u16string(u"collabels")).SetLong(state.seriesLabels);
    RequireMemberFound(PutPropertyByName(chart, u"pastedatainfo", CMacroArgSpec().SetArray(info.GetArray())));
}

// Acts only when the chart differs from the choice, so an existing legend that is wanted is left
// untouched, and one that is not wanted is deleted.
void ApplyLegend(kelto::CDispatchPart& chart, bool wanted) {
    const ChartObject legend = OptionalObjectProperty(chart, u"Legend");
    if (wanted && !legend) CallRequired(chart, u"AddLegend");
    if (!wanted && legend) CallRequired(*legend, u"Delete");
}

// The two steps do not meet on one chart: SetUpWizardGallery has no set-up for gallery 7, so child
// has no effect there, and paired has none elsewhere.
void ApplyChildAndPairing(kelto::CDispatchPart& chart, const ChartWizardState& state) {
    if (state.child) SetUpWizardGallery(chart);
    if (state.gallery == kPairedGallery) {
        RequireMemberFound(PutPropertyByName(chart, u"TYPE", CMacroArgSpec().SetLong(state.paired)));
    }
}

// The element's title object, added first (through `add` on the element) when it has none.
ChartObject TitleOf(kelto::CDispatchPart& element, const char16_t* title, const char16_t* add) {
    if (ChartObject existing = OptionalObjectProperty(element, title)) return existing;
    CMacroValue added;
    RequireMemberFound(CallMethodByName(element, add, &added));
    // The add call may not hand back the new title, so the property is read again before the
    // missing-member error is raised.
    if (ChartObject made = ObjectOf(added)) return made;
    ChartObject reread = OptionalObjectProperty(element, title);
    if (!reread) RaiseMissingMember();
    return reread;
}

// An empty caption means no change: a title already on the chart stays, with its position, and no
// new one is added.
void ApplyChartTitle(kelto::CDispatchPart& chart, const char16_t* title, const char16_t* add, const std::u16string& caption,
                     const std::u16string& position) {
    if (caption.empty()) return;
    const ChartObject object = TitleOf(chart, title, add);
    PutRequiredTextMember(*object, u"Position", position);
    PutRequiredTextMember(*object, u"Caption", caption);
}

ChartObject AxisOf(kelto::CDispatchPart& chart, int32_t type) {
    return OptionalObjectProperty(chart, u"Axis", CMacroArgSpec().SetLong(type));
}

ChartObject AxisOf(kelto::CDispatchPart& chart, int32_t type, int32_t group) {
    return OptionalObjectProperty(chart, u"Axis", CMacroArgSpec().SetLong(type), CMacroArgSpec().SetLong(group));
}

// Both tests come before TitleOf because that call would add a title to an axis that has none.
void ApplyAxisTitle(const ChartObject& axis, const std::u16string& caption) {
    if (!axis || caption.empty()) return;
    PutRequiredTextMember(*TitleOf(*axis, u"Title", u"AddTitle"), u"Caption", caption);
}

// Which axis takes which caption depends on whether 2028 and 2029 both exist. If so, category goes
// to 2028, value to 2029 and extra to 2044 in group 1. Otherwise category goes to the first axis
// found, value to 2044 in group 1 or else axis 2, and extra to 2044 in group 2 or else axis 3. A
// chart with 2029 but not 2028 thus puts category on 2029 and value on 2044 in group 1.
void ApplyAxisTitles(kelto::CDispatchPart& chart, const std::u16string& category, const std::u16string& value,
                     const std::u16string& extra) {
    ChartObject categoryAxis;
    for (int32_t type : {kCategoryAxis, kSeriesAxis, kClassAxis, 1}) {
        // The assignment is intended: the loop stops at the first axis that exists, and
        // categoryAxis stays empty when none does.
        if ((categoryAxis = AxisOf(chart, type))) break;
    }
    ApplyAxisTitle(categoryAxis, category);
    const bool both = AxisOf(chart, kCategoryAxis) && AxisOf(chart, kSeriesAxis);
    ChartObject valueAxis = both ? AxisOf(chart, kSeriesAxis) : AxisOf(chart, kValueAxisGroup, 1);
    if (!both && !valueAxis) valueAxis = AxisOf(chart, 2);
    ApplyAxisTitle(valueAxis, value);
    ChartObject extraAxis = both ? AxisOf(chart, kValueAxisGroup, 1) : AxisOf(chart, kValueAxisGroup, 2);
    if (!both && !extraAxis) extraAxis = AxisOf(chart, 3);
    ApplyAxisTitle(extraAxis, extra);
}

// The texts are copied out of the state before the first call on the chart. Titles come last,
// since the gallery and the set-up decide which axes there are to carry them.
void ApplyPage5(kelto::CDispatchPart& chart, const ChartWizardState& state) {
    const std::u16string title = WizardCaption(state.title);
    const std::u16string subTitle = WizardCaption(state.subTitle);
    const std::u16string category = WizardCaption(state.categoryTitle);
    const std::u16string value = WizardCaption(state.valueTitle);
    const std::u16string extra = WizardCaption(state.extraTitle);
    const std::u16string position = state.titlePosition;
    PutPasteDataInfo(chart, state);
    ApplyWizardGallery(chart, state);
    ApplyChildAndPairing(chart, state);
    ApplyLegend(chart, state.legend);
    ApplyChartTitle(chart, u"Title", u"AddTitle", title, position);
    ApplyChartTitle(chart, u"SubTitle", u"AddSubTitle", subTitle, position);
    ApplyAxisTitles(chart, category, value, extra);
}

void ApplyPage(kelto::CDispatchPart& chart, int32_t page) {
    const ChartWizardState& state = WizardState();
    switch (page) {
        case 1:
            if (IsRoundGallery(state.gallery)) CallRequired(chart, u"ExchangePlotBy");
            if (state.gallery == kUserFormatGallery) {
                ApplyUserFormat(chart, state.index);
            } else {
                // Page 1 settles the gallery alone, so format 1 is used and the stored format is
                // not read.
                ApplyGallery(chart, state.gallery, 1);
            }
            break;
        case 2:
            if (IsRoundGallery(state.gallery)) CallRequired(chart, u"ExchangePlotBy");
            ApplyGallery(chart, state.gallery, state.format);
            break;
        case 3: ApplyUserFormat(chart, state.index); break;
        case 4:
            PutPasteDataInfo(chart, state);
            ApplyWizardGallery(chart, state);
            ApplyLegend(chart, state.legend);
            ApplyChildAndPairing(chart, state);
            break;
        default: ApplyPage5(chart, state); break;
    }
}

}  // namespace

void ApplyChartWizard(int32_t highestPage) {
    // A local holder, so the chart stays held when the reset below empties the state's own slot.
    ChartObject chart = WizardState().chart;
    if (!chart) chart = ChartObject(GetActiveChartObject());
    if (!chart) {
        ResetChartWizardState();
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    }
    // Held until the changes are made: the chart redraws once.
    CMacroValue updateLock;
    // The returned value is declared after chart and therefore destroyed before it, while the
    // chart is still held.
    RequireMemberFound(CallMethodByName(*chart, u"xvlSetScreenUpdatingMode", &updateLock));
    ApplyPage(*chart, highestPage < 1 ? 1 : highestPage > 5 ? 5 : highestPage);
    ResetChartWizardState();
}

void ApplyWizardPage5Procedure(kelto::CMacroArgs&, kelto::CMacroValue&) { ApplyChartWizard(5); }

}  // namespace klib
