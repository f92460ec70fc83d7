/*
 * Gives the line services a document side whose answers are plain fields that a test can set. A
 * query goes from the services to the cursor, which hands out the area context, and the context
 * answers from its fields. Both doubles also record what they are asked, such as the lines moved
 * to, the bands tried and the paragraph loaded, so that tests can check it afterwards. The test
 * class ties them together: its set-up lays out the text, spaces the lines evenly and then gives
 * the cursor its context, which is null until that point.
 */
#pragma once
// A laid-out line table with its services over a fixed area context and a layout cursor that
// accepts every band of one box: the text has two paragraphs, 25 full-width characters and
// "a b<tab>" with two more, on lines of ten characters; every line is 150 high in the print
// image and in the draft view.

#include <limits>
#include <map>
#include <set>
#include <vector>

#include "control/layout/line_services.h"
#include "line_building_fixture.h"

namespace vlk::testing {

inline constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
inline constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

class FixedAreaContext : public ILineAreaContext {
public:
    void LoadParagraph(int32_t pos) override { loadedParagraph = pos; }
    void SetFieldNesting(int32_t pos, int32_t depth) override {
        nestedPos = pos;
        nestedDepth = depth;
    }
    CALineCharScale GetBaseCharScale() override { return baseScale; }
    CALineCharScale GetCurrentCharScale() override { return currentScale; }
    int32_t GetStdTextHeight() override { return stdHeight; }
    int32_t GetClearance() override { return clearance; }
    int32_t GetSpaceAboveLines() override { return spaceAbove; }
    int32_t GetSpaceBelowLines() override { return spaceBelow; }
    int32_t GetLineAdvance() override { return lineAdvance; }
    int32_t GetCharacterPitch() override { return pitch; }
    void GetPitchSpread(int32_t& base, int32_t& extra) override {
        base = spreadBase;
        extra = spreadExtra;
    }
    int32_t GetParaPitchWord() override { return pitchWord; }
    int32_t GetCharSize() override { return kCharSize; }
    bool IsFullWidthCode(uint16_t code) override { return code >= 0x3000; }
    // The stop lies strictly to the right of x: 399 gives 400, and 400 gives 800.
    int32_t NextTabStop(int32_t x) override { return (x / 400 + 1) * 400; }
    int32_t GetTableEditSetting() override { return 3; }
    void ResetLineState() override { ++lineStateResets; }
    // The answer belongs to the paragraph of the last LoadParagraph call, so a caller has to load
    // first. The initial -2 is no paragraph start.
    bool IsDraftHidden() override { return hiddenParagraphs.count(loadedParagraph) != 0; }
    int ReadObjectItem(int32_t pos, int32_t& subKind, int32_t& value) override {
        const auto found = objects.find(pos);
        // A position without an entry leaves both output arguments unchanged.
        if (found == objects.end()) return 0;
        subKind = found->second.first;
        value = found->second.second;
        return 1;
    }

    std::map<int32_t, std::pair<int32_t, int32_t>> objects;  // position: {sub-kind, value}
    std::set<int32_t> hiddenParagraphs;                        // starts of draft-hidden ones

    int32_t loadedParagraph = -2;
    int32_t lineStateResets = 0;
    int32_t nestedPos = -2;
    int32_t nestedDepth = -2;
    CALineCharScale baseScale{100, 100, 1000, 1000};
    // Differs from baseScale in its first number, so a test can tell which of the two was used.
    CALineCharScale currentScale{200, 100, 1000, 1000};
    int32_t stdHeight = 100;
    int32_t clearance = 20;
    int32_t spaceAbove = 5;
    int32_t spaceBelow = 7;
    int32_t lineAdvance = 10;
    int32_t pitch = 100;
    int32_t spreadBase = 1000;
    int32_t spreadExtra = 0;
    int32_t pitchWord = 100;
};

class OneBoxCursor : public ILineLayoutCursor {
public:
    ILineAreaContext* MoveToLine(int32_t line, int32_t /*keep*/) override {
        moves.push_back(line);
        return context;
    }
    ILineAreaContext* CurrentAreaContext() override { return context; }
    int CurrentBoxEdges(int32_t& left, int32_t& right) override {
        left = boxLeft;
        right = boxRight;
        return 1;
    }
    int GetLineMetrics(int32_t line, CALineRect& rect) override {
        const auto found = metrics.find(line);
        if (found == metrics.end()) return 0;
        rect = found->second;
        return 1;
    }
    int CurrentLine(int32_t& line, int32_t& top) override {
        // A negative cursorLine, the default, means that there is no current line.
        if (cursorLine < 0) return 0;
        line = cursorLine;
        top = cursorTop;
        return 1;
    }
    bool AsksClearance() override { return asksClearance; }
    // The band is recorded even when it is refused. The result is -1 when it starts at or below
    // the box bottom, 0 when the frame blocks it and 1 when one stretch is free. Touching the
    // frame is allowed: with a frame from 300 to 400, the band 200 to 300 passes and 200 to 301
    // does not.
    int32_t BandStretches(int32_t top, int32_t bottom, int32_t& left, int32_t& right) override {
        bands.push_back({top, bottom});
        if (top >= boxBottom) return -1;
        // A frame across the box refuses the bands that reach into it.
        if (bottom > frameTop && top < frameBottom) return 0;
        left = boxLeft;
        right = boxRight;
        return 1;
    }
    void StopAt(int32_t line) override { stops.push_back(line); }
    int CurrentBoxLines(int32_t& firstLine, int32_t& lastLine, int32_t& flowTop) override {
        firstLine = boxFirstLine;
        lastLine = boxLastLine;
        flowTop = boxTop;
        return 1;
    }
    bool AllowsObjectRunRestart() override { return allowsRestart; }
    bool BoxBeginsAt(int32_t line) override { return line == confirmedBoxStart; }
    void RestartAt(int32_t line) override { restarts.push_back(line); }
    void DraftPositionsChanging() override { ++draftChanges; }
    // The counter is back at 0 once there have been as many frees as collections.
    void CollectObstacles() override { ++collected; }
    void FreeObstacles() override { --collected; }

    ILineAreaContext* context = nullptr;
    std::vector<int32_t> moves;
    std::vector<std::pair<int32_t, int32_t>> bands;
    std::vector<int32_t> stops;
    std::map<int32_t, CALineRect> metrics;
    int32_t boxLeft = 100;
    int32_t boxRight = 1100;
    int32_t boxBottom = 5000;
    // No band bottom can exceed the maximum, so by default there is no frame.
    int32_t frameTop = std::numeric_limits<int32_t>::max();
    int32_t frameBottom = std::numeric_limits<int32_t>::max();
    std::vector<int32_t> restarts;
    bool allowsRestart = true;
    int32_t confirmedBoxStart = -1;
    int32_t boxFirstLine = 0;
    int32_t boxLastLine = 8;
    int32_t boxTop = 0;
    int32_t collected = 0;
    int32_t draftChanges = 0;
    int32_t cursorLine = -1;
    int32_t cursorTop = 0;
    bool asksClearance = false;
};

class LineServicesTest : public LineBuildingTest {
protected:
    static constexpr int32_t kLineStep = 150;

    void SetUp() override {
        SetText(Kana(25) + u"\n" + u"a b\t" + Kana(2));
        starts = LayOut();
        for (int32_t i = 0; i < table.LineCount(); ++i) {
            // The end mark gets a position too, 4 * 150 = 600. Y and DraftY stay equal until a
            // test or a recomputation changes one of them.
            table.GetLine(i)->Y = table.GetLine(i)->DraftY = i * kLineStep;
        }
        cursor.context = &area;
    }

    std::vector<int32_t> starts;
    FixedAreaContext area;
    OneBoxCursor cursor;
    // Declared after cursor, whose address it takes; the context behind the cursor is set later,
    // in SetUp.
    CALineServices services{table, &cursor};
};

}  // namespace vlk::testing
