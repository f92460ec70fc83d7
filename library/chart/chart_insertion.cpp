/*
 * Creates a chart in the document in two halves. The first half, InsertChart and
 * MakeChartFromDialog, asks for the options, has the user point at the source range, copies it to
 * the clipboard and starts the making of the frame. The second half, OnChartObjectMade, pastes
 * that data into the new chart, applies the default gallery and, in mode 2, runs the wizard. The
 * halves share no arguments: the creation mode in the module state, the creation dialog's
 * remembered data and the clipboard link them, so none of these may change in between. A cancelled
 * wizard deletes the chart again.
 */
#include "library/chart/chart_insertion.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/chart/chart_activation.h"
#include "library/chart/chart_module_state.h"
#include "library/chart/chart_project.h"
#include "library/chart/chart_registry_defaults.h"
#include "library/chart/chart_state_procedures.h"
#include "library/chart/chart_wizard_apply.h"
#include "library/commands/error_messages.h"
#include "library/commands/key_table.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/messages/coded_message_box.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

// The same name opens the dialog and finds its remembered data, so both uses have to stay
// together.
constexpr char16_t kCreationDialog[] = u"G作成";
constexpr int32_t kSourceRangeKeyMode = 535;
constexpr int32_t kNormalKeyMode = 1;
constexpr int32_t kRangeQueryArguments = 13;
// A wizard page answers with one of these three codes; any other code cancels the new chart.
constexpr int32_t kFinish = 0;
constexpr int32_t kNext = 111;
constexpr int32_t kBack = 112;
// This gallery number sends the wizard from page 1 to page 3 instead of page 2, and at the end it
// keeps the registry attributes from being applied.
constexpr int32_t kNoWizardGallery = 99;
constexpr int32_t kLastWizardPage = 5;
// Pages are numbered 1 to 5 by their place here, not by their names: page 3 is "対話2_2" and page 5
// is "対話4".
constexpr const char16_t* kWizardPages[] = {u"対話1", u"対話2_1", u"対話2_2", u"対話3", u"対話4"};

// The creation dialog's remembered choice (3, 1): the chart is made without source data.
bool NoSourceDataChosen() {
    CMacroValue data;
    GetDialogData(kCreationDialog, data);
    CMacroValue choice;
    // Without a remembered choice the answer is false, so the user is asked for a source range.
    // Both halves of the insertion ask this, and the paste relies on the first one having filled
    // the clipboard.
    if (!GetArrayItem(kelto::Dereferenced(data), choice, CMacroArgSpec().SetLong(3), CMacroArgSpec().SetLong(1))) return false;
    return kelto::Dereferenced(choice).ToBool();
}

int32_t AskForSourceRange() {
    CMacroValue units;
    SetLongArray(units, {2, 5});
    CMacroValue prompts;
    prompts.MakeArray();
    SetTextValue(prompts.GetArray()->Slot(MacroArray::Key{1}),
                 u"グラフの作成元データの始点を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)");
    SetTextValue(prompts.GetArray()->Slot(MacroArray::Key{2}),
                 u"グラフの作成元データの終点を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)");
    // The arguments go by position; those not set here stay omitted. The unit used last time comes
    // first, then the units offered, 2 and 5, and the two prompts stand in the last place.
    std::array<CMacroArgSpec, kRangeQueryArguments> specs{};
    specs[0].SetLong(LastSourceRangeUnit());
    specs[1].SetArray(units.GetArray());
    specs[4].SetLong(1);
    specs[12].SetArray(prompts.GetArray());
    std::array<const CMacroArgSpec*, kRangeQueryArguments> list{};
    // The list holds pointers into `specs`, so `specs` has to live until the call returns.
    for (size_t k = 0; k < specs.size(); ++k) list[k] = &specs[k];
    CMacroValue answer;
    CallProcedureV(kelto::CMacroString::ConstructFromWide(u"PluralRangeQ"), &answer, ArgSpecList(list.data(), list.size()));
    return kelto::Dereferenced(answer).ToLong();
}

// The pointed ranges checked (exactly one, of unit 2 or 5) and copied to the clipboard.
bool TakePointedRange() {
    const auto ranges = GetGlobalObject(u"Ranges");
    if (!ranges) return false;
    CMacroValue count;
    if (!GetPropertyByName(*ranges, u"Count", count)) return false;
    // No range and several ranges get the same message; a count that cannot be read ends the step
    // silently.
    if (kelto::Dereferenced(count).ToLong() != 1) {
        static_cast<void>(ShowErrorByCode(kNotOneSourceRange, nullptr, 1, 0));
        return false;
    }
    CMacroValue first;
    CallDefaultMember(*ranges, first, CMacroArgSpec().SetLong(1));
    const auto range = ObjectOf(first);
    if (!range) return false;
    const int32_t unit = RequireLongProperty(*range, u"Unit");
    if (unit != 2 && unit != 5) {
        static_cast<void>(ShowErrorByCode(kSourceRangeUnitRefused, nullptr, 1, 0));
        return false;
    }
    RequireMemberFound(CallMethodByName(*ranges, u"Copy", nullptr));
    // The unit is remembered only after the copy, so a refused or failed pointing keeps the
    // earlier unit as the next proposal.
    SetLastSourceRangeUnit(unit);
    return true;
}

// The range mode ended and the key table back, however the pointing ended.
class SourceRangeMode {
public:
    SourceRangeMode() { SetKeyTableAssign(kSourceRangeKeyMode); }
    // A destructor that lets an exception out ends the process, so a macro error from
    // PluralRangeEnd is caught here. Key mode 1 is set last, after the range mode has ended.
    ~SourceRangeMode() {
        try {
            CallProcedure(u"PluralRangeEnd", nullptr);
        } catch (const kelto::CMacroException&) {
            kelto::ResetMacroError();  // the key table is put back all the same
        }
        SetKeyTableAssign(kNormalKeyMode);
    }
    // A copy would end the range mode a second time.
    SourceRangeMode(const SourceRangeMode&) = delete;
    SourceRangeMode& operator=(const SourceRangeMode&) = delete;
};

bool PointSourceRange() {
    SourceRangeMode mode;
    // The ranges are checked and copied while the mode is still on: `mode` is destroyed only after
    // the whole expression has been evaluated. Any answer but 1 skips the check and counts as not
    // pointed.
    return AskForSourceRange() == 1 && TakePointedRange();
}

void PasteSourceData(kelto::CDispatchPart& chart) {
    DisplayChartWaitCursor(true);
    try {
        // The result is ignored, so a chart that does not take the data still gets its gallery. An
        // exception is passed on, but only after the wait cursor has been taken off.
        static_cast<void>(CallMethodByName(chart, u"Paste", nullptr));
    } catch (...) {
        DisplayChartWaitCursor(false);
        throw;
    }
    DisplayChartWaitCursor(false);
}

std::u16string TextItem(const CMacroValue& record, const char16_t* key) {
    CMacroValue item;
    // A missing item reads as empty text, which the gallery defaults treat as not set.
    if (!GetArrayItem(record, item, CMacroArgSpec().SetWide(key))) return {};
    return TextOf(kelto::Dereferenced(item));
}

int32_t LongItem(const CMacroValue& record, const char16_t* key) {
    CMacroValue item;
    if (!GetArrayItem(record, item, CMacroArgSpec().SetWide(key))) return 0;
    return kelto::Dereferenced(item).ToLong();
}

void ApplyDefaultGalleryPath() {
    CMacroValue gallery;
    GetChartGalleryDefaults(gallery);
    const std::u16string path = TextItem(gallery, u"FullPath");
    // An empty path leaves the current format file in place.
    if (path.empty()) return;
    if (kelto::CDispatchPart* formats = GetChartFormatsObject()) {
        static_cast<void>(PutPropertyByName(*formats, u"FullPath", CMacroArgSpec().SetWide(path.c_str())));
    }
}

void ApplyChartRegistryAttributes(kelto::CDispatchPart& chart) {
    CMacroValue attributes;
    GetChartAttributeDefaults(attributes);
    // Each property is set on its own and a failure is ignored, so one unsupported property does
    // not hold back the others. An item missing from the defaults is written as 0.
    static_cast<void>(PutPropertyByName(chart, u"DisplayBlanksAs", CMacroArgSpec().SetLong(LongItem(attributes, u"DisplayBlanksAs"))));
    static_cast<void>(PutPropertyByName(chart, u"DefaultColor", CMacroArgSpec().SetLong(LongItem(attributes, u"DefaultColor"))));
    CMacroValue style;
    if (!GetPropertyByName(chart, u"CharStyle", style)) return;
    const auto charStyle = ObjectOf(style);
    if (!charStyle) return;
    const std::u16string kanji = TextItem(attributes, u"KanjiFont");
    static_cast<void>(PutPropertyByName(*charStyle, u"KanjiFont", CMacroArgSpec().SetWide(kanji.c_str())));
    // With a font reference of 1 the alphabet font is given by two numbers instead of a name, and
    // the remembered name is not used.
    if (LongItem(attributes, u"FontReference") == 1) {
        static_cast<void>(PutPropertyByName(*charStyle, u"AlphabetFont", CMacroArgSpec().SetLong(2), CMacroArgSpec().SetLong(2)));
        return;
    }
    const std::u16string alphabet = TextItem(attributes, u"AlphabetFont");
    static_cast<void>(PutPropertyByName(*charStyle, u"AlphabetFont", CMacroArgSpec().SetWide(alphabet.c_str())));
}

void ApplyDefaultGallery(kelto::CDispatchPart& chart) {
    CMacroValue gallery;
    GetChartGalleryDefaults(gallery);
    // The screen stays locked while the defaults go in (the lock object the chart gives back).
    CMacroValue screenLock;
    static_cast<void>(CallMethodByName(chart, u"xvlSetScreenUpdatingMode", &screenLock));
    // The path has to be set before the format is looked up by name below, because the lookup runs
    // on the same formats object.
    ApplyDefaultGalleryPath();
    const std::u16string format = TextItem(gallery, u"ChartFormat");
    if (!format.empty()) {
        kelto::CDispatchPart* formats = GetChartFormatsObject();
        if (!formats) return;
        CMacroValue named;
        CallDefaultMember(*formats, named, CMacroArgSpec().SetWide(format.c_str()));
        // A named format takes the place of the gallery number altogether, and the registry
        // attributes are not applied over it.
        RequireMemberFound(CallMethodByName(chart, u"Gallery", nullptr, CMacroArgSpec().SetValueRef(&named)));
        return;
    }
    const int32_t number = LongItem(gallery, u"Gallery");
    // Galleries 4 and 5, the pie and the doughnut, have the plot direction exchanged before the
    // gallery is applied.
    if (number == 4 || number == 5) static_cast<void>(CallMethodByName(chart, u"ExchangePlotBy", nullptr));
    // The remembered format goes in as an icon position and is translated there: gallery 2 with 3
    // gives chart format 5.
    CallProcedure(u"GPH_GALLERY", nullptr, CMacroArgSpec().SetObject(&chart), CMacroArgSpec().SetLong(number),
                  CMacroArgSpec().SetLong(LongItem(gallery, u"Format")));
    ApplyChartRegistryAttributes(chart);
}

int32_t WizardGallery() {
    CMacroValue gallery;
    CallProcedure(u"TW_GETGALLERY", &gallery);
    return kelto::Dereferenced(gallery).ToLong();
}

bool MoveConsultsGallery(int32_t page, int32_t move) {
    // These are exactly the moves for which NextWizardPage looks at the gallery. A change to the
    // routes there has to be repeated here, or the route is chosen with gallery 0.
    return (move == kNext && (page == 1 || page == 2)) || (move == kBack && (page == 4 || page == 5));
}

// A wizard page of the chart project run in the dialog runtime with the exchange array; the
// page's exit code (element 1 afterwards).
int32_t OpenChartWizardPage(int32_t page, CMacroValue& exchange) {
    // The project array works both ways: it takes the project name in and may bring a "Result"
    // array back. `page` has to be 1 to 5, as it is used as an index without a check.
    CMacroValue project;
    project.MakeArray();
    SetTextValue(project.GetArray()->Slot(MacroArray::Key{std::u16string(u"PROJECT")}), u"ZAVEDER");
    CMacroArgSpec omitted;
    CallProcedure(u"OpenDialog", nullptr, CMacroArgSpec().SetWide(kWizardPages[page - 1]), CMacroArgSpec().SetValueRef(&project),
                  omitted, omitted, omitted, omitted, CMacroArgSpec().SetValueRef(&exchange));
    CMacroValue handed;
    // Only a filled array replaces the exchange; otherwise the exchange stays as the page left it.
    if (GetArrayItem(project, handed, CMacroArgSpec().SetWide(u"Result")) &&
        kelto::Dereferenced(handed).GetType() == kelto::macro_type::kArray && kelto::Dereferenced(handed).GetArray()->Count() > 0) {
        exchange.Clear();
        exchange.Copy(kelto::Dereferenced(handed));
    }
    CMacroValue code;
    // An exchange without element 1 gives 0, which the caller takes for Finish.
    if (!GetArrayItem(exchange, code, CMacroArgSpec().SetLong(1))) return 0;
    return kelto::Dereferenced(code).ToLong();
}

void CancelNewChart(kelto::CDispatchPart& document) {
    if (kelto::CDispatchPart* item = GetActiveChartItem()) {
        const ChartObject held(item);  // the item is released by its own deactivation
        RequireMemberFound(CallMethodByName(*held, u"Delete", nullptr));
        // A frame deleted while active may go without telling its deactivation: the chart is
        // left here then, so that no command reaches the deleted chart.
        if (GetActiveChartItem() == held.Get()) OnChartFrameActivation(false, held.Get());
    }
    // The undo record is cleared even if no chart was active.
    static_cast<void>(CallMethodByName(document, u"UndoClear", nullptr));
}

void RunChartWizard(bool noSourceData) {
    const auto document = GetGlobalObject(u"Document");
    if (!document) return;
    CMacroValue exchange;
    exchange.MakeArray();
    CMacroValue chart;
    // The exchange value takes its own reference to the chart. Without an active chart item (3, 3)
    // receives an empty value.
    if (kelto::CDispatchPart* active = GetActiveChartObject()) chart.SetObject(active, kelto::macro_ref::kAddRef);
    PutArrayItem(exchange, CMacroArgSpec().SetValueRef(&chart), CMacroArgSpec().SetLong(3), CMacroArgSpec().SetLong(3));
    int32_t page = 1;
    int32_t highestPage = 1;
    // The gallery the last move that consulted it read; none read: the registry attributes apply.
    std::optional<int32_t> lastGallery;
    for (;;) {
        // The preset 1 is none of the three move codes, so a page that leaves it unchanged cancels
        // the chart.
        exchange.GetArray()->Slot(MacroArray::Key{1}).SetLong(1);
        // Going back does not lower this: the route 1, 2, 4, back to 2, Finish applies the wizard
        // with 4.
        highestPage = std::max(highestPage, page);
        const int32_t code = OpenChartWizardPage(page, exchange);
        // Finish (also Next on the last page) applies what the pages kept.
        if (code == kFinish || (code == kNext && page == kLastWizardPage)) {
            ApplyChartWizard(highestPage);
            // An optional without a value is unequal to 99, so finishing on page 1 at once also
            // applies the attributes.
            if (lastGallery != kNoWizardGallery) {
                if (kelto::CDispatchPart* chart = GetActiveChartObject()) ApplyChartRegistryAttributes(*chart);
            }
            ResetChartCreationMode();
            return;
        }
        if (code != kNext && code != kBack) return CancelNewChart(*document);
        // The 0 stays only for moves whose target does not depend on the gallery.
        int32_t gallery = 0;
        if (MoveConsultsGallery(page, code)) {
            gallery = WizardGallery();
            lastGallery = gallery;
        }
        page = NextWizardPage(page, code, gallery, noSourceData);
        // The page opened next finds in (3, 5) the move that led to it.
        PutArrayItem(exchange, CMacroArgSpec().SetLong(code), CMacroArgSpec().SetLong(3), CMacroArgSpec().SetLong(5));
    }
}

bool IsSmallGallery(int32_t gallery) {
    // Without source data these galleries go straight from page 2 to page 5 and back, leaving out
    // page 4.
    for (int32_t listed : {1, 2, 3, 4, 5, 6, 8, 12}) {
        if (gallery == listed) return true;
    }
    return false;
}

}  // namespace

// Back has to retrace the route Next took with the same gallery and source choice. Gallery 99 goes
// 1, 3, 4, 5; galleries 9 and 10 go 1, 4, 5; the others go 1, 2, 4, 5. Without source data gallery
// 1 goes 1, 2, 5, while gallery 7 still visits page 4.
int32_t NextWizardPage(int32_t page, int32_t move, int32_t gallery, bool noSourceData) {
    const bool paired = gallery == 9 || gallery == 10;
    if (move == kNext) {
        switch (page) {
            case 1: return gallery == kNoWizardGallery ? 3 : paired ? 4 : 2;
            case 2: return !noSourceData ? 4 : IsSmallGallery(gallery) ? 5 : 4;
            case 3: return 4;
            case 4: return 5;
            // Next on page 5 stays there; the wizard loop treats that case as Finish before
            // asking.
            default: return page;
        }
    }
    // Any move other than Next is taken as Back, so the caller has to sort out other codes first.
    switch (page) {
        case 2:
        case 3: return 1;
        case 4: return gallery == kNoWizardGallery ? 3 : paired ? 1 : 2;
        case kLastWizardPage: return !noSourceData ? 4 : IsSmallGallery(gallery) ? 2 : 4;
        default: return page;
    }
}

void InsertChart(int32_t mode) {
    if (!ChartProjectExists()) {
        static_cast<void>(ShowErrorByCode(kChartProjectMissing, nullptr, 1, 0));
        return;
    }
    // The mode is stored before anything is asked, because OnChartObjectMade reads it only once
    // the frame exists. 1 makes the chart alone, 2 adds the wizard.
    SetChartCreationMode(mode);
    const auto windows = GetGlobalObject(u"Windows");
    if (!windows) return;
    CMacroValue count;
    RequireMemberFound(GetPropertyByName(*windows, u"Count", count));
    if (kelto::Dereferenced(count).ToLong() <= 0) {
        const CMacroValue none;
        static_cast<void>(ErrorMsgBoxEx(kNoWindowOpen, &none));
        return;
    }
    CMacroValue initial;
    SetLongArray(initial, {mode});
    CMacroArgSpec omitted;
    CMacroValue answer;
    CallProcedure(u"OpenDialog", &answer, CMacroArgSpec().SetWide(kCreationDialog), omitted, omitted, omitted, omitted, omitted,
                  CMacroArgSpec().SetValueRef(&initial));
    // Only the answer 0 goes on; with any other the document is left without a new frame.
    if (kelto::Dereferenced(answer).ToLong() != 0) return;
    CallProcedure(u"OBJFRAMEMAKEDATASETUP", nullptr);
    static_cast<void>(MakeChartFromDialog());
}

int32_t MakeChartFromDialog() {
    if (!GetGlobalObject(u"Window")) return 0;
    // Giving up the pointing answers 1 like a started chart. 0 means that the window, the document
    // or its frame setup could not be reached.
    if (!NoSourceDataChosen() && !PointSourceRange()) return 1;
    const auto document = GetGlobalObject(u"Document");
    if (!document) return 0;
    CMacroValue setup;
    if (!GetPropertyByName(*document, u"FrameSetup", setup)) return 0;
    const auto frameSetup = ObjectOf(setup);
    if (!frameSetup) return 0;
    // The chart's contents are not set here; that is left to OnChartObjectMade, which receives the
    // finished item.
    RequireMemberFound(CallMethodByName(*frameSetup, u"EnterOLEObjectMake", nullptr, CMacroArgSpec().SetWide(kChartProgId)));
    return 1;
}

void OnChartObjectMade(kelto::CDispatchPart* item) {
    if (!item || !IsChartItem(*item)) return;
    CMacroValue object;
    if (!GetPropertyByName(*item, u"Object", object)) return;
    const auto made = ObjectOf(object);
    kelto::CDispatchPart* chart = GetActiveChartObject();
    // Only the chart that is also the active one is filled; a different or inactive chart object
    // is left alone.
    if (!made || made.Get() != chart) return;
    const bool noSourceData = NoSourceDataChosen();
    if (!noSourceData) PasteSourceData(*chart);
    // The data goes in before the gallery, so the gallery and, for 4 and 5, the exchange of the
    // plot direction act on a chart that has its data.
    ApplyDefaultGallery(*chart);
    if (GetChartCreationMode() == 2) return RunChartWizard(noSourceData);
    ResetChartCreationMode();
}

void InsertGraphProcedure(kelto::CMacroArgs&, CMacroValue&) { InsertChart(1); }
void InsertGraphTalkProcedure(kelto::CMacroArgs&, CMacroValue&) { InsertChart(2); }

}  // namespace klib
