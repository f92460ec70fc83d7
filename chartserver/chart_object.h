#pragma once
// The chart server's chart ("VL.Chart.1"), driven late-bound by member name: its type, undo
// step, screen-update lock, data pasted as a table of text, rows and columns exchanged, titles,
// legend, groups and categories. Members it has not built raise the not-implemented error.
//
//   TYPE                      the type number (chart_kinds.h); a put of another number is the
//                             invalid-call error
//   XVLUNDOSTART, XVLUNDO     keeps the chart as it stands; swaps the chart with what was kept
//                             (a second undo redoes)
//   XVLUNDOSTATUS             a boolean the caller keeps (true at first)
//   XVLSETSCREENUPDATINGMODE  an object that, while held, keeps the chart from telling its
//                             edits (they are told once when it is let go)
//   PASTE(text?)              the table (chart_model.h's FillFromTable) given, else the one
//                             on the clipboard as UTF-16 text; False, with nothing changed, when
//                             there is none that fits
//   EXCHANGEPLOTBY            series become categories and categories series
//   TITLE, SUBTITLE           the title objects; empty when the chart has none
//   ADDTITLE(text?), LEGEND, ADDLEGEND, MAINGROUP, CATEGORIES
//   SUBGROUP                  the sub group while a series is in it, else empty
//   SELECTION                 the element the user selected (chart_selection.h), with its
//                             OBJECTTYPE; empty while nothing (the chart as a whole) is
//   LABELS                    the additional texts placed on the chart
//   CATEGORYAXIS              the category axis (X of a scatter chart); empty when the kind
//                             has none
//   ADDSUBTITLE(text?)        a shown subtitle (the text, else "サブタイトル")
//   NUMBERFORMAT              the value axis's display format
//   DATATEXT                  the categories and series as the table PASTE takes
//   SERIESCOLLECTION(n?)      the main group's series collection, or its series n
//   FIGUREEXIST, FIGURESTART(mode?), FIGUREEND, FIGURE  figure mode: 1 while on; on, with a new
//                             drawing object (chart_figure_drawing_object.h) as FIGURE; off,
//                             the drawing object's calls then refused; FIGURE empty while off
//   FIGUREPASTE               the figures on the clipboard (chart_figure_clipboard.h) added in
//                             front, selected while in figure mode; False when it holds none;
//                             the invalid-call error, nothing changed, for bad bytes or past
//                             kMaxFigures
//   GALLERY(gallery, format)  the kind of a gallery (1-14) and format; a saved format as the
//                             argument is not built
//   READFROM(chart)           the other chart's model copied in (the invalid-call error for
//                             anything but a chart); the other chart is not changed
//   ZOOM, INTERACTIVE,        how the chart is shown: zoom 0.1-4.0, input taken, display mode
//   DISPLAYMODE               0-3; a put outside those is the invalid-call error
//   LEGEND                    the legend object; empty when the chart shows none
//   DISPLAYBLANKSAS, DEFAULTCOLOR, ORIENTATION, CHARSTYLE, PLOTAREA, CLEARFORMATS,
//   XVLTRACKPOPUPMENU, XVLISQUGRAPHONCLIPBOARD: the look (chart_look_members.cpp)

#include <memory>
#include <string>

#include "chartserver/chart_document.h"
#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace kchart {

class CChartObject : public kelto::CAutomationObject<CChartObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CChartObject(std::shared_ptr<ChartDocument> document) : document_(std::move(document)) {}
    const std::shared_ptr<ChartDocument>& Document() const { return document_; }

    void GetType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void UndoStart(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Undo(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetUndoStatus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutUndoStatus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetScreenUpdatingMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Paste(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ExchangePlotBy(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTitle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSubTitle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void AddTitle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLegend(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void AddLegend(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMainGroup(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCategories(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // chart_selection_members.cpp
    void GetSubGroup(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSelection(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLabels(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCategoryAxis(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void AddSubTitle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetNumberFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutNumberFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDataText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Gallery(kelto::CMacroArgs& args, kelto::CMacroValue& result);  // chart_gallery.cpp
    // SERIESCOLLECTION(n?): the main group's (chart_series_access.cpp).
    void GetSeriesCollection(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // chart_guidance_view.cpp: the model of another chart read in; the view members.
    void ReadFrom(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetZoom(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutZoom(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetInteractive(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutInteractive(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDisplayMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDisplayMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // chart_axis_object.cpp: AXIS(type, group?): the axis of that type, empty when the chart's
    // kind has none (chart_axis_object.h).
    void GetAxis(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // chart_paste_layout.cpp: PASTEDATAINFO = {"rowcol": 2 series in columns, 0 or 1 in rows,
    // "rowlabels": 0 or 1, "collabels": 0 or 1} lays the table pasted last out again (kept for
    // the next paste when none was); other values, or a value that is no array, are the
    // invalid-call error.
    void PutPasteDataInfo(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // chart_look_members.cpp: blanks drawn as 1 gaps, 2 zero, 3 interpolated; the colour set
    // 1-16; text 1 across, 2 down (other numbers the invalid-call error).
    void GetDisplayBlanksAs(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDisplayBlanksAs(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDefaultColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDefaultColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetOrientation(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutOrientation(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPlotArea(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ClearFormats(2075) puts the fonts and orientation back, (2076) the series' colours; any
    // other number is the invalid-call error.
    void ClearFormats(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The chart's shortcut menu: this server runs without a display, so the menu closes with no
    // command chosen: 0.
    void TrackPopupMenu(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Whether the clipboard holds a chart of this server (its "VL.Chart.1 Data" format).
    void IsChartOnClipboard(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Figure mode (chart_figure_mode.cpp).
    void GetFigureExist(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void FigureStart(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void FigureEnd(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFigure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // chart_element_looks.cpp: the chart area's line and fill.
    void GetBorder(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetInterior(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void FigurePaste(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // Fills the chart from a pasted table laid out so: false, with nothing changed, when it
    // does not fit the model.
    bool FillFromPasted(const std::u16string& table, const PasteLayout& layout);

    std::shared_ptr<ChartDocument> document_;
    std::shared_ptr<struct ChartFigureSession> figureSession_;  // while in figure mode
    plat::ComPtr<kelto::CDispatchPart> figure_;                   // its drawing object
};

// What XVLSETSCREENUPDATINGMODE gives: the chart's update lock, let go when the object is.
class CUpdateLockObject : public kelto::CAutomationObject<CUpdateLockObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CUpdateLockObject(std::shared_ptr<ChartDocument> document) : document_(std::move(document)) {
        document_->Lock();
    }
    ~CUpdateLockObject() override { document_->Unlock(); }

    void GetLocked(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::shared_ptr<ChartDocument> document_;
};

// The title, the subtitle, an axis title, an axis's unit label or the legend: TEXT and CAPTION (the legend has none:
// empty, a put the invalid-call error), VISIBLE, DELETE and RELEASE (the caller is done with it; the chart keeps
// nothing for it).
class CChartLabelObject : public kelto::CAutomationObject<CChartLabelObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    enum class Which { kTitle, kSubTitle, kLegend, kCategoryAxisTitle, kValueAxisTitle, kCategoryUnitLabel, kValueUnitLabel };

    CChartLabelObject(std::shared_ptr<ChartDocument> document, Which which)
        : document_(std::move(document)), which_(which) {}

    void GetText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Release(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // DELETE: the chart no longer has it (a title's text goes, the legend is hidden).
    void Delete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // chart_element_looks.cpp: the line and fill of the title, subtitle or legend.
    void GetBorder(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetInterior(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // chart_element_parts.cpp: OBJECTTYPE (534 the title, 535 the subtitle, 523 the legend, 552
    // an axis title, 553 a unit label); POSITION, where the title or subtitle stands, kept as given (within the
    // text bound; the others have none: empty, a put the invalid-call error); ORIENTATION, the
    // direction its text (the legend's: its entries) is drawn in (1, 2, 2006, 2007 or 2008; another
    // number the invalid-call error).
    void GetObjectType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetOrientation(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutOrientation(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // The text this object stands for in the model; null for the legend.
    plat::chart::ChartText* TextPart(plat::chart::ChartModel& model) const;
    const plat::chart::ChartText* TextPart(const plat::chart::ChartModel& model) const;

    std::shared_ptr<ChartDocument> document_;
    Which which_;
};

}  // namespace kchart
