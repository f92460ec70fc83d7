// The chart's figures on the clipboard: the figure range's COPY and CUT (one undo step) and the
// chart's FIGUREPASTE, which reads what the clipboard holds as untrusted and lands the figures
// offset from where they were copied.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <vector>

#include "chartserver/chart_figure_clipboard.h"
#include "chartserver/chart_object.h"
#include "chartserver/chart_server.h"
#include "common/runtime/macro_error.h"
#include "platform/chart/chart_figure_bytes.h"
#include "platform/com/clipboard_formats.h"
#include "platform/win/clipboard.h"
#include "tests/support/dispatch_calls.h"

namespace kchart {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using plat::chart::ChartFigure;
namespace flag = kelto::invoke_flag;

// One chart of the server driven by member name.
struct FigureChart {
    plat::ComPtr<kelto::CDispatchPart> chart = CreateChartServerObject(u"VL.Chart.1");

    // The member's answer as a long (0 for an object or nothing).
    int32_t Call(kelto::CDispatchPart& part, const char16_t* name, std::vector<CMacroArgSpec> arguments = {},
                 uint32_t flags = flag::kMethod) {
        CMacroValue result;
        vlk::testing::Invoke(part, name, flags, std::move(arguments), result);
        return result.GetType() == kelto::macro_type::kObject ? 0 : result.ToLong();
    }
    plat::ComPtr<kelto::CDispatchPart> Part(kelto::CDispatchPart& part, const char16_t* name) {
        CMacroValue value;
        vlk::testing::Invoke(part, name, flag::kPropertyGet, {}, value);
        return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(value.GetObject()));
    }
    plat::ComPtr<kelto::CDispatchPart> Drawing() { return Part(*chart, u"FIGURE"); }
    plat::ComPtr<kelto::CDispatchPart> Range() { return Part(*Drawing(), u"RANGE"); }
    void Draw(int32_t mode, int32_t x) {
        Call(*Drawing(), u"ENTEREDITMODE", {CMacroArgSpec().SetLong(mode)});
        Call(*Drawing(), u"DRAWFIGURE", {CMacroArgSpec().SetLong(x), CMacroArgSpec().SetLong(100), CMacroArgSpec().SetLong(x + 500),
                                         CMacroArgSpec().SetLong(900)});
    }
    const std::vector<ChartFigure>& Figures() {
        return dynamic_cast<CChartObject*>(chart->GetOuterObject())->Document()->Model().figures;
    }
    bool Paste() { return Call(*chart, u"FIGUREPASTE") != 0; }
};

kelto::MacroErrorCode ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const kelto::CMacroException& error) {
        kelto::ResetMacroError();
        return error.GetError().code;
    }
    return kelto::MacroErrorCode::kNone;
}

// The figures moved as a paste places them.
std::vector<ChartFigure> Moved(std::vector<ChartFigure> figures, int32_t dx, int32_t dy) {
    for (ChartFigure& figure : figures) {
        for (plat::gfx::Point& point : figure.points) point = {point.x + dx, point.y + dy};
    }
    return figures;
}

std::vector<ChartFigure> PastePlaced(std::vector<ChartFigure> figures) {
    return Moved(std::move(figures), kFigurePasteOffset, kFigurePasteOffset);
}

void PutOnClipboard(uint32_t format, std::vector<uint8_t> bytes) {
    ASSERT_TRUE(plat::win::OpenClipboard(0));
    ASSERT_TRUE(plat::win::EmptyClipboard());
    ASSERT_TRUE(plat::win::SetClipboardData(format, std::move(bytes)));
    plat::win::CloseClipboard();
}

void EmptyTheClipboard() {
    ASSERT_TRUE(plat::win::OpenClipboard(0));
    ASSERT_TRUE(plat::win::EmptyClipboard());
    plat::win::CloseClipboard();
}

TEST(ChartFigureClipboardTest, CopiedFiguresPasteIntoAnotherChartAndACutIsOneUndoStep) {
    FigureChart source;
    source.Call(*source.chart, u"FIGURESTART");
    source.Draw(1, 100);
    source.Draw(2, 2000);
    source.Draw(4, 4000);
    source.Call(*source.Range(), u"SELECT", {CMacroArgSpec().SetLong(2)});
    source.Call(*source.Range(), u"COPY");
    const std::vector<ChartFigure> drawn = source.Figures();

    // Pasted outside figure mode they are kept, offset from where they were copied; in it they
    // are also the selection.
    FigureChart target;
    EXPECT_TRUE(target.Paste());
    const std::vector<ChartFigure> placed = PastePlaced({drawn[1]});
    EXPECT_EQ(target.Figures(), placed);
    target.Call(*target.chart, u"FIGURESTART");
    EXPECT_TRUE(target.Paste());
    EXPECT_EQ(target.Figures(), (std::vector<ChartFigure>{placed[0], placed[0]}));
    EXPECT_EQ(target.Call(*target.Range(), u"COUNT", {}, flag::kPropertyGet), 1);

    // Cut: the selected figures, in the chart's order, leave it; one undo brings them back.
    source.Call(*source.Range(), u"SELECT", {CMacroArgSpec().SetLong(3)});
    source.Call(*source.Range(), u"CUT");
    EXPECT_EQ(source.Figures(), (std::vector<ChartFigure>{drawn[0], drawn[1]}));
    source.Call(*source.chart, u"XVLUNDO");
    EXPECT_EQ(source.Figures(), drawn);
    std::vector<ChartFigure> onClipboard;
    ASSERT_EQ(FiguresOnClipboard(onClipboard), ClipboardFigures::kRead);
    EXPECT_EQ(onClipboard, PastePlaced({drawn[2]}));

    // With nothing selected neither changes the clipboard or the chart.
    source.Call(*source.Range(), u"CLEARSELECT");
    source.Call(*source.Range(), u"CUT");
    source.Call(*source.Range(), u"COPY");
    EXPECT_EQ(source.Figures(), drawn);
    ASSERT_EQ(FiguresOnClipboard(onClipboard), ClipboardFigures::kRead);
    EXPECT_EQ(onClipboard, PastePlaced({drawn[2]}));
}

// Pasted figures move together by the offset, less near the far edges, never out of the
// figure space; what is copied stays as it was.
TEST(ChartFigureClipboardTest, PastedFiguresLandOffsetAndStayInsideTheFigureSpace) {
    constexpr int32_t span = plat::chart::kFigureSpan;
    struct Case {
        std::vector<plat::gfx::Point> points;
        int32_t dx;
        int32_t dy;
    };
    const Case cases[] = {
        {{{0, 0}, {1000, 1000}}, kFigurePasteOffset, kFigurePasteOffset},
        {{{100, 100}, {span - 50, 2000}}, 50, kFigurePasteOffset},
        {{{100, 100}, {3000, span}}, kFigurePasteOffset, 0},
        {{{span, span}, {span, span - 1}}, 0, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        ChartFigure line;
        line.points = cases[i].points;
        ChartFigure box;
        box.kind = plat::chart::FigureKind::kRectangle;
        box.points = {{10, 20}, {30, 40}};
        const std::vector<ChartFigure> copied = {line, box};
        ASSERT_TRUE(PutFiguresOnClipboard(copied)) << i;
        std::vector<ChartFigure> pasted;
        ASSERT_EQ(FiguresOnClipboard(pasted), ClipboardFigures::kRead) << i;
        EXPECT_EQ(pasted, Moved(copied, cases[i].dx, cases[i].dy)) << i;
        for (const ChartFigure& figure : pasted) EXPECT_TRUE(plat::chart::IsValidFigure(figure)) << i;
    }
}

TEST(ChartFigureClipboardTest, BadOrTooManyFiguresAreRefusedAndTheChartKeepsItsOwn) {
    FigureChart chart;
    chart.Call(*chart.chart, u"FIGURESTART");
    chart.Draw(3, 100);
    const std::vector<ChartFigure> kept = chart.Figures();

    EmptyTheClipboard();
    EXPECT_FALSE(chart.Paste());

    const uint32_t format = plat::RegisterClipboardFormat(kFigureClipboardFormat);
    std::vector<uint8_t> cut = plat::chart::EncodeFigures(kept);
    cut.pop_back();
    const std::vector<ChartFigure> many(plat::chart::kMaxFigures, kept[0]);
    const std::vector<std::vector<uint8_t>> refused = {{}, {1, 2, 3, 4, 5, 6, 7, 8}, cut, plat::chart::EncodeFigures(many)};
    for (size_t i = 0; i < refused.size(); ++i) {
        PutOnClipboard(format, refused[i]);
        EXPECT_EQ(ErrorOf([&] { chart.Paste(); }), kelto::MacroErrorCode::kInvalidCall) << i;
        EXPECT_EQ(chart.Figures(), kept) << i;
    }

    // The clipboard held open elsewhere: a copy is refused, a paste finds nothing.
    chart.Call(*chart.Range(), u"SELECTALL");
    ASSERT_TRUE(plat::win::OpenClipboard(0));
    EXPECT_EQ(ErrorOf([&] { chart.Call(*chart.Range(), u"CUT"); }), kelto::MacroErrorCode::kInvalidCall);
    EXPECT_FALSE(chart.Paste());
    plat::win::CloseClipboard();
    EXPECT_EQ(chart.Figures(), kept);
}

}  // namespace
}  // namespace kchart
