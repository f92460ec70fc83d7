/*
 * Checks the packing of view settings into small records of little-endian 16-bit words and the
 * reading back of those records. A test usually fills one settings object, packs it, looks at
 * single words and unpacks them into a second object. Because unpacking writes over existing
 * settings, that second object is often given other values first, to show what the record sets and
 * what it leaves alone. Several values come back changed, since the record has room for a few
 * steps or a scaled number, and the tables give both the written and the read value. The full flag
 * has to be the same for packing and unpacking.
 */
#include "control/view/panes/compact_view_records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/util/byte_order.h"

namespace vlk {
namespace {

// Loads the two bytes at index * 2 without a bounds check, so the index has to lie within the
// record.
uint16_t RecordWord(std::span<const uint8_t> bytes, size_t index) { return plat::LoadLittle<uint16_t>(bytes.data() + index * 2); }

// Builds a record by hand, for words that packing would not produce. The words after the third
// stay 0.
ScreenRecordBytes ScreenRecordOf(uint16_t w0, uint16_t w1, uint16_t w2) {
    ScreenRecordBytes bytes{};
    plat::StoreLittle<uint16_t>(bytes.data(), w0);
    plat::StoreLittle<uint16_t>(bytes.data() + 2, w1);
    plat::StoreLittle<uint16_t>(bytes.data() + 4, w2);
    return bytes;
}

TEST(CompactViewRecordsTest, ImageZoomCodesAndTheZoomsTheyReadBackAs) {
    constexpr int32_t kKept = 123;  // the zoom of the settings read into, kept by the fitting kinds
    const struct {
        int32_t zoomSpecial;
        int32_t zoom;
        bool full;
        // The low half is the kind of zoom and goes to word 1, the high half goes to word 2. A
        // zoom of its own has kind 12 and is scaled by 78/100: 150 gives 117 in the high half.
        // Code 8 is written this way with or without full, code 0 only with it; without full, code
        // 0 becomes kind 7 and loses its number.
        uint32_t code;
        int32_t readZoom;
        int32_t readSpecial;
    } cases[] = {
        {104, 100, false, 0x01690001, 150, 104},  // the fixed zoom of the kind, not the code's name
        {100, 100, false, 0x01690005, 25, 100},
        {101, 100, false, 0x01690004, 50, 101},
        {102, 100, false, 0x01690003, 75, 102},
        {103, 100, false, 0x01690002, 100, 103},
        {107, 100, false, 0x01690000, 200, 105},
        {1, 100, false, 0x01690006, kKept, 1},
        {7, 100, false, 0x01690006, kKept, 1},
        {3, 100, false, 0x01690008, kKept, 3},
        {6, 100, false, 0x0169000B, kKept, 6},
        {2, 100, false, 0x01690007, kKept, 2},
        {109, 100, false, 0x01690007, kKept, 2},
        {8, 100, false, (78u << 16) | 12, 100, 0},
        {8, 150, false, (117u << 16) | 12, 150, 0},
        {0, 150, true, (117u << 16) | 12, 150, 0},  // scaled like code 8, so it reads back as written
        {0, 150, false, 0x01690007, kKept, 2},
        {0, 1, true, (1u << 16) | 12, 25, 0},  // scaled to less than 1: written as 1, not as "none";
                                                // read back as the smallest zoom
    };
    for (const auto& c : cases) {
        const std::string label = "zoomSpecial " + std::to_string(c.zoomSpecial) + " zoom " + std::to_string(c.zoom);
        CViewSettings written;
        written.Image().zoomSpecial = c.zoomSpecial;
        written.Image().zoom = c.zoom;
        EXPECT_EQ(ImageZoomCode(written.Image(), c.full), c.code) << label;
        const ScreenRecordBytes bytes = PackScreenRecord(written, c.full);
        // Compares the low four bits alone, because word 1 also carries the draft zoom in bits
        // 0x600.
        EXPECT_EQ(RecordWord(bytes, 1) & 0xF, c.code & 0xF) << label;
        EXPECT_EQ(RecordWord(bytes, 2), c.code >> 16) << label;
        EXPECT_EQ(RecordWord(bytes, 3), 0) << label;
        CViewSettings read;
        // Differs from the zooms in the table, so a kind that stores no number can be seen to
        // leave the old zoom in place.
        read.Image().zoom = kKept;
        UnpackScreenRecord(bytes, c.full, read);
        EXPECT_EQ(read.Image().zoom, c.readZoom) << label;
        EXPECT_EQ(read.Image().zoomSpecial, c.readSpecial) << label;
    }
}

TEST(CompactViewRecordsTest, AZoomOfItsOwnIsReadAsAUsableZoom) {
    const struct {
        uint16_t kind;
        uint16_t high;
        int32_t zoom;
    } cases[] = {{12, 78, 100}, {12, 0, 100}, {15, 39, 50}, {12, 0xFFFF, 800}};
    for (const auto& c : cases) {
        CViewSettings read;
        UnpackScreenRecord(ScreenRecordOf(0x1, c.kind, c.high), false, read);
        EXPECT_EQ(read.Image().zoom, c.zoom) << "kind " << c.kind << " high " << c.high;
        EXPECT_EQ(read.Image().zoomSpecial, 0);
    }
}

TEST(CompactViewRecordsTest, TheDraftZoomIsWrittenAsOneOfThreeSteps) {
    const struct {
        int32_t zoom;
        uint16_t bits;
        int32_t readZoom;
        int32_t readCode;
    } cases[] = {{67, 0x200, 67, 102}, {90, 0, 100, 104}, {56, 0x200, 67, 102}, {80, 0x200, 67, 102},
                 {81, 0, 100, 104},    {55, 0x400, 50, 101}, {25, 0x400, 50, 101}};
    for (const auto& c : cases) {
        CViewSettings written;
        written.Draft().zoom = c.zoom;
        const ScreenRecordBytes bytes = PackScreenRecord(written, false);
        EXPECT_EQ(RecordWord(bytes, 1) & 0x600, c.bits) << "zoom " << c.zoom;
        CViewSettings read;
        UnpackScreenRecord(bytes, false, read);
        EXPECT_EQ(read.Draft().zoom, c.readZoom) << "zoom " << c.zoom;
        EXPECT_EQ(read.Draft().zoomSpecial, c.readCode) << "zoom " << c.zoom;
    }
    CViewSettings read;
    // Values that none of the three steps gives, so the checks show that a record with both bits
    // set changes neither field.
    read.Draft().zoom = 123;
    read.Draft().zoomSpecial = 7;
    UnpackScreenRecord(ScreenRecordOf(0x1, 0x600, 0x169), false, read);
    EXPECT_EQ(read.Draft().zoom, 123) << "both bits keep the draft zoom";
    EXPECT_EQ(read.Draft().zoomSpecial, 7);
}

// A switch the screen record carries: how a test changes it from the defaults and reads it back.
struct ScreenSwitch {
    const char* name;
    // Passed to both packing and unpacking. A switch marked true must also stay at its default
    // when the record is handled without full.
    bool full;
    std::function<void(CViewSettings&)> change;
    // Returns 64 bits so that masked unsigned flags and signed values such as -1 both fit.
    std::function<int64_t(const CViewSettings&)> read;
};

TEST(CompactViewRecordsTest, DisplaySwitchesComeBackAsWritten) {
    const auto markOf = [](int32_t target, uint32_t bit) {
        // Captures target and bit by copy, because the returned function outlives this call. It
        // gives the masked bit itself, for example 0x800, and not 1.
        return [=](const CViewSettings& s) -> int64_t { return s.GetTargetBlock(target).markFlags & bit; };
    };
    const ScreenSwitch switches[] = {
        {"vertical ruler", false, [](CViewSettings& s) { s.SetVRuler(0, kTargetAll); }, markOf(kTargetPrint, 0x4)},
        {"horizontal ruler", false, [](CViewSettings& s) { s.SetHRuler(0, kTargetAll); }, markOf(kTargetImage, 0x8)},
        {"mark 0x800", false, [](CViewSettings& s) { s.SetMarkBit800(0, kTargetAll); }, markOf(kTargetDraft, 0x800)},
        {"mark 0x8000", false, [](CViewSettings& s) { s.SetMarkBit8000(1, kTargetAll); }, markOf(kTargetImage, 0x8000)},
        {"return marks", false, [](CViewSettings& s) { s.SetReturnMark(0, kTargetAll); }, markOf(kTargetDraft, 0x10)},
        {"line-break marks follow the return marks", false,
         [](CViewSettings& s) {
             // Both marks are switched off together, so the case covers settings where the two
             // agree and says nothing about settings where they differ.
             s.SetReturnMark(0, kTargetAll);
             s.SetLineBreakMark(0, kTargetAll);
         },
         markOf(kTargetImage, 0x4000000)},
        {"page-divide line", false, [](CViewSettings& s) { s.Draft().SetDraftFlag(kDraftPageDivideLine, 1); },
         [](const CViewSettings& s) -> int64_t { return s.Draft().draftFlags & kDraftPageDivideLine; }},
        {"draft comment lines (draft view)", false,
         [](CViewSettings& s) {
             // The same switch is tried in draft view here and in image view below, so it has to
             // come back whichever screen type is stored with it.
             s.SetScreenType(kScreenDraft);
             s.SetCommentLine(0, kTargetDraft);
         },
         markOf(kTargetDraft, kMarkCommentLine)},
        {"draft comment lines (image view)", false, [](CViewSettings& s) { s.SetCommentLine(0, kTargetDraft); },
         markOf(kTargetDraft, kMarkCommentLine)},
        {"line pitch (draft view)", false,
         [](CViewSettings& s) {
             s.SetScreenType(kScreenDraft);
             s.Draft().SetDraftFlag(kDraftLinePitch, 1);
         },
         [](const CViewSettings& s) -> int64_t { return s.Draft().draftFlags & kDraftLinePitch; }},
        {"line pitch (image view)", false, [](CViewSettings& s) { s.Draft().SetDraftFlag(kDraftLinePitch, 1); },
         [](const CViewSettings& s) -> int64_t { return s.Draft().draftFlags & kDraftLinePitch; }},
        {"picked-out contents", false, [](CViewSettings& s) { s.Draft().pickOut2 = 1; },
         [](const CViewSettings& s) -> int64_t { return s.Draft().pickOut2; }},
        {"screen type", false, [](CViewSettings& s) { s.SetScreenType(kScreenDraft); },
         [](const CViewSettings& s) -> int64_t { return s.GetScreenType(); }},
        {"character information", false, [](CViewSettings& s) { s.displayCharInfo = 1; },
         [](const CViewSettings& s) -> int64_t { return s.displayCharInfo; }},
        {"draft side column mode", false, [](CViewSettings& s) { s.Draft().draftAuxMode = 1; },
         [](const CViewSettings& s) -> int64_t { return s.Draft().draftAuxMode; }},
        {"alignment marks", true, [](CViewSettings& s) { s.SetAlignMark(0, kTargetAll); },
         markOf(kTargetDraft, 0x8000000)},
        {"indent marks follow the alignment marks", true,
         [](CViewSettings& s) {
             s.SetAlignMark(0, kTargetAll);
             s.SetIndentMark(0, kTargetAll);
         },
         markOf(kTargetImage, 0x100)},
        {"vertical scroll bar", true, [](CViewSettings& s) { s.SetVScrollBar(0, kTargetAll); },
         markOf(kTargetImage, kMarkVScrollBar)},
        {"horizontal scroll bar", true, [](CViewSettings& s) { s.SetHScrollBar(0, kTargetAll); },
         markOf(kTargetPrint, kMarkHScrollBar)},
    };
    for (const ScreenSwitch& sw : switches) {
        CViewSettings written;
        const int64_t before = sw.read(written);
        sw.change(written);
        const int64_t changed = sw.read(written);
        // A change that left the value at its default would make the comparison below pass without
        // the record carrying anything.
        ASSERT_NE(changed, before) << sw.name;
        CViewSettings read;
        UnpackScreenRecord(PackScreenRecord(written, sw.full), sw.full, read);
        EXPECT_EQ(sw.read(read), changed) << sw.name;
        // Packs and unpacks the same settings again without full; the fresh object must then keep
        // its default.
        if (sw.full) {
            CViewSettings partial;
            UnpackScreenRecord(PackScreenRecord(written, false), false, partial);
            EXPECT_EQ(sw.read(partial), before) << sw.name << ": only a full read takes it";
        }
    }
}

TEST(CompactViewRecordsTest, TheDefaultsComeBackWithRuledLinesOffAndAttributeMarksOn) {
    CViewSettings read;
    // The settings read into start with these switches the other way round, so the values expected
    // below have to be set by the read and cannot be left over.
    read.SetKeisenDisplayType(1, kTargetAll);
    read.SetCharAttributeMark(0, kTargetAll);
    read.SetCommentLine(0, kTargetDraft);
    UnpackScreenRecord(PackScreenRecord(CViewSettings{}, true), true, read);
    for (const int32_t target : {kTargetDraft, kTargetImage, kTargetPrint}) {
        EXPECT_EQ(read.GetTargetBlock(target).markFlags & 0x4000, 0u) << target;
        EXPECT_NE(read.GetTargetBlock(target).markFlags & 0x40, 0u) << target;
    }
    EXPECT_NE(read.Draft().markFlags & kMarkCommentLine, 0u) << "the image view's second word turns them back on";
    EXPECT_EQ(read.GetScreenType(), kScreenImage);
    EXPECT_EQ(read.Draft().pickOut2, -1);
}

TEST(CompactViewRecordsTest, AnImageWithoutPaperCacheOrBetweenLinesHidesMarginLineAndCropMarks) {
    const struct {
        uint32_t imageFlags;
        uint32_t lineFlags;
        bool hidden;
    } cases[] = {{0, 0, true}, {kImagePaperCache, 0, false}, {0, kLineBetweenLine, false}};
    for (const auto& c : cases) {
        CViewSettings written;
        written.Image().imageFlags = c.imageFlags;
        written.Image().lineFlags = c.lineFlags;
        const ScreenRecordBytes bytes = PackScreenRecord(written, false);
        EXPECT_EQ((RecordWord(bytes, 0) & 0x8000) != 0, c.hidden) << c.imageFlags << " " << c.lineFlags;
        CViewSettings read;
        read.SetMarginLine(!c.hidden, kTargetImage);
        read.SetTombo(!c.hidden, kTargetImage);
        UnpackScreenRecord(bytes, false, read);
        EXPECT_EQ(read.Image().pageDeco & (kDecoMarginLine | kDecoTombo), c.hidden ? 0u : kDecoMarginLine | kDecoTombo);
    }
}

TEST(CompactViewRecordsTest, TheGridRecordRoundsItsIntervalsAndKeepsItsDivides) {
    const struct {
        int32_t hInterval;
        uint16_t written;
        int32_t read;
    } intervals[] = {{2000, 800, 2000}, {1001, 400, 1000}, {5, 2, 5}, {3, 1, 2},
                     // Intervals of a damaged file are held to the word.
                     {INT32_MAX, 0xFFFF, 163837}, {INT32_MIN, 0, 0}};
    for (const auto& c : intervals) {
        CGridSettings grid;
        grid.hInterval = c.hInterval;
        grid.vInterval = c.hInterval;
        const GridRecordBytes bytes = PackGridRecord(grid);
        EXPECT_EQ(RecordWord(bytes, 2), c.written) << c.hInterval;
        EXPECT_EQ(RecordWord(bytes, 3), c.written) << c.hInterval;
        CGridSettings read;
        UnpackGridRecord(bytes, read);
        EXPECT_EQ(read.hInterval, c.read) << c.hInterval;
        EXPECT_EQ(read.vInterval, c.read) << c.hInterval;
    }

    CGridSettings grid;
    // The intervals and divides all differ, so two swapped fields or bytes would show up in the
    // checks.
    grid.pattern = 2;
    grid.snapMode = 1;
    grid.unit = 3;
    grid.lcHInterval = 12;
    grid.lcVInterval = 34;
    grid.lcHSnapDivide = 2;
    grid.lcVSnapDivide = 3;
    grid.hSnapDivide = 5;
    grid.vSnapDivide = 6;
    grid.isAdjustMargin = 1;
    grid.lineStyle = 7;
    grid.color = 0x123456;
    grid.display = 1;
    const GridRecordBytes bytes = PackGridRecord(grid);
    // Pattern 2 gives 0x2. The snap mode is stored the other way round: 1 leaves 0x4 clear here,
    // and 0 sets it in the last check of this test. Bit 0x8 is present in both.
    EXPECT_EQ(RecordWord(bytes, 0), 0x2 | 0x8);
    // Pairs share a word, horizontal in the low byte and vertical in the high byte: 12 and 34 give
    // 12 + 34 * 256 = 8716.
    EXPECT_EQ(RecordWord(bytes, 1), 12 + 34 * 256);
    EXPECT_EQ(RecordWord(bytes, 6), 2 + 3 * 256);
    EXPECT_EQ(RecordWord(bytes, 7), 5 + 6 * 256);
    // Indexed by word - 4. The entries for words 6 and 7 merely fill their places, as the loop
    // skips them.
    const uint16_t fixed[] = {0, 0, 0, 0, 1, 0, 0x0104, 0x0102, 0};  // words 4 to 12 (6 and 7 above)
    for (size_t word = 4; word < 13; ++word) {
        if (word != 6 && word != 7) EXPECT_EQ(RecordWord(bytes, word), fixed[word - 4]) << "word " << word;
    }
    CGridSettings read;
    UnpackGridRecord(bytes, read);
    EXPECT_EQ(read.pattern, 2);
    EXPECT_EQ(read.snapMode, 1);
    EXPECT_EQ(read.unit, 0) << "the unit bit is never written";
    EXPECT_EQ(read.lcHInterval, 12);
    EXPECT_EQ(read.lcVInterval, 34);
    EXPECT_EQ(read.lcHSnapDivide, 2);
    EXPECT_EQ(read.lcVSnapDivide, 3);
    EXPECT_EQ(read.hSnapDivide, 5);
    EXPECT_EQ(read.vSnapDivide, 6);
    EXPECT_EQ(read.isAdjustMargin, 0) << "words 4 and 5 are written as 0";
    const CGridSettings defaults;
    EXPECT_EQ(read.lineStyle, defaults.lineStyle) << "neither written nor read";
    EXPECT_EQ(read.color, defaults.color);
    EXPECT_EQ(read.display, defaults.display);

    grid.pattern = 3;
    grid.snapMode = 0;
    EXPECT_EQ(RecordWord(PackGridRecord(grid), 0), 0x4 | 0x8) << "pattern 3 is written as 0";
}

TEST(CompactViewRecordsTest, TheFlagRecordCarriesTheThirdStreamFlag) {
    for (const int32_t flag : {0, 1}) {
        CViewSettings written;
        written.streamFlag3 = flag;
        const FlagRecordBytes bytes = PackFlagRecord(written);
        // The value 12 is there in either case; the flag adds the top bit, and 0x8000 + 12 is
        // 0x800C.
        EXPECT_EQ(RecordWord(bytes, 0), flag != 0 ? 0x800C : 12);
        for (size_t word = 1; word < 8; ++word) EXPECT_EQ(RecordWord(bytes, word), 0);
        CViewSettings read;
        // Starts from the opposite value, so the read has to clear the flag as well as set it.
        read.streamFlag3 = 1 - flag;
        UnpackFlagRecord(bytes, read);
        EXPECT_EQ(read.streamFlag3, flag);
    }
}

}  // namespace
}  // namespace vlk
