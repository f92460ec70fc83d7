/*
 * Checks how character measurements are fetched in runs and looked up again by text position. A
 * CCharRunCache is a cursor over the record in table_.CharRunCache, so the tests fill through the
 * cursor and read Entries and Count straight from the table. Fill replaces the held run with one
 * starting at the given position; IndexOf and Advance then move the current entry within it.
 * StartLine comes before the fills of a line, because the distance between line starts decides how
 * far those fills reach.
 */
#include <gtest/gtest.h>

#include "control/layout/char_run_cache.h"
#include "measure_fixture.h"

namespace vlk::testing {
namespace {

using CharRunCacheTest = MeasureFixture;

TEST_F(CharRunCacheTest, FillsARunAtATimeAndMeasuresAcrossItsBoundary) {
    // 15 entries a fill (capacity 16 less one): three fills for 40 characters.
    std::u16string text;
    // Wide and narrow characters alternate, so even indexes are 漢 and odd ones m. The second fill
    // starts at 15, an odd index, and an entry taken from the wrong offset would show up as a
    // swapped width and font.
    for (int i = 0; i < 20; ++i) text += u"漢m";
    *table_.CharFormat = BaseFormat(kPGothic);
    const std::vector<CALineItem> items = MeasureLine(text);
    EXPECT_EQ(context_.scans, 3);
    for (size_t i = 0; i < items.size(); ++i) {
        // Items are scaled to the character size while cache entries count in 1024ths: the m held
        // as 896 becomes 896 * 1000 / 1024 = 875.
        EXPECT_EQ(items[i].Width, i % 2 == 0 ? 1000 : 875) << i;
        EXPECT_EQ(items[i].FormatId, i % 2 == 0 ? kMincho : kPGothic) << i;
    }
    EXPECT_EQ(table_.CharRunCache->Entries[0].Pos, 30);
}

TEST_F(CharRunCacheTest, ContainsIndexOfAndAdvance) {
    context_.text = u"漢字かなまじり文";
    CCharRunCache cache(*table_.CharRunCache);
    EXPECT_FALSE(cache.Contains(0));
    EXPECT_EQ(cache.IndexOf(0), -1);
    cache.Fill(2, table_, context_, devices_);
    EXPECT_TRUE(cache.Contains(2));
    EXPECT_TRUE(cache.Contains(7));
    EXPECT_FALSE(cache.Contains(1));
    EXPECT_FALSE(cache.Contains(8));  // the end mark stops the fill
    EXPECT_EQ(cache.Current()->Pos, 2);
    // The index counts from the start of the fill, not of the text: 6 - 2 = 4. A hit also makes
    // that entry the current one, which the checks after the backward lookup rely on.
    EXPECT_EQ(cache.IndexOf(6), 4);
    EXPECT_EQ(cache.IndexOf(3), 1);  // backwards
    EXPECT_EQ(cache.IndexOf(20), -1);
    EXPECT_EQ(cache.Current()->Pos, 3);  // a miss leaves the current entry
    cache.Advance();
    EXPECT_EQ(cache.Current()->Pos, 4);
    EXPECT_EQ(cache.IndexOf(7), 5);
    cache.Advance();
    EXPECT_EQ(cache.Current()->Pos, 7);  // no entry follows the last
    EXPECT_EQ(table_.ModeFlags.Draft, 0);  // the fill's draft mode is undone
}

TEST_F(CharRunCacheTest, BreaksEndAFillAndStandAloneInTheirOwn) {
    context_.text = u"漢m\n漢";
    CCharRunCache cache(*table_.CharRunCache);
    cache.Fill(0, table_, context_, devices_);
    EXPECT_EQ(table_.CharRunCache->Count, 2);
    // Started on the break itself, a fill holds just that one entry; the fill from 0 stopped in
    // front of it with two.
    cache.Fill(2, table_, context_, devices_);
    ASSERT_EQ(table_.CharRunCache->Count, 1);
    EXPECT_EQ(table_.CharRunCache->Entries[0].Width, 1024);
    // Position 3 still has a character, so the empty result comes from this limit and not from the
    // end of the text.
    table_.CharRunCache->ValidThrough = 3;
    cache.Fill(3, table_, context_, devices_);
    EXPECT_EQ(table_.CharRunCache->Count, 0);  // nothing may be filled at or beyond 3
    EXPECT_EQ(cache.Current(), nullptr);
}

TEST_F(CharRunCacheTest, RunsSplitByFontAndFontsThatNameNothingMeasureInTheReferenceFont) {
    table_.CharFormat->FontBySlot[1] = kUnknownFont;
    CALineCharFormat local = BaseFormat();
    local.FontId = kPGothic;
    // The local format covers position 2 alone. Its entry reports BaseFormat 0 and takes the local
    // font, while its neighbours keep 1; the change of font does not end the fill, so all four
    // characters arrive together.
    context_.localFormats[2] = local;
    context_.text = u"mmm漢";
    CCharRunCache cache(*table_.CharRunCache);
    cache.Fill(0, table_, context_, devices_);
    ASSERT_EQ(table_.CharRunCache->Count, 4);
    const CALineRunEntry* entries = table_.CharRunCache->Entries.data();
    EXPECT_EQ(entries[0].FontId, kUnknownFont);
    EXPECT_EQ(entries[0].Width, 512);  // the reference font is the fixed-pitch default
    EXPECT_EQ(entries[0].BaseFormat, 1);
    EXPECT_EQ(entries[2].FontId, kPGothic);
    EXPECT_EQ(entries[2].BaseFormat, 0);
    EXPECT_EQ(entries[2].Width, 896);
    EXPECT_EQ(entries[3].Width, 1024);
}

TEST_F(CharRunCacheTest, ExternalCharactersMissingFromTheTableFallBackToTheTextServices) {
    context_.externalWidths = {{u'x', 300}};
    // The y has no external width and stands between two x that have one, so a miss must not
    // affect the lookup after it.
    context_.text = u"xyx";
    CCharRunCache cache(*table_.CharRunCache);
    cache.Fill(0, table_, context_, devices_);
    ASSERT_EQ(table_.CharRunCache->Count, 3);
    EXPECT_EQ(table_.CharRunCache->Entries[0].Width, 300);
    EXPECT_EQ(table_.CharRunCache->Entries[1].Width, 512);
    EXPECT_EQ(table_.CharRunCache->Entries[2].Width, 300);
}

TEST_F(CharRunCacheTest, FillsOfALineRunALittlePastTheLengthOfTheLineBefore) {
    table_.CharRunCache->Entries.resize(64);
    context_.text = std::u16string(70, u'漢');
    CCharRunCache cache(*table_.CharRunCache);
    // Fills without starting a line, so that one line can be filled twice, as at 20 and then 48.
    const auto fillAt = [&](int32_t pos) {
        cache.Fill(pos, table_, context_, devices_);
        return table_.CharRunCache->Count;
    };
    cache.StartLine(0);
    EXPECT_EQ(fillAt(0), 63);  // the first line knows no length: the whole room
    cache.StartLine(20);
    EXPECT_EQ(table_.CharRunCache->Count, 0);
    EXPECT_EQ(fillAt(20), 28);  // 20 characters and 8 more
    cache.StartLine(20);        // the same line laid out again
    EXPECT_EQ(fillAt(20), 28);
    EXPECT_EQ(fillAt(48), 22);  // a longer line fills on; the text's end stops it
    // The line before was 24 - 20 = 4 long, and 4 + 8 = 12 is raised to 16.
    cache.StartLine(24);
    EXPECT_EQ(fillAt(24), 16);  // never fewer than 16
}

TEST_F(CharRunCacheTest, ALineFurtherOnThanAFillHoldsKeepsTheLengthLearnt) {
    table_.CharRunCache->Entries.resize(64);
    context_.text = std::u16string(200, u'漢');
    CCharRunCache cache(*table_.CharRunCache);
    const auto fillAt = [&](int32_t pos) {
        cache.StartLine(pos);
        cache.Fill(pos, table_, context_, devices_);
        return table_.CharRunCache->Count;
    };
    EXPECT_EQ(fillAt(0), 63);
    EXPECT_EQ(fillAt(20), 28);
    // 50 characters remain at 150, so the 28 comes from the kept length of 20 plus 8, not from the
    // end of the text.
    EXPECT_EQ(fillAt(150), 28) << "a jump of 130 is no line's length";
    EXPECT_EQ(fillAt(180), 20) << "a step of 30 is: 38, cut at the text's end";
}

TEST_F(CharRunCacheTest, AWalkerThatDoesNotMoveOnEndsTheFill) {
    class StuckContext : public FakeMeasureContext {
    public:
        using FakeMeasureContext::FakeMeasureContext;
        // Returning the same position gives the fill no way forward. It must stop after the first
        // entry instead of storing position 0 again, although the text has three characters and
        // there is room for more.
        int32_t NextVisiblePosition(int32_t pos) override { return pos; }
    } stuck(fonts_);
    stuck.text = u"漢漢漢";
    CCharRunCache cache(*table_.CharRunCache);
    cache.Fill(0, table_, stuck, devices_);
    EXPECT_EQ(table_.CharRunCache->Count, 1);
}

}  // namespace
}  // namespace vlk::testing
