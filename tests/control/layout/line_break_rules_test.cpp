/*
 * Drives CLineBreakRules through a small stand-alone fill loop, FixedWidthFill, so that the
 * breaking decisions can be checked as plain text. The loop and the rules share one
 * CALineTableFields: the loop measures items into it, and when an item passes the limit the rules
 * move its Candidate or call back through ILineFillSteps. BreakLines then cuts at the place
 * reached and starts the next line there. A table of cases fixes the expected lines for each
 * setting, random texts check that nothing is lost and no line is empty, and two short tests check
 * the packing allowance and the hyphen width by number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "control/layout/line_break_chars.h"
#include "control/layout/line_break_rules.h"
#include "tests/control/layout/line_break_test_widths.h"

namespace vlk {
namespace {

using line_break_test::kFull;
using line_break_test::kHalf;
// A word space is 512 wide and may shrink to this, so each one on a line can give up 256 units.
constexpr int32_t kWordSpaceMin = 256;
constexpr char16_t kSoftHyphen = u'\u00AD';  // marks a hyphenation point after the item before
constexpr char16_t kJoiner = u'\u2060';      // no break between the items on either side

constexpr std::u16string_view kHeadList = u"、。，．・：；？！ー」』）］｝〉》ぁぃぅぇぉっゃゅょ々)]},.:;?!";
constexpr std::u16string_view kTailList = u"「『（［｛〈《([{";

// A line builder over fixed widths: full-width characters 1024, Latin ones 512, spaces word
// spaces. It follows the fill loop closely enough to drive the breaking rules and reports the
// lines as text joined by '/', a hyphenated line ending in '-'.
class FixedWidthFill : public ILineFillSteps {
public:
    // Turns the source into one prototype item per visible character. The object must stay where
    // it is built, because table_ keeps pointers to its own segment_ and line_.
    FixedWidthFill(std::u16string_view source, const LineBreakSettings& settings) : settings_(settings) {
        for (char16_t c : source) {
            // The two marks never become items; they only set a flag on the item before them, so
            // item indexes count visible characters. A mark at the very start has no item to flag
            // and is dropped.
            if (c == kSoftHyphen || c == kJoiner) {
                if (!proto_.empty()) {
                    proto_.back().Flags |= c == kSoftHyphen ? item_flag::kHyphenAfter : item_flag::kNoBreakAfter;
                }
                continue;
            }
            CALineItem item;
            item.Code = c;
            item.Pos = static_cast<int32_t>(proto_.size());
            item.Squeeze = -1;
            if (c < 0x100) {
                item.Width = kHalf;
                item.Flags = item_flag::kHalfWidth | item_flag::kProportional;
                if (c == u' ') {
                    item.Flags |= item_flag::kWordSpace;
                }
            } else {
                item.Width = kFull;
                item.Flags = item_flag::kFullWidth;
            }
            proto_.push_back(item);
        }
        items_.resize(4);
        table_.FillSegment = &segment_;
        table_.FillLine = &line_;
        table_.WordSpaceMin = kWordSpaceMin;
        line_.Pitch = kFull;
    }

    // Returns the whole text broken at limit, in the same units as the widths. Each pass sets the
    // shared table up for a line, lets FillLine run, and takes the item index it stopped at as the
    // next start.
    std::u16string BreakLines(int32_t limit, bool openEnd) {
        segment_.Flags = openEnd ? segment_flag::kOpenEnd : 0;
        CLineBreakRules rules(table_, *this, settings_);
        std::u16string out;
        const int32_t count = Count();
        int32_t start = 0;
        for (int32_t guard = 0; start < count; ++guard) {
            // A line that takes at least one item each time needs at most count passes, so passing
            // this bound means that a line did not advance.
            if (guard > count) {
                return u"<no progress>";
            }
            table_.LineStartIndex = start;
            table_.Limit = limit;
            table_.CompressTotals.Clear();
            // Cleared for each line, otherwise one hyphenated line would put '-' on all the lines
            // after it.
            segment_.Flags &= ~segment_flag::kHyphenated;
            table_.Fill = {start, start, nullptr, 0, 0};
            // Fill already holds the new index here because GrowTo points Fill.Item at that index
            // when it reallocates. When it does not, the next line sets the pointer.
            GrowTo(start);
            table_.Fill.Item = &items_[start];
            FillLine(rules);
            if (!out.empty()) {
                out += u'/';
            }
            out.append(Text(start, table_.Fill.ItemIndex));
            if ((segment_.Flags & segment_flag::kHyphenated) != 0) {
                out += u'-';
            }
            start = table_.Fill.ItemIndex;
        }
        return out;
    }

    // Moves the pen past the current item and steps to the next one. The Extra of the old item is
    // read before the index changes. It returns false at the end of the text, where Fill.Item
    // points at a spare record that has no prototype.
    bool AdvanceItem() override {
        table_.Fill.Pen = table_.RightEdge + table_.Fill.Item->Extra;
        table_.Fill.ItemIndex += 1;
        table_.Fill.Pos = table_.Fill.ItemIndex;
        GrowTo(table_.Fill.ItemIndex);
        table_.Fill.Item = &items_[table_.Fill.ItemIndex];
        return table_.Fill.ItemIndex < Count();
    }
    // Lays the current item at the pen and adds what it can give up to the line's totals. The
    // index must be below Count(), since proto_ has nothing beyond it.
    void MeasureItem() override {
        CALineItem& item = *table_.Fill.Item;
        // Copying the prototype wipes any squeeze or position left in the record from an earlier
        // line.
        item = proto_[table_.Fill.ItemIndex];
        item.X = table_.Fill.Pen;
        const int32_t punctuationClass = PunctuationClassOfCode(item.Code, false);
        // The totals only grow here; BreakLines clears them at each line start, so they cover the
        // items measured for the current line.
        CACompressTotals& totals = table_.CompressTotals;
        if (punctuationClass != 0) {
            item.SqueezeState = 1;
            item.SqueezeSide = static_cast<uint8_t>(SqueezeSideOfClass(punctuationClass));
            // Half the width, rounded up: a full-width mark of 1024 can give up 512.
            item.SqueezeReserve = (item.Width + 1) / 2;
            totals.Count[0] += 1;
            totals.Amount[0] += item.SqueezeReserve;
        } else if ((item.Flags & item_flag::kWordSpace) != 0) {
            totals.Count[1] += 1;
            totals.Amount[1] += item.FullAdvance() - kWordSpaceMin;
        }
        // FillLine compares this edge with the limit, so an item that ends exactly on the limit
        // still fits.
        table_.RightEdge = table_.Fill.Pen + item.FullAdvance();
        table_.OwnExtent = item.OwnExtent();
    }
    // Makes records up to three past the current item addressable. It may move the storage, so an
    // item pointer fetched earlier must not be used after it.
    bool EnsureItemRoom() override {
        GrowTo(table_.Fill.ItemIndex + 3);
        return true;
    }
    // Gives nullptr for an index outside the text or beyond the records grown so far. The pointer
    // holds until the next growth.
    CALineItem* ItemAt(int32_t index) override {
        return index >= 0 && index < Count() && index < static_cast<int32_t>(items_.size()) ? &items_[index] : nullptr;
    }
    // Fixed answers for the rest of the interface: moving the candidate succeeds, no candidate is
    // at a cell start, and a hyphen is half-width after any item.
    bool MoveCandidateCellPos(int32_t) override { return true; }
    bool IsCandidateAtCellStart() override { return false; }
    int32_t HyphenWidthAt(int32_t) override { return kHalf; }
    bool IsInHeadList(char16_t code) override { return kHeadList.find(code) != std::u16string_view::npos; }
    bool IsInTailList(char16_t code) override { return kTailList.find(code) != std::u16string_view::npos; }

private:
    int32_t Count() const { return static_cast<int32_t>(proto_.size()); }
    // Grows the item storage the way the item buffer does: into new memory, so that a stale
    // item pointer is caught by the address sanitizer.
    void GrowTo(int32_t index) {
        if (index < static_cast<int32_t>(items_.size())) {
            return;
        }
        // An index of 4 against the first four records gives 12. The old records die at the end of
        // this function, so both item pointers into them are set again below.
        std::vector<CALineItem> bigger(static_cast<std::size_t>(index) * 2 + 4);
        std::copy(items_.begin(), items_.end(), bigger.begin());
        items_.swap(bigger);
        table_.Fill.Item = &items_[table_.Fill.ItemIndex];
        // Candidate may still hold an index from earlier work, so it is checked against the new
        // size; Fill.ItemIndex needs no check because callers pass an index at or above it.
        table_.Candidate.Item = table_.Candidate.ItemIndex < static_cast<int32_t>(items_.size())
                                    ? &items_[table_.Candidate.ItemIndex]
                                    : nullptr;
    }
    std::u16string Text(int32_t from, int32_t to) const {
        std::u16string text;
        for (int32_t i = from; i < to; ++i) {
            text += static_cast<char16_t>(proto_[i].Code);
        }
        return text;
    }
    // Retest means the rules changed something and the item must be compared with the limit again.
    // Cut ends the line at Candidate. Take puts the item on the line in spite of the limit and
    // ends the line after it.
    enum class Overflow { Retest, Cut, Take };
    // The fill loop's answer to an overflowing item with items before it (tab aside).
    Overflow Resolve(CLineBreakRules& rules) {
        // The search starts at the overflowing item, so if nothing moves Candidate, a cut falls
        // just before that item.
        table_.Candidate = table_.Fill;
        switch (const int32_t breakClass = rules.ClassifyBreak()) {
            case 16:
            case 17:
                return rules.ApplyForbiddenRule(breakClass) != 0 ? Overflow::Retest : Overflow::Cut;
            case 2:
                // The run is kept on the line if the rules find a way; only when they do not is
                // the candidate moved back, and the same order holds for words below.
                if (rules.KeepUndividedRun() != 0) {
                    return Overflow::Retest;
                }
                rules.BackOffUndividedRun();
                return Overflow::Cut;
            case 3:
                if (rules.WrapWord() == 1) {
                    return Overflow::Retest;
                }
                // The result 2 marks a cut inside the word at a hyphenation point; BreakLines
                // reads the flag and writes the '-'.
                if (rules.BackOffWord() == 2) {
                    segment_.Flags |= segment_flag::kHyphenated;
                }
                return Overflow::Cut;
            case 4:
                // Looking one item back is valid because FillLine calls Resolve only past the
                // first item of the line. In "abcd efghi jk" at ten half widths the second space
                // overflows after 'i' and is taken, so the line is "abcd efghi ".
                return (items_[table_.Fill.ItemIndex - 1].Flags & item_flag::kWordSpace) != 0 ? Overflow::Cut
                                                                                              : Overflow::Take;
            default:
                return Overflow::Cut;
        }
    }
    // The fill loop without protrusion: pass what fits, ask the rules about what does not; an
    // item with nothing before it on the line is taken.
    void FillLine(CLineBreakRules& rules) {
        while (table_.Fill.ItemIndex < Count()) {
            MeasureItem();
            Overflow action = Overflow::Retest;
            // The rules can advance Fill through AdvanceItem, so both the index and the edge are
            // read again on each turn. Leaving the loop with Retest means that the item fits.
            while (action == Overflow::Retest && table_.Fill.ItemIndex < Count() && table_.RightEdge > table_.Limit) {
                action = table_.Fill.ItemIndex == table_.LineStartIndex ? Overflow::Take : Resolve(rules);
            }
            // The rules may have carried the line to the end of the text; there is no item left to
            // advance over.
            if (table_.Fill.ItemIndex >= Count()) {
                return;
            }
            if (action == Overflow::Cut) {
                // Going back to the candidate gives the items after it to the next line, which
                // measures them afresh.
                table_.Fill = table_.Candidate;
                return;
            }
            AdvanceItem();
            if (action == Overflow::Take) {
                return;
            }
        }
    }

    LineBreakSettings settings_;
    std::vector<CALineItem> proto_;
    std::vector<CALineItem> items_;
    CALineTableFields table_;
    CALineSegment segment_;
    CALayoutLine line_;
};

// One row of the table test. Text may contain the two marks, which do not show in Expected, and
// OpenEnd sets kOpenEnd on the segment.
struct BreakCase {
    const char* Why;
    std::u16string_view Text;
    int32_t Limit;
    LineBreakSettings Settings;
    bool OpenEnd;
    std::u16string_view Expected;
};

LineBreakSettings JapaneseBreakSettings(int32_t packingMode, int32_t hangingMode = 0, int32_t styleKind = 0) {
    LineBreakSettings s;
    s.ForbiddenMode = 1;
    s.PackingMode = packingMode;
    s.HangingMode = hangingMode;
    s.StyleKind = styleKind;
    return s;
}

// Built on the Japanese settings, so the forbidden rules stay on for Latin cases too, with hanging
// off and style 0.
LineBreakSettings LatinBreakSettings(int32_t wrapMode, int32_t packingMode, int32_t hyphenation = 0, int32_t minimum = 0) {
    LineBreakSettings s = JapaneseBreakSettings(packingMode);
    s.WordWrapMode = wrapMode;
    s.HyphenationMode = hyphenation;
    s.WordBreakMinimum = minimum;
    return s;
}

std::string AsciiOrCodePoints(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += "U+" + std::to_string(static_cast<int>(c));
        }
    }
    return out;
}

TEST(LineBreakRulesTest, BreaksTextByTheJapaneseRules) {
    // Two rows show the push-in sum at a limit of 5120. In "あ、いう、。か" the full stop ends at 6144,
    // 1024 too far, and three marks at 512 each give 1536, so it is pulled in. In "あいうえお。かきく" the
    // single mark gives only 512, so "お。" moves on. With word spaces, "a b c defgh" overflows by
    // 512 and its three spaces give 768.
    const BreakCase cases[] = {
        {"plain text fills every line", u"あいうえおかきくけこさ", 5 * kFull, JapaneseBreakSettings(0), false,
         u"あいうえお/かきくけこ/さ"},
        {"forbidden mode off lets a full stop begin a line", u"あいうえお。か", 5 * kFull, LineBreakSettings{}, false,
         u"あいうえお/。か"},
        {"a full stop that may not begin a line is pushed out with the character before it",
         u"あいうえお。かきく", 5 * kFull, JapaneseBreakSettings(0), false, u"あいうえ/お。かきく"},
        {"push-out steps back over every head-list character", u"あ、いう、。か", 5 * kFull, JapaneseBreakSettings(0), false,
         u"あ、い/う、。か"},
        {"push-in pulls the full stop in when the squeezable punctuation covers it", u"あ、いう、。か", 5 * kFull,
         JapaneseBreakSettings(7), false, u"あ、いう、。/か"},
        {"push-in that cannot cover the overflow falls back to push-out", u"あいうえお。かきく", 5 * kFull,
         JapaneseBreakSettings(7), false, u"あいうえ/お。かきく"},
        {"an opening bracket at a line end moves on with the character after it", u"あいうえ「かき」", 5 * kFull,
         JapaneseBreakSettings(0), false, u"あいうえ/「かき」"},
        {"a full stop hangs past an open segment end", u"あいうえお。かき", 5 * kFull, JapaneseBreakSettings(0, 1), true,
         u"あいうえお。/かき"},
        {"no hanging without an open segment end", u"あいうえお。かき", 5 * kFull, JapaneseBreakSettings(0, 1), false,
         u"あいうえ/お。かき"},
        {"a closing bracket does not hang in an ordinary style", u"あいうえお」か", 5 * kFull, JapaneseBreakSettings(0, 1), true,
         u"あいうえ/お」か"},
        {"a closing bracket hangs in the wide styles", u"あいうえお」か", 5 * kFull, JapaneseBreakSettings(0, 0, 12), false,
         u"あいうえお」/か"},
        {"a hanging mark followed by another head-list character is pushed out", u"あいうえお。」か", 5 * kFull,
         JapaneseBreakSettings(0, 1), true, u"あいうえ/お。」か"},
        {"an undivided run moves to the next line whole", u"あいうえ\u2060お\u2060かき", 5 * kFull, JapaneseBreakSettings(0), false,
         u"あいう/えおかき"},
        {"an undivided run that fills the line is cut where it overflows",
         u"あ\u2060い\u2060う\u2060え\u2060お\u2060かき", 5 * kFull, JapaneseBreakSettings(0), false, u"あいうえお/かき"},
        {"a Latin word that does not fit moves to the next line", u"hello world again", 10 * kHalf, LatinBreakSettings(2, 0),
         false, u"hello /world /again"},
        {"a word longer than the line is cut where it overflows", u"abcdefghijklmno", 10 * kHalf, LatinBreakSettings(2, 0), false,
         u"abcdefghij/klmno"},
        {"an overflowing word space stays on the line", u"abcd efghi jk", 10 * kHalf, LatinBreakSettings(2, 0), false,
         u"abcd efghi /jk"},
        {"word spaces squeeze so that the last word fits", u"a b c defgh", 10 * kHalf, LatinBreakSettings(2, 8), false,
         u"a b c defgh"},
        {"without packing the last word moves on", u"a b c defgh", 10 * kHalf, LatinBreakSettings(2, 0), false, u"a b c /defgh"},
        {"word-wrap mode 2 keeps a number with its decimal point", u"abc de 12.50", 10 * kHalf, LatinBreakSettings(2, 0), false,
         u"abc de /12.50"},
        {"word-wrap mode 2 breaks after a full stop between letters", u"abc de xy.zw", 10 * kHalf, LatinBreakSettings(2, 0), false,
         u"abc de xy./zw"},
        {"word-wrap mode 1 counts every Latin item as a letter", u"abc de xy.zw", 10 * kHalf, LatinBreakSettings(1, 0), false,
         u"abc de /xy.zw"},
        {"hyphenation cuts after the last point where the hyphen fits",
         u"abc extra\u00ADor\u00ADdi\u00ADnary", 12 * kHalf, LatinBreakSettings(2, 0, 1, 2), false, u"abc extra-/ordinary"},
        {"without hyphenation the word moves on and is cut where it overflows its own line",
         u"abc extra\u00ADor\u00ADdi\u00ADnary", 12 * kHalf, LatinBreakSettings(2, 0, 0, 2), false, u"abc /extraordinar/y"},
        {"a character wider than the line still takes a line", u"あいう", 500, JapaneseBreakSettings(7), false, u"あ/い/う"},
        {"a line of head-list characters is cut where it overflows", u"。。。。。。。", 3 * kFull, JapaneseBreakSettings(0),
         false, u"。。。/。。。/。"},
    };
    for (const BreakCase& c : cases) {
        FixedWidthFill fill(c.Text, c.Settings);
        const std::u16string lines = fill.BreakLines(c.Limit, c.OpenEnd);
        EXPECT_EQ(lines, c.Expected) << c.Why << ": got " << AsciiOrCodePoints(lines);
    }
}

// Random mixed texts under random settings: every line holds at least one item and the lines
// give back the whole text.
TEST(LineBreakRulesTest, EveryLineTakesAtLeastOneItemWhateverTheText) {
    // The alphabet has neither '/' nor '-', so in the result these can only be the separators that
    // BreakLines adds.
    constexpr std::u16string_view kAlphabet = u"あ。、「」（）ーっabc.,1 \u00AD\u2060";
    // A fixed seed, so a failing round comes back when the same build runs again.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        std::u16string text;
        const int length = 1 + static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) {
            text += kAlphabet[random() % kAlphabet.size()];
        }
        LineBreakSettings settings = LatinBreakSettings(static_cast<int32_t>(random() % 3),
                                                        static_cast<int32_t>(random() % 10),
                                                        static_cast<int32_t>(random() % 2),
                                                        static_cast<int32_t>(random() % 3));
        settings.HangingMode = static_cast<int32_t>(random() % 2);
        settings.StyleKind = random() % 2 == 0 ? 0 : 12;
        // Runs from 0 to 6143. Below 512 no item fits, and each line must still take one.
        const int32_t limit = static_cast<int32_t>(random() % (6 * kFull));
        FixedWidthFill fill(text, settings);
        const std::u16string lines = fill.BreakLines(limit, random() % 2 == 0);
        // The marks are left out, as the constructor leaves them out of the items, so this is what
        // the lines must add up to.
        std::u16string visible;
        for (char16_t c : text) {
            if (c != kSoftHyphen && c != kJoiner) {
                visible += c;
            }
        }
        std::u16string joined;
        // A text made only of marks has no items and rightly gives no lines; an empty result for
        // visible text counts as a failure.
        bool emptyLine = lines.empty() && !visible.empty();
        std::size_t from = 0;
        // After the last line from becomes size + 1 and the loop ends. A trailing '/' leaves from
        // equal to size, which gives one more turn and reports the empty line.
        while (!lines.empty() && from <= lines.size()) {
            std::size_t to = lines.find(u'/', from);
            to = to == std::u16string::npos ? lines.size() : to;
            std::u16string line = lines.substr(from, to - from);
            // The added hyphen is removed before the length check, so a line holding nothing but a
            // hyphen counts as empty.
            if (!line.empty() && line.back() == u'-') {
                line.pop_back();
            }
            emptyLine = emptyLine || line.empty();
            joined += line;
            from = to + 1;
        }
        EXPECT_FALSE(emptyLine) << "round " << round << ": " << AsciiOrCodePoints(lines);
        EXPECT_EQ(joined, visible) << "round " << round;
    }
}

TEST(LineBreakRulesTest, PackingAllowanceUsesTheClassesOfTheMode) {
    CALineTableFields table;
    CALineItem current;
    current.Squeeze = 7;
    table.Fill.Item = &current;
    table.CompressTotals.Amount[0] = 100;
    table.CompressTotals.Amount[1] = 20;
    table.CompressTotals.Amount[2] = 3000;
    // Needed only to construct the rules; the totals under test are in the local table, not in
    // this object's own.
    FixedWidthFill steps(u"", LineBreakSettings{});
    // The amounts differ in size so that each sum shows which classes went in, and the current
    // item's Squeeze of 7 comes off wherever the third is counted. Mode 1 gives 100 + 20 + 3000 -
    // 7 = 3113, mode 5 gives 100 + 3000 - 7 = 3093, mode 7 only 100. Modes 0 and 10 allow nothing.
    const int32_t expected[] = {0, 3113, 3113, 120, 120, 3093, 3013, 100, 20, 2993, 0};
    for (int32_t mode = 0; mode <= 10; ++mode) {
        LineBreakSettings settings;
        settings.PackingMode = mode;
        CLineBreakRules rules(table, steps, settings);
        EXPECT_EQ(rules.PackingAllowance(), expected[mode]) << "packing mode " << mode;
    }
}

TEST(LineBreakRulesTest, HyphenWidthFollowsTheGlyphRatioAndTheHorizontalRatio) {
    // The first argument counts in 1024ths and the last in thousandths: 512 * 1000 / 1024 is 500,
    // and a last argument of 500 halves it to 250.
    EXPECT_EQ(HyphenWidth(512, 1000, 1000), 500);
    EXPECT_EQ(HyphenWidth(512, 1000, 500), 250);
    // The exact result would be twice the largest 32-bit value, so the width stops at that value
    // instead of wrapping round.
    EXPECT_EQ(HyphenWidth(1024, 0x7FFFFFFF, 2000), 0x7FFFFFFF);
}

}  // namespace
}  // namespace vlk
