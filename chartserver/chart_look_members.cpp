// The chart's look members: on the chart, its text style and plot area objects, and its group.

#include <cstdint>
#include <string>

#include "chartserver/chart_look_objects.h"
#include "chartserver/chart_object.h"
#include "chartserver/chart_series_objects.h"
#include "chartserver/chart_values.h"
#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "platform/chart/chart_model.h"
#include "platform/com/clipboard_formats.h"
#include "platform/win/clipboard.h"

namespace kchart {
namespace {

using plat::chart::ChartLook;
using plat::chart::ChartModel;
using plat::chart::PlotArea;

constexpr int32_t kClearCharacterFormats = 2075;
constexpr int32_t kClearFigureFormats = 2076;
constexpr int32_t kFollowKanjiFont = 2;
constexpr char16_t kChartClipboardFormat[] = u"VL.Chart.1 Data";

// A long member of the look: read, and put within bounds.
template <int32_t ChartLook::*Member>
void ReadLook(const ChartDocument& document, kelto::CMacroValue& result) {
    result.SetLong(document.Model().look.*Member);
}

// The value is read and checked against low and high, both allowed, before the edit begins, so a
// refused value never starts an edit.
template <int32_t ChartLook::*Member>
void WriteLook(ChartDocument& document, const kelto::CMacroArgs& args, int32_t low, int32_t high) {
    const int32_t value = PutLongWithin(args, low, high);
    document.Edit([&](ChartModel& model) { model.look.*Member = value; });
}

template <bool ChartLook::*Member>
void ReadFlag(const ChartDocument& document, kelto::CMacroValue& result) {
    result.SetBool(document.Model().look.*Member ? 1 : 0);
}

// Any value that converts to a Boolean is taken, so there are no bounds; the conversion comes
// before the edit, so a failure there leaves the model alone.
template <bool ChartLook::*Member>
void WriteFlag(ChartDocument& document, const kelto::CMacroArgs& args) {
    const bool value = args.GetPutValue()->ToBool();
    document.Edit([&](ChartModel& model) { model.look.*Member = value; });
}

// Puts one side of the plot area while keeping the area inside the chart. The change is tried on a
// copy: with left 600 and width 300, a put of left 800 gives 800 + 300 = 1100, past 1000, and is
// refused with the model untouched.
template <int32_t PlotArea::*Member>
void WriteSide(ChartDocument& document, const kelto::CMacroArgs& args) {
    const int32_t value = PutLongWithin(args, 0, plat::chart::kPlotAreaScale);
    PlotArea area = document.Model().look.plotArea;
    area.*Member = value;
    // Both directions are checked whichever side was put; a sum of exactly the full scale is
    // allowed, so an area may touch the right or bottom edge.
    if (area.left + area.width > plat::chart::kPlotAreaScale || area.top + area.height > plat::chart::kPlotAreaScale) {
        RaiseInvalidCall();
    }
    // A side put by hand ends the automatic placing, and goes into the model in the same edit as
    // the side itself.
    area.autoSize = false;
    document.Edit([&](ChartModel& model) { model.look.plotArea = area; });
}

}  // namespace

void CChartObject::GetDisplayBlanksAs(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    ReadLook<&ChartLook::displayBlanksAs>(*document_, result);
}
// The two constants are the ends of the accepted range, so a new way to show blanks must lie
// between them or move the upper one.
void CChartObject::PutDisplayBlanksAs(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    WriteLook<&ChartLook::displayBlanksAs>(*document_, args, plat::chart::kBlanksAsGaps, plat::chart::kBlanksInterpolated);
}
void CChartObject::GetDefaultColor(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    ReadLook<&ChartLook::defaultColor>(*document_, result);
}
// Colour sets count from 1, so 0 is refused and does not stand for a default.
void CChartObject::PutDefaultColor(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    WriteLook<&ChartLook::defaultColor>(*document_, args, 1, plat::chart::kMaxColourSet);
}
void CChartObject::GetOrientation(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    ReadLook<&ChartLook::orientation>(*document_, result);
}
void CChartObject::PutOrientation(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    WriteLook<&ChartLook::orientation>(*document_, args, 1, 2);
}

// Each call makes a new object, but all of them share the chart's document, so a put through one
// is seen by the others and by the chart.
void CChartObject::GetCharStyle(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultObject(result, kelto::AdoptDispatch(new CChartCharStyleObject(document_)));
}

// Like the text style, this is a new view onto the shared document; it holds no copy of the area,
// and its reads follow later changes.
void CChartObject::GetPlotArea(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultObject(result, kelto::AdoptDispatch(new CPlotAreaObject(document_)));
}

// Resets one group of formats, chosen by the argument, in a single edit; any other number is
// refused before an edit starts.
void CChartObject::ClearFormats(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t which = args.GetItem(0)->ToLong();
    if (which == kClearCharacterFormats) {
        document_->Edit([](ChartModel& model) {
            // A freshly built look supplies the defaults, so they are kept in one place; only the
            // four text members are copied, and the rest of the chart's look stays.
            const ChartLook plain;
            model.look.kanjiFont = plain.kanjiFont;
            model.look.alphabetFont = plain.alphabetFont;
            model.look.alphabetFollowsKanji = plain.alphabetFollowsKanji;
            model.look.orientation = plain.orientation;
        });
    } else if (which == kClearFigureFormats) {
        document_->Edit([](ChartModel& model) {
            // The figure formats: the series' colours and every element's line and fill.
            for (size_t i = 0; i < model.series.size(); ++i) {
                // The default colour depends on the series' position, so after a reset the colours
                // follow the current order of the series.
                model.series[i].colour = plat::chart::DefaultSeriesColour(i);
                model.series[i].look = plat::chart::DefaultSeriesLook();
            }
            model.elementLooks = plat::chart::DefaultElementLooks();
        });
    } else {
        RaiseInvalidCall();
    }
}

// No menu is shown here; the call gives 0 at once.
void CChartObject::TrackPopupMenu(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(0); }

void CChartObject::IsChartOnClipboard(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Windows gives every program the same number for the same format name, so registering it
    // again finds what another process put there. A result of 0 means the registration failed, and
    // the chart then counts as absent.
    const uint32_t format = plat::RegisterClipboardFormat(kChartClipboardFormat);
    result.SetBool(format != 0 && plat::win::IsClipboardFormatAvailable(format) ? 1 : 0);
}

void CChartCharStyleObject::GetKanjiFont(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultText(result, document_->Model().look.kanjiFont);
}

void CChartCharStyleObject::PutKanjiFont(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const std::u16string name = PutModelText(args);
    document_->Edit([&](ChartModel& model) { model.look.kanjiFont = name; });
}

// The link to the kanji font is resolved at each read, so while it is on, a later change of the
// kanji font shows here too.
void CChartCharStyleObject::GetAlphabetFont(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const ChartLook& look = document_->Model().look;
    SetResultText(result, look.alphabetFollowsKanji ? look.kanjiFont : look.alphabetFont);
}

// Has two forms. With an index both index and value must be 2, which turns following on; without
// one the value is a font name, which turns following off.
void CChartCharStyleObject::PutAlphabetFont(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (args.GetCount() >= 2 && !IsOmitted(args, 0)) {
        if (args.GetItem(0)->ToLong() != kFollowKanjiFont || args.GetPutValue()->ToLong() != kFollowKanjiFont) {
            RaiseInvalidCall();
        }
        // Only the flag changes. The font name set earlier stays in the model but is not read back
        // while the flag is on.
        document_->Edit([](ChartModel& model) { model.look.alphabetFollowsKanji = true; });
        return;
    }
    const std::u16string name = PutModelText(args);
    document_->Edit([&](ChartModel& model) {
        // Name and flag change in one edit, as a new name would stay hidden behind the kanji font
        // if following were left on.
        model.look.alphabetFont = name;
        model.look.alphabetFollowsKanji = false;
    });
}

void CPlotAreaObject::GetLeft(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(document_->Model().look.plotArea.left); }
// Each side is checked against the others as they stand, so the order of puts matters. To go from
// left 600, width 300 to left 100, width 800, put left first; width first would give 600 + 800 =
// 1400 and be refused.
void CPlotAreaObject::PutLeft(kelto::CMacroArgs& args, kelto::CMacroValue&) { WriteSide<&PlotArea::left>(*document_, args); }
void CPlotAreaObject::GetTop(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(document_->Model().look.plotArea.top); }
void CPlotAreaObject::PutTop(kelto::CMacroArgs& args, kelto::CMacroValue&) { WriteSide<&PlotArea::top>(*document_, args); }
void CPlotAreaObject::GetWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(document_->Model().look.plotArea.width); }
void CPlotAreaObject::PutWidth(kelto::CMacroArgs& args, kelto::CMacroValue&) { WriteSide<&PlotArea::width>(*document_, args); }
void CPlotAreaObject::GetHeight(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(document_->Model().look.plotArea.height); }
void CPlotAreaObject::PutHeight(kelto::CMacroArgs& args, kelto::CMacroValue&) { WriteSide<&PlotArea::height>(*document_, args); }
void CPlotAreaObject::GetAutoSize(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(document_->Model().look.plotArea.autoSize ? 1 : 0);
}
void CPlotAreaObject::PutAutoSize(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const bool automatic = args.GetPutValue()->ToBool();
    document_->Edit([&](ChartModel& model) {
        // Turning it on discards the sides set by hand and takes those of a new plot area; turning
        // it off keeps the present sides and only clears the flag.
        model.look.plotArea = automatic ? PlotArea() : model.look.plotArea;
        model.look.plotArea.autoSize = automatic;
    });
}

// The group keeps no settings of its own: its members read and write the look of the whole chart
// through the shared document.
void CChartGroupObject::GetDisplay2DTo3D(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    ReadFlag<&ChartLook::display2DTo3D>(*document_, result);
}
void CChartGroupObject::PutDisplay2DTo3D(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    WriteFlag<&ChartLook::display2DTo3D>(*document_, args);
}
void CChartGroupObject::GetDepthPercent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    ReadLook<&ChartLook::depthPercent>(*document_, result);
}
// Zero is allowed here, unlike the colour set and the orientation, which begin at 1.
void CChartGroupObject::PutDepthPercent(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    WriteLook<&ChartLook::depthPercent>(*document_, args, 0, plat::chart::kMaxDepthPercent);
}
void CChartGroupObject::GetPaintUnderPlot(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    ReadFlag<&ChartLook::paintUnderPlot>(*document_, result);
}
void CChartGroupObject::PutPaintUnderPlot(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    WriteFlag<&ChartLook::paintUnderPlot>(*document_, args);
}
void CChartGroupObject::GetPercentage(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    ReadFlag<&ChartLook::percentage>(*document_, result);
}
void CChartGroupObject::PutPercentage(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    WriteFlag<&ChartLook::percentage>(*document_, args);
}
void CChartGroupObject::GetMedianType(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    ReadLook<&ChartLook::medianType>(*document_, result);
}
void CChartGroupObject::PutMedianType(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    WriteLook<&ChartLook::medianType>(*document_, args, 0, 255);
}
void CChartGroupObject::GetBoxStyle(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    ReadLook<&ChartLook::boxStyle>(*document_, result);
}
void CChartGroupObject::PutBoxStyle(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    WriteLook<&ChartLook::boxStyle>(*document_, args, 0, 255);
}

// Clears what the label stands for, not the label object. TextPart finds the part anew in the
// model at each call, so the object can still be used and a later PutText fills the part again.
// The legend has no text part and is hidden instead.
void CChartLabelObject::Delete(kelto::CMacroArgs&, kelto::CMacroValue&) {
    document_->Edit([&](ChartModel& model) {
        if (plat::chart::ChartText* part = TextPart(model)) {
            *part = plat::chart::ChartText();
        } else {
            model.legendVisible = false;
        }
    });
}

}  // namespace kchart
