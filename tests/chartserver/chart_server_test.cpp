/*
 * Exercises the chart server from outside and, in one test, its document directly: charts are
 * created, driven by member name, pressed with the mouse, drawn, saved and loaded. EmbeddedChart
 * ties together the OLE object, its storage and its dispatch part, so that OLE calls and member
 * calls act on one chart. PressAt sends a press, SelectedType tells what it selected, and Reloaded
 * gives a second chart made from what the first one saves. In the selection tests order matters,
 * because a press acts on the selection left by the press before it, and positions hold only for a
 * chart placed at 640 by 480.
 */
#include "chartserver/chart_server.h"

#include <gtest/gtest.h>

#include "chartserver/chart_document.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "platform/chart/chart_model.h"
#include "platform/chart/chart_plot.h"
#include "platform/chart/series_decorations.h"
#include "platform/com/in_place_mouse_target.h"
#include "platform/com/ole_interfaces.h"
#include "platform/gfx/devices.h"
#include "platform/objects/view_object.h"
#include "platform/storage/memory_storage.h"
#include "platform/win/clipboard.h"
#include "platform/win/messages.h"
#include "tests/support/dispatch_calls.h"

namespace kchart {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
namespace flag = kelto::invoke_flag;

// Attach takes over the reference that the create call handed out, so nothing is released here.
plat::ComPtr<plat::IStorage> MemoryStorage() {
    plat::IStorage* made = nullptr;
    EXPECT_EQ(plat::CreateMemoryStorage(&made), plat::S_OK);
    return plat::ComPtr<plat::IStorage>::Attach(made);
}

// An embedded chart made through the class registry, started on a storage of its own.
struct EmbeddedChart {
    plat::ComPtr<plat::IOleObject> object;
    // The initialiser runs before the constructor's body, so the storage is ready when InitNew
    // needs it, and it lives as long as the struct does.
    plat::ComPtr<plat::IStorage> storage = MemoryStorage();
    plat::ComPtr<kelto::CDispatchPart> chart;

    EmbeddedChart() {
        // Every embedded chart registers the server again, so a repeated registration has to
        // succeed as well.
        EXPECT_EQ(RegisterChartServer(plat::TheClassRegistry()), plat::S_OK);
        void* made = nullptr;
        EXPECT_EQ(plat::TheClassRegistry().CreateInstance(kChartProgId, nullptr, plat::IID_IOleObject, &made), plat::S_OK);
        object = plat::ComPtr<plat::IOleObject>::Attach(static_cast<plat::IOleObject*>(made));
        chart = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(object.Get()));
        plat::IPersistStorage* persist = nullptr;
        EXPECT_EQ(object->QueryInterface(plat::IID_IPersistStorage, reinterpret_cast<void**>(&persist)), plat::S_OK);
        // IPersistStorage asks for either InitNew or Load, once, before the object is used with a
        // storage. This chart is new, so it gets InitNew.
        EXPECT_EQ(persist->InitNew(storage.Get()), plat::S_OK);
        // QueryInterface added a reference for this raw pointer, and no ComPtr holds it to give it
        // back.
        persist->Release();
    }
};

void Call(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags, std::vector<CMacroArgSpec> arguments,
          CMacroValue& result) {
    vlk::testing::Invoke(part, name, flags, std::move(arguments), result);
}

int32_t GetLong(kelto::CDispatchPart& part, const char16_t* name) {
    CMacroValue result;
    Call(part, name, flag::kPropertyGet, {}, result);
    return result.ToLong();
}

void PutLong(kelto::CDispatchPart& part, const char16_t* name, int32_t value) {
    CMacroValue result;
    Call(part, name, flag::kPropertyPut, {CMacroArgSpec().SetLong(value)}, result);
}

// The flag allows a method or a property, so one helper serves both ADDTITLE and TITLE. The
// result's type is not checked, so where a member is expected to hold nothing the tests use
// IsEmptyMember.
plat::ComPtr<kelto::CDispatchPart> GetObject(kelto::CDispatchPart& part, const char16_t* name,
                                             std::vector<CMacroArgSpec> arguments = {}) {
    CMacroValue result;
    Call(part, name, flag::kMethodOrGet, std::move(arguments), result);
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(result.GetObject()));
}

TEST(ChartServerTest, TypeValuesAndTitleAreKeptThroughASaveAndALoad) {
    EmbeddedChart first;
    ASSERT_TRUE(first.chart);
    EXPECT_EQ(GetLong(*first.chart, u"TYPE"), 1);
    PutLong(*first.chart, u"TYPE", 7);
    const auto group = GetObject(*first.chart, u"MAINGROUP");
    const auto collection = GetObject(*group, u"SERIESCOLLECTION");
    EXPECT_EQ(GetLong(*collection, u"COUNT"), 2);
    const auto series = GetObject(*collection, u"ITEM", {CMacroArgSpec().SetLong(1)});
    // Slots count from 1 in the order of the categories. Two values are given, one whole and one
    // fractional, although the chart has three categories.
    CMacroValue values;
    values.MakeArray();
    values.GetArray()->Slot(1).SetLong(8);
    values.GetArray()->Slot(2).SetDouble(2.5);
    CMacroValue ignored;
    Call(*series, u"VALUES", flag::kPropertyPut, {CMacroArgSpec().SetLong(2044), CMacroArgSpec().SetArray(values.GetArray())},
         ignored);
    Call(*first.chart, u"ADDTITLE", flag::kMethod, {CMacroArgSpec().SetWide(u"売上")}, ignored);

    plat::IPersistStorage* persist = nullptr;
    ASSERT_EQ(first.object->QueryInterface(plat::IID_IPersistStorage, reinterpret_cast<void**>(&persist)), plat::S_OK);
    // The chart is saved to a storage other than the one it was started on, so Save is told false
    // for its second argument.
    const auto saved = MemoryStorage();
    ASSERT_EQ(persist->Save(saved.Get(), false), plat::S_OK);
    persist->Release();

    // A second chart, loaded from what the first saved.
    void* made = nullptr;
    // The second object gets Load in place of InitNew, so its state comes from the saved storage.
    ASSERT_EQ(plat::TheClassRegistry().CreateInstance(kChartProgId, nullptr, plat::IID_IPersistStorage, &made), plat::S_OK);
    const auto loader = plat::ComPtr<plat::IPersistStorage>::Attach(static_cast<plat::IPersistStorage*>(made));
    ASSERT_EQ(loader->Load(saved.Get()), plat::S_OK);
    const auto loaded = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(loader.Get()));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(GetLong(*loaded, u"TYPE"), 7);
    EXPECT_EQ(vlk::testing::GetText(*GetObject(*loaded, u"TITLE"), u"TEXT"), u"売上");
    // Series A's row ends after the two values that were put, while B still has three and all
    // three categories remain.
    EXPECT_EQ(vlk::testing::GetText(*loaded, u"DATATEXT"), u"\t1\t2\t3\nA\t8\t2.5\nB\t2\t4\t6");
}

TEST(ChartServerTest, BadPutsRaiseAndChangeNothing) {
    const auto chart = CreateChartServerObject(u"VL.Chart.1");
    ASSERT_TRUE(chart);
    // A name the server does not know gives a null object and no exception.
    EXPECT_FALSE(CreateChartServerObject(u"VL.Chart.2"));
    // The accepted kinds have gaps: 12 and 14 are refused although kinds such as 10 and 16 exist.
    for (const int32_t type : {0, 12, 14, 20}) {
        EXPECT_THROW(PutLong(*chart, u"TYPE", type), kelto::CMacroException) << type;
        EXPECT_EQ(GetLong(*chart, u"TYPE"), 1);
    }
    const auto collection = GetObject(*GetObject(*chart, u"MAINGROUP"), u"SERIESCOLLECTION");
    CMacroValue result;
    // The chart starts with two series, so item 3 is the first position past the end.
    EXPECT_THROW(Call(*collection, u"ITEM", flag::kMethod, {CMacroArgSpec().SetLong(3)}, result), kelto::CMacroException);
    const auto series = GetObject(*collection, u"ITEM", {CMacroArgSpec().SetLong(2)});
    EXPECT_THROW(Call(*series, u"VALUES", flag::kPropertyGet, {CMacroArgSpec().SetLong(4)}, result), kelto::CMacroException);
    Call(*series, u"DELETE", flag::kMethod, {}, result);
    // The series object stands for a position the chart no longer has.
    EXPECT_THROW(vlk::testing::GetText(*series, u"NAME"), kelto::CMacroException);
    EXPECT_EQ(GetLong(*collection, u"COUNT"), 1);
    EXPECT_THROW(Call(*chart, u"GALLERY", flag::kMethod, {}, result), kelto::CMacroException);
}

TEST(ChartServerTest, UndoSwapsAndPasteTakesATable) {
    const auto chart = CreateChartServerObject(u"VL.Chart.1");
    CMacroValue result;
    Call(*chart, u"XVLUNDOSTART", flag::kMethod, {}, result);
    PutLong(*chart, u"TYPE", 3);
    Call(*chart, u"XVLUNDO", flag::kMethod, {}, result);
    EXPECT_EQ(GetLong(*chart, u"TYPE"), 1);
    // A second undo brings the 3 back, so XVLUNDO exchanges the present state with the kept one,
    // and calling it twice works as a redo.
    Call(*chart, u"XVLUNDO", flag::kMethod, {}, result);
    EXPECT_EQ(GetLong(*chart, u"TYPE"), 3);

    Call(*chart, u"PASTE", flag::kMethod, {CMacroArgSpec().SetWide(u"\t東\t西\n甲\t1\t2\n乙\t3\t4")}, result);
    EXPECT_TRUE(result.ToBool());
    // Rows and columns trade places: the row 甲 with 1 and 2 becomes a column, so the new row 東
    // holds 1 and 3.
    Call(*chart, u"EXCHANGEPLOTBY", flag::kMethod, {}, result);
    EXPECT_EQ(vlk::testing::GetText(*chart, u"DATATEXT"), u"\t甲\t乙\n東\t1\t3\n西\t2\t4");
    // Without a table given, the clipboard's text.
    const std::u16string table = u"\ta\nz\t9";
    std::vector<uint8_t> bytes;
    // The clipboard's Unicode text is UTF-16 with a closing null, which the added u'\0' supplies.
    // Each unit goes in low byte first, so the letter a, 0x61, becomes the bytes 0x61 and 0x00.
    for (const char16_t unit : table + u'\0') {
        bytes.push_back(static_cast<uint8_t>(unit));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    // The clipboard has to be opened and emptied before data is set, and it is closed again before
    // PASTE goes to read it.
    ASSERT_TRUE(plat::win::OpenClipboard(0));
    ASSERT_TRUE(plat::win::EmptyClipboard());
    ASSERT_TRUE(plat::win::SetClipboardData(plat::win::kClipboardUnicodeText, bytes));
    plat::win::CloseClipboard();
    Call(*chart, u"PASTE", flag::kMethod, {}, result);
    EXPECT_TRUE(result.ToBool());
    EXPECT_EQ(vlk::testing::GetText(*chart, u"DATATEXT"), table);
    // Text that makes no table is not an error: PASTE answers false, raises nothing and leaves the
    // data from the paste before.
    Call(*chart, u"PASTE", flag::kMethod, {CMacroArgSpec().SetWide(u"only a heading")}, result);
    EXPECT_FALSE(result.ToBool());
    EXPECT_EQ(vlk::testing::GetText(*chart, u"DATATEXT"), table);
}

TEST(ChartServerTest, TheEmbeddedChartDrawsItsBars) {
    EmbeddedChart embedded;
    plat::IViewObject2* view = nullptr;
    ASSERT_EQ(embedded.object->QueryInterface(plat::IID_IViewObject2, reinterpret_cast<void**>(&view)), plat::S_OK);
    constexpr plat::gfx::Rect kBounds{0, 0, 300, 200};
    // The bitmap starts out white, so pixels in the series' colour can only come from the drawing.
    const auto device = plat::gfx::CreateBitmapDevice(kBounds, 24, plat::gfx::kWhite);
    // The -1 asks for the whole content, as is usual for IViewObject.
    EXPECT_EQ(view->Draw(plat::DVASPECT_CONTENT, -1, *device, kBounds), plat::S_OK);
    view->Release();
    int first = 0;
    const plat::gfx::Colour colour = plat::chart::DefaultSeriesColour(0);
    for (int32_t y = 0; y < 200; ++y) {
        for (int32_t x = 0; x < 300; ++x) first += device->Pixels()->ColourAt({x, y}) == colour ? 1 : 0;
    }
    // Asks for more than 200 of the 60,000 pixels, so the test does not depend on the exact size
    // or place of the bars.
    EXPECT_GT(first, 200);
}


// The embedded chart's mouse target: a press at the point of the chart placed at 0,0-640,480.
void PressAt(EmbeddedChart& embedded, int32_t x, int32_t y) {
    void* made = nullptr;
    // A fatal assertion in a helper ends only the helper; the calling test goes on with whatever
    // was selected before.
    ASSERT_EQ(embedded.object->QueryInterface(plat::IID_IInPlaceMouseTarget, &made), plat::S_OK);
    const auto target = plat::ComPtr<plat::IInPlaceMouseTarget>::Attach(static_cast<plat::IInPlaceMouseTarget*>(made));
    EXPECT_EQ(target->OnMouseMessage(plat::win::WM_LBUTTONDOWN, 0, {x, y}, {0, 0, 640, 480}), plat::S_OK);
}

// The selection's OBJECTTYPE; 0 when nothing is selected.
int32_t SelectedType(kelto::CDispatchPart& chart) {
    CMacroValue selection;
    Call(chart, u"SELECTION", flag::kPropertyGet, {}, selection);
    if (selection.GetType() != kelto::macro_type::kObject) return 0;
    return GetLong(*kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(selection.GetObject())), u"OBJECTTYPE");
}

// Tells an empty value from an object, so that absence can be checked without dereferencing
// anything.
bool IsEmptyMember(kelto::CDispatchPart& part, const char16_t* name) {
    CMacroValue value;
    Call(part, name, flag::kPropertyGet, {}, value);
    return value.GetType() == kelto::macro_type::kEmpty;
}

// A second chart loaded from what the embedded one saves.
plat::ComPtr<kelto::CDispatchPart> Reloaded(EmbeddedChart& embedded) {
    plat::IPersistStorage* persist = nullptr;
    EXPECT_EQ(embedded.object->QueryInterface(plat::IID_IPersistStorage, reinterpret_cast<void**>(&persist)), plat::S_OK);
    const auto saved = MemoryStorage();
    EXPECT_EQ(persist->Save(saved.Get(), false), plat::S_OK);
    persist->Release();
    void* made = nullptr;
    EXPECT_EQ(plat::TheClassRegistry().CreateInstance(kChartProgId, nullptr, plat::IID_IPersistStorage, &made), plat::S_OK);
    const auto loader = plat::ComPtr<plat::IPersistStorage>::Attach(static_cast<plat::IPersistStorage*>(made));
    EXPECT_EQ(loader->Load(saved.Get()), plat::S_OK);
    // The loader gives up its reference when this function ends, and the returned part is what the
    // caller holds the chart by.
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(loader.Get()));
}

TEST(ChartServerTest, PressesSelectTheElementUnderThem) {
    EmbeddedChart embedded;
    CMacroValue ignored;
    Call(*embedded.chart, u"ADDTITLE", flag::kMethod, {}, ignored);
    EXPECT_EQ(SelectedType(*embedded.chart), 0);
    // In turn: the title, the legend, the two axes, the plot area, series A's bar of category
    // 2, the same bar again (its point), series B's bar (the series), the chart's margin.
    const struct Case {
        int32_t x, y, objectType;
    } presses[] = {{320, 30, 534}, {600, 300, 523}, {60, 200, 546}, {300, 440, 548}, {240, 100, 516},
                   {277, 400, 518}, {277, 380, 520}, {319, 400, 518}, {5, 5, 0}};
    // The rows are one sequence and cannot be reordered freely. 277,400 selects the whole series
    // (518), and 277,380 hits the same bar and narrows the selection to its point (520). 319,400
    // then falls on the other series and selects that as a whole again, and the press in the
    // margin clears the selection.
    for (const Case& c : presses) {
        PressAt(embedded, c.x, c.y);
        EXPECT_EQ(SelectedType(*embedded.chart), c.objectType) << c.x << "," << c.y;
    }
    // The loop ended with nothing selected, so it takes two presses again to get down to the
    // point.
    PressAt(embedded, 277, 400);
    PressAt(embedded, 277, 380);
    const auto point = GetObject(*embedded.chart, u"SELECTION");
    // INDEX counts from 1, so 2 is the bar of category 2. PARENT leads from the point back to its
    // series.
    EXPECT_EQ(GetLong(*point, u"INDEX"), 2);
    EXPECT_EQ(vlk::testing::GetText(*GetObject(*point, u"PARENT"), u"NAME"), u"A");

    // A selected element that goes leaves nothing selected.
    PressAt(embedded, 320, 30);
    // The title is deleted through the selection object itself, so the selection must be dropped
    // with it or it would stand for an element that is gone.
    Call(*GetObject(*embedded.chart, u"SELECTION"), u"DELETE", flag::kMethod, {}, ignored);
    EXPECT_EQ(SelectedType(*embedded.chart), 0);
    EXPECT_TRUE(IsEmptyMember(*embedded.chart, u"TITLE"));
}

// Where series A's point 2 is drawn in the chart placed at 0,0-640,480, with its decorations.
plat::gfx::Point PointOfA(const plat::chart::SeriesDecorations& decorations) {
    plat::chart::ChartModel model = plat::chart::SampleChartModel();
    model.series[0].decorations = decorations;
    plat::gfx::TraceDevice device(plat::gfx::Size{640, 480});
    plat::chart::ChartPainter painter(device);
    plat::chart::PlotMarks marks;
    EXPECT_TRUE(plat::chart::DrawChartWith(painter, model, {0, 0, 640, 480}, &marks));
    // These indexes count from 0, so series 0 is A and point 1 is its second point.
    return marks.series.at(0).points.at(1).at;
}

TEST(ChartServerTest, PressesSelectASeriesDecorationsAndTheSelectionRemovesThem) {
    EmbeddedChart embedded;
    const auto series = GetObject(*GetObject(*embedded.chart, u"MAINGROUP"), u"SERIESCOLLECTION", {CMacroArgSpec().SetLong(1)});
    // A value of its own for each call's result.
    const auto run = [](kelto::CDispatchPart& part, const char16_t* name, std::vector<CMacroArgSpec> arguments = {}) {
        CMacroValue ignored;
        Call(part, name, flag::kMethod, std::move(arguments), ignored);
    };
    plat::chart::SeriesDecorations decorations;
    // Error bars: a press just above the bar's end.
    run(*series, u"ADDERRORBARS");
    // The local decorations repeat by hand what the call did to the embedded chart. The two have
    // to stay in step, or the position would be worked out for another drawing.
    decorations.errorBars[0].present = true;
    plat::gfx::Point at = PointOfA(decorations);
    PressAt(embedded, at.x, at.y - 6);
    EXPECT_EQ(SelectedType(*embedded.chart), 576);
    run(*GetObject(*embedded.chart, u"SELECTION"), u"DELETE");
    EXPECT_TRUE(IsEmptyMember(*series, u"ERRORBARS"));
    EXPECT_EQ(SelectedType(*embedded.chart), 0);
    // The error bars are gone from the embedded chart, so they are taken out here too before the
    // next position is worked out.
    decorations.errorBars[0].present = false;
    // Labels of two kinds: selected, and again by a second press, as one; deleted together.
    run(*series, u"ADDDATALABELS", {CMacroArgSpec().SetLong(2043)});
    run(*series, u"ADDDATALABELS", {CMacroArgSpec().SetLong(2042)});
    // Each label kind has a bit of its own, and the mask joins the two bits so that both kinds are
    // drawn together.
    decorations.labelKinds = static_cast<uint8_t>(*plat::chart::DataLabelBit(2042) | *plat::chart::DataLabelBit(2043));
    at = PointOfA(decorations);
    // On a bar a second press narrows the selection to the point; on the labels it must leave the
    // whole set selected, so both presses expect 529.
    for (int press = 0; press < 2; ++press) {
        PressAt(embedded, at.x, at.y - 12);
        EXPECT_EQ(SelectedType(*embedded.chart), 529);
    }
    const auto labels = GetObject(*embedded.chart, u"SELECTION");
    // Two kinds are shown, but TYPE gives just one number, 2042.
    EXPECT_EQ(GetLong(*labels, u"TYPE"), 2042);
    EXPECT_EQ(vlk::testing::GetText(*GetObject(*labels, u"PARENT"), u"NAME"), u"A");
    run(*labels, u"DELETE");
    CMacroValue left;
    // Asks for 2043, the kind that TYPE did not name, to show that the one delete took both.
    Call(*series, u"DATALABELS", flag::kPropertyGet, {CMacroArgSpec().SetLong(2043)}, left);
    EXPECT_EQ(left.GetType(), kelto::macro_type::kEmpty);
    // The object outlives the labels it stood for, and using it now raises an error.
    EXPECT_THROW(GetLong(*labels, u"OBJECTTYPE"), kelto::CMacroException);
    decorations.labelKinds = 0;
    // The second trend line, a moving average of two points: a press on it between points 1 and 2.
    run(*series, u"ADDTERMTRENDLINE", {CMacroArgSpec().SetLong(2)});
    decorations.trendLines[1].present = true;
    // Drawn here and not through PointOfA, because this press needs the heights of two points.
    plat::chart::ChartModel model = plat::chart::SampleChartModel();
    model.series[0].decorations = decorations;
    plat::gfx::TraceDevice device(plat::gfx::Size{640, 480});
    plat::chart::ChartPainter painter(device);
    plat::chart::PlotMarks marks;
    ASSERT_TRUE(plat::chart::DrawChartWith(painter, model, {0, 0, 640, 480}, &marks));
    const auto& points = marks.series.at(0).points;
    // The average of points 1 and 2 is drawn at point 2's x, halfway between the two heights. With
    // the points at y 300 and 200, for example, the press goes to y 250.
    PressAt(embedded, points.at(1).at.x, (points.at(0).at.y + points.at(1).at.y) / 2);
    EXPECT_EQ(SelectedType(*embedded.chart), 587);
    run(*GetObject(*embedded.chart, u"SELECTION"), u"DELETE");
    CMacroValue trend;
    // Asking for the deleted line by its number gives an empty value, not an exception.
    Call(*series, u"TERMTRENDLINE", flag::kMethod, {CMacroArgSpec().SetLong(2)}, trend);
    EXPECT_EQ(trend.GetType(), kelto::macro_type::kEmpty);
}

TEST(ChartServerTest, ASelectionThatChangesTellsTheView) {
    // Works on the document without a server object around it, so that its two listeners can be
    // counted separately.
    ChartDocument document(plat::chart::SampleChartModel());
    int told = 0, edits = 0;
    document.SetViewListener([&] { ++told; });
    document.SetEditListener([&] { ++edits; });
    document.Select({plat::chart::ChartElementKind::kSeries, 1});
    // Selecting what is already selected is no change, so the view is told once for the two calls.
    document.Select({plat::chart::ChartElementKind::kSeries, 1});
    EXPECT_EQ(told, 1);
    // An empty selection counts as a change when something was selected, which brings the count to
    // 2.
    document.Select({});
    EXPECT_EQ(told, 2);
    EXPECT_EQ(edits, 0);  // a selection is no edit: nothing is saved for it
}

TEST(ChartServerTest, SelectedSeriesPointsAndLabelsKeepValueFormatsThroughASave) {
    EmbeddedChart embedded;
    const auto put = [](kelto::CDispatchPart& part, const char16_t* name, CMacroArgSpec value) {
        CMacroValue ignored;
        Call(part, name, flag::kPropertyPut, {value}, ignored);
    };
    const auto linked = [](kelto::CDispatchPart& part) {
        CMacroValue value;
        Call(part, u"CELLFORMATLINKED", flag::kPropertyGet, {}, value);
        return value.ToBool();
    };
    // Series A's bar of category 2, then its point.
    PressAt(embedded, 277, 400);
    // This object stays bound to the series. It is used again after the selection has moved on to
    // the point.
    const auto series = GetObject(*embedded.chart, u"SELECTION");
    EXPECT_EQ(vlk::testing::GetText(*series, u"NUMBERFORMAT"), u"");
    EXPECT_FALSE(linked(*series));
    put(*series, u"NUMBERFORMAT", CMacroArgSpec().SetWide(u"[L;General]"));
    put(*series, u"CELLFORMATLINKED", CMacroArgSpec().SetBool(true));
    PressAt(embedded, 277, 380);
    const auto point = GetObject(*embedded.chart, u"SELECTION");
    EXPECT_EQ(GetLong(*point, u"OBJECTTYPE"), 520);
    // The point's own format is empty although its series has just been given one, so the two are
    // kept apart and the point does not report the series' format.
    EXPECT_EQ(vlk::testing::GetText(*point, u"NUMBERFORMAT"), u"");
    put(*point, u"NUMBERFORMAT", CMacroArgSpec().SetWide(u"0.0"));
    // The labels of series B take the series' format.
    const auto second = GetObject(*GetObject(*embedded.chart, u"MAINGROUP"), u"SERIESCOLLECTION", {CMacroArgSpec().SetLong(2)});
    // ADDDATALABELS returns the labels object, so adding and fetching are a single call.
    const auto labels = GetObject(*second, u"ADDDATALABELS", {CMacroArgSpec().SetLong(2056)});
    put(*labels, u"NUMBERFORMAT", CMacroArgSpec().SetWide(u"!(0.0%!);!(-0.0%!)"));
    EXPECT_EQ(vlk::testing::GetText(*second, u"NUMBERFORMAT"), u"!(0.0%!);!(-0.0%!)");
    // A text past the model's bound is refused and changes nothing.
    const std::u16string longFormat(5000, u'0');
    EXPECT_THROW(put(*series, u"NUMBERFORMAT", CMacroArgSpec().SetWide(longFormat.c_str())), kelto::CMacroException);
    EXPECT_EQ(vlk::testing::GetText(*series, u"NUMBERFORMAT"), u"[L;General]");

    const auto loaded = Reloaded(embedded);
    const auto collection = GetObject(*GetObject(*loaded, u"MAINGROUP"), u"SERIESCOLLECTION");
    const auto first = GetObject(*collection, u"ITEM", {CMacroArgSpec().SetLong(1)});
    EXPECT_EQ(vlk::testing::GetText(*first, u"NUMBERFORMAT"), u"[L;General]");
    EXPECT_TRUE(linked(*first));
    EXPECT_EQ(vlk::testing::GetText(*GetObject(*collection, u"ITEM", {CMacroArgSpec().SetLong(2)}), u"NUMBERFORMAT"),
              u"!(0.0%!);!(-0.0%!)");
    // This point belongs to the embedded chart, not to the loaded one: its own format is still
    // there after the save.
    EXPECT_EQ(vlk::testing::GetText(*point, u"NUMBERFORMAT"), u"0.0");
}

TEST(ChartServerTest, ASeriesMovedToTheSubGroupMakesItAndIsKept) {
    EmbeddedChart embedded;
    EXPECT_TRUE(IsEmptyMember(*embedded.chart, u"SUBGROUP"));
    const auto series = GetObject(*GetObject(*embedded.chart, u"MAINGROUP"), u"SERIESCOLLECTION", {CMacroArgSpec().SetLong(2)});
    // Group 3 is refused; 1 is the main group and 2 the sub group.
    EXPECT_THROW(PutLong(*series, u"CHARTGROUP", 3), kelto::CMacroException);
    PutLong(*series, u"CHARTGROUP", 2);
    const auto sub = GetObject(*embedded.chart, u"SUBGROUP");
    ASSERT_TRUE(sub);
    // The sub group comes into being with the first series moved into it and starts as kind 3,
    // before its TYPE has been put.
    EXPECT_EQ(GetLong(*sub, u"TYPE"), 3);
    PutLong(*sub, u"TYPE", 4);
    // The sub group has a kind of its own, so putting 4 there leaves the chart's TYPE at 1.
    EXPECT_EQ(GetLong(*embedded.chart, u"TYPE"), 1);
    EXPECT_EQ(GetLong(*GetObject(*GetObject(*embedded.chart, u"MAINGROUP"), u"SERIESCOLLECTION"), u"COUNT"), 1);
    const auto subSeries = GetObject(*sub, u"SERIESCOLLECTION");
    EXPECT_EQ(GetLong(*subSeries, u"COUNT"), 1);
    // Each group numbers its series from 1, so B, the chart's second series, is item 1 here.
    EXPECT_EQ(vlk::testing::GetText(*GetObject(*subSeries, u"ITEM", {CMacroArgSpec().SetLong(1)}), u"NAME"), u"B");
    // The series object was fetched before the move and still stands for B. Its PARENT is now the
    // sub group, known by its kind 4.
    EXPECT_EQ(GetLong(*GetObject(*series, u"PARENT"), u"TYPE"), 4);
    // A series added to the sub group joins it.
    CMacroValue ignored;
    // The new series lands in the group whose collection was asked, next to B, which makes two.
    Call(*subSeries, u"ADD", flag::kMethod, {CMacroArgSpec().SetWide(u"C")}, ignored);
    EXPECT_EQ(GetLong(*subSeries, u"COUNT"), 2);

    const auto loaded = Reloaded(embedded);
    ASSERT_TRUE(loaded);
    const auto loadedSub = GetObject(*loaded, u"SUBGROUP");
    ASSERT_TRUE(loadedSub);
    EXPECT_EQ(GetLong(*loadedSub, u"TYPE"), 4);
    EXPECT_EQ(GetLong(*GetObject(*loadedSub, u"SERIESCOLLECTION"), u"COUNT"), 2);

    PutLong(*series, u"CHARTGROUP", 1);
    // With B moved back, C has become item 1 of the sub group. The sub group ends when its last
    // series leaves, so both moves are needed before SUBGROUP reads empty.
    PutLong(*GetObject(*subSeries, u"ITEM", {CMacroArgSpec().SetLong(1)}), u"CHARTGROUP", 1);
    EXPECT_TRUE(IsEmptyMember(*embedded.chart, u"SUBGROUP"));
}

TEST(ChartServerTest, TextsAxisLabelsAndTitlePositionsAreKept) {
    EmbeddedChart embedded;
    CMacroValue ignored;
    const auto labels = GetObject(*embedded.chart, u"LABELS");
    Call(*labels, u"ADD", flag::kMethod, {CMacroArgSpec().SetWide(u"表示文字列")}, ignored);
    const auto text = GetObject(*labels, u"ITEM", {CMacroArgSpec().SetLong(1)});
    EXPECT_EQ(GetLong(*text, u"OBJECTTYPE"), 589);
    // 1001 is refused before 100 is put, and the 100 is what has to come back after loading.
    EXPECT_THROW(PutLong(*text, u"LEFT", 1001), kelto::CMacroException);
    PutLong(*text, u"LEFT", 100);
    const auto title = GetObject(*embedded.chart, u"ADDTITLE");
    Call(*title, u"POSITION", flag::kPropertyPut, {CMacroArgSpec().SetWide(u"上")}, ignored);
    const auto subTitle = GetObject(*embedded.chart, u"ADDSUBTITLE");
    EXPECT_EQ(GetLong(*subTitle, u"OBJECTTYPE"), 535);
    const auto axis = GetObject(*embedded.chart, u"CATEGORYAXIS");
    EXPECT_EQ(GetLong(*axis, u"OBJECTTYPE"), 548);
    PutLong(*axis, u"CLASSTYPE", 2);
    const auto ticks = GetObject(*axis, u"LABELS");
    EXPECT_EQ(GetLong(*ticks, u"OBJECTTYPE"), 549);
    PutLong(*ticks, u"TYPE", 3);
    PutLong(*ticks, u"VISIBLE", 0);
    const auto valueAxis = GetObject(*embedded.chart, u"AXIS", {CMacroArgSpec().SetLong(2044)});
    // The category axis took a CLASSTYPE above, but the value axis refuses this put.
    EXPECT_THROW(PutLong(*valueAxis, u"CLASSTYPE", 1), kelto::CMacroException);
    // The value axis has no attached label until one is added, and the member reads as empty until
    // then.
    EXPECT_TRUE(IsEmptyMember(*valueAxis, u"ATTACHLABEL"));
    // The spaces at both ends are part of the text and have to come back from the saved chart
    // untrimmed.
    const auto unit = GetObject(*valueAxis, u"ADDATTACHLABEL", {CMacroArgSpec().SetWide(u" (単位:) ")});
    EXPECT_EQ(GetLong(*unit, u"OBJECTTYPE"), 553);
    PutLong(*valueAxis, u"CELLFORMATLINKED", 1);

    const auto loaded = Reloaded(embedded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(vlk::testing::GetText(*GetObject(*loaded, u"TITLE"), u"POSITION"), u"上");
    const auto loadedText = GetObject(*GetObject(*loaded, u"LABELS"), u"ITEM", {CMacroArgSpec().SetLong(1)});
    EXPECT_EQ(vlk::testing::GetText(*loadedText, u"TEXT"), u"表示文字列");
    EXPECT_EQ(GetLong(*loadedText, u"LEFT"), 100);
    const auto loadedAxis = GetObject(*loaded, u"CATEGORYAXIS");
    EXPECT_EQ(GetLong(*loadedAxis, u"CLASSTYPE"), 2);
    EXPECT_EQ(GetLong(*GetObject(*loadedAxis, u"LABELS"), u"TYPE"), 3);
    // Hidden tick labels are still an object that can be fetched, unlike a hidden legend, so their
    // kind and visibility can both be read after loading.
    EXPECT_EQ(GetLong(*GetObject(*loadedAxis, u"LABELS"), u"VISIBLE"), 0);
    const auto loadedUnit = GetObject(*GetObject(*loaded, u"AXIS", {CMacroArgSpec().SetLong(2044)}), u"ATTACHLABEL");
    EXPECT_EQ(vlk::testing::GetText(*loadedUnit, u"TEXT"), u" (単位:) ");
    EXPECT_EQ(GetLong(*GetObject(*loaded, u"AXIS", {CMacroArgSpec().SetLong(2044)}), u"CELLFORMATLINKED"), 1);
    // A pie has no category axis.
    PutLong(*embedded.chart, u"TYPE", 7);
    EXPECT_TRUE(IsEmptyMember(*embedded.chart, u"CATEGORYAXIS"));
}

}  // namespace
}  // namespace kchart
