/*
 * Checks the text store by itself, mostly without a document: clamping of positions, the
 * end-of-text unit that stays last, and the move between memory and huge storage. Each edit is
 * compared with a plain string and a vector of records that went through the same change. Several
 * tests run in both kinds of storage, because the results must not depend on where the elements
 * are kept. The final test mixes random edits and checks text, records and storage limits after
 * each step.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "control/textstore/text_store.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk {
namespace {

using test::Append;
using test::Letters;
using test::NumberedRecords;
using test::RecordsOf;
using test::TextOf;

TEST(TextStoreTest, NewStoreIsTheEndOfTextUnitAlone) {
    CTextStore store(nullptr, 5, false);
    EXPECT_EQ(store.GetCount(), 1);
    EXPECT_EQ(store.GetCapacity(), 1);
    EXPECT_EQ(store.GetChar(0), CTextStore::kEndOfText);
    // Positions outside the store read as 0 instead of failing, on either side.
    EXPECT_EQ(store.GetChar(1), 0);
    EXPECT_EQ(store.GetChar(-1), 0);
    CTextAttrRecord record{};
    EXPECT_TRUE(store.GetCharAttr(0, record));
    EXPECT_EQ(record, CTextAttrRecord::Blank());
    // The font is set first to show that a failed read does not leave the old record in place but
    // overwrites it with a blank one.
    record.Font = 9;
    EXPECT_FALSE(store.GetCharAttr(3, record));
    EXPECT_EQ(record, CTextAttrRecord::Blank());
    // The only element is the end unit, which can be neither deleted nor overwritten, so both
    // calls report 0.
    EXPECT_EQ(store.DeleteChars(0, 1), 0);
    EXPECT_EQ(store.SetChars(0, 1, u"x"), 0);
}

TEST(TextStoreTest, PositionsAreClampedAndTheEndUnitStays) {
    struct Case {
        int32_t pos;
        int32_t n;
        int32_t deleted;
        std::u16string left;
    };
    // With "abc" the end unit is at 3. Ten units from 0 are cut to 3, five from 2 are cut to 1,
    // and a deletion that starts at 3 or below 0 does nothing.
    const Case cases[] = {
        {0, 10, 3, u""}, {3, 1, 0, u"abc"}, {-1, 1, 0, u"abc"}, {1, 0, 0, u"abc"}, {1, 1, 1, u"ac"}, {2, 5, 1, u"ab"},
    };
    for (const Case& c : cases) {
        CTextStore store(nullptr, 5, false);
        Append(store, u"abc");
        EXPECT_EQ(store.DeleteChars(c.pos, c.n), c.deleted);
        EXPECT_EQ(TextOf(store), c.left);
    }

    CTextStore store(nullptr, 5, false);
    Append(store, u"abc");
    const CTextAttrRecord records[2] = {CTextAttrRecord::Blank(), CTextAttrRecord::Blank()};
    // There are four elements, so 3 is the last place for an insertion; position 4 would put text
    // behind the end unit.
    EXPECT_EQ(store.InsertCharsWithAttrs(4, 1, u"x", records), 0);
    EXPECT_EQ(store.InsertCharsWithAttrs(-1, 1, u"x", records), 0);
    EXPECT_EQ(store.InsertCharsWithAttrs(3, 2, u"xy", records), 2);
    char16_t units[8] = {};
    // Unlike a deletion, a read may take the end unit along: of the ten units asked for from
    // position 3, three exist.
    EXPECT_EQ(store.GetChars(3, 10, units), 3);
    EXPECT_EQ(std::u16string(units, 3), (std::u16string{u'x', u'y', CTextStore::kEndOfText}));
    EXPECT_EQ(store.GetChars(6, 1, units), 0);
}

TEST(TextStoreTest, MemoryStorageGrowsToAtMost128ThenMovesToHugeStorage) {
    CTextStore grown(nullptr, 5, false);
    Append(grown, Letters(59));
    // 59 letters and the end unit make 60 elements, which get 64 slots.
    EXPECT_EQ(grown.GetCapacity(), 64);
    Append(grown, Letters(50));  // 110 elements need more than 102
    EXPECT_TRUE(grown.IsHugeStorage());
    // Huge storage has no memory arrays, so the capacity reads 0.
    EXPECT_EQ(grown.GetCapacity(), 0);

    CTextStore filled(nullptr, 5, false);
    Append(filled, Letters(59));
    Append(filled, Letters(10));  // 70 elements fit after doubling
    EXPECT_FALSE(filled.IsHugeStorage());
    EXPECT_EQ(filled.GetCapacity(), 128);
    // 70 + 58 = 128 elements fill slots that are already there, so the limit of 102 does not
    // matter; it counts only when the arrays have to grow.
    Append(filled, Letters(58));  // fills the 128 slots
    EXPECT_FALSE(filled.IsHugeStorage());
    EXPECT_EQ(filled.GetCount(), 128);
    // The 129th element has no slot left and the arrays do not grow past 128, so the store moves.
    Append(filled, u"z");
    EXPECT_TRUE(filled.IsHugeStorage());
    const std::u16string text = Letters(59) + Letters(10) + Letters(58) + u"z";
    EXPECT_EQ(TextOf(filled), text);

    // Back to memory storage only at 50 elements or fewer.
    EXPECT_EQ(filled.DeleteChars(0, 78), 78);
    // 129 - 78 = 51, one above the limit for going back. The distance between 50 and 128 keeps a
    // store from changing its storage with each small edit.
    EXPECT_EQ(filled.GetCount(), 51);
    EXPECT_TRUE(filled.IsHugeStorage());
    EXPECT_EQ(filled.DeleteChars(0, 1), 1);
    EXPECT_FALSE(filled.IsHugeStorage());
    // The new arrays are made to fit exactly, with no spare slot.
    EXPECT_EQ(filled.GetCapacity(), 50);
    EXPECT_EQ(TextOf(filled), text.substr(79));
}

TEST(TextStoreTest, MemoryArraysShrinkWhenLessThanHalfIsUsed) {
    CTextStore store(nullptr, 5, false);
    Append(store, Letters(40));
    EXPECT_EQ(store.GetCapacity(), 64);
    // 41 elements less 10 leave 31, just under half of the 64 slots, so the arrays shrink to
    // exactly 31.
    EXPECT_EQ(store.DeleteChars(0, 10), 10);
    EXPECT_EQ(store.GetCapacity(), 31);
    EXPECT_EQ(TextOf(store), Letters(30, 10));
}

TEST(TextStoreTest, CapacityOverflowFailsBeforeAnythingChanges) {
    CTextStore store(nullptr, 5, false);
    Append(store, Letters(10));
    // The sum of the 11 elements present and kMaxCount is beyond what a store may hold. The call
    // must fail before it switches storage or touches the arrays, as the next two checks show.
    EXPECT_FALSE(store.EnsureCapacity(0, CTextStore::kMaxCount));
    EXPECT_FALSE(store.IsHugeStorage());
    EXPECT_EQ(store.GetCapacity(), 16);
    // Position 11 is behind the end unit at 10, so it is refused although there is room; 10 itself
    // is allowed.
    EXPECT_FALSE(store.EnsureCapacity(11, 1));
    EXPECT_TRUE(store.EnsureCapacity(10, 1));
}

// Replacements on a store whose replaced part starts after `prefix` elements, in memory and
// in huge storage.
class TextStoreReplaceTest : public ::testing::TestWithParam<int32_t> {};

TEST_P(TextStoreReplaceTest, ReplacesInPlaceWithTheGivenOrBlankRecords) {
    // With 2 the store has 11 elements in memory storage; with 300 it is in huge storage.
    const int32_t prefix = GetParam();
    struct Case {
        int32_t nOld;
        int32_t nNew;
        bool done;
        int32_t replaced;  // elements replaced after clamping
    };
    // Replacing no units is refused, even with new text at hand. In the last row 50 is cut to the
    // 8 letters that follow the prefix, so the difference is 2 - 8 = -6.
    const Case cases[] = {{3, 5, true, 3}, {3, 3, true, 3}, {4, 1, true, 4}, {2, 0, true, 2},
                          {0, 2, false, 0}, {50, 2, true, 8}};
    for (const Case& c : cases) {
        for (const bool blank : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.nOld << " by " << c.nNew << (blank ? " blank" : ""));
            CTextStore store(nullptr, 5, false);
            const std::u16string old = Letters(prefix + 8);
            const std::vector<CTextAttrRecord> oldRecords = NumberedRecords(prefix + 8);
            ASSERT_EQ(store.InsertCharsWithAttrs(0, prefix + 8, old.data(), oldRecords.data()), prefix + 8);
            const std::u16string fresh = u"VWXYZ";
            const std::vector<CTextAttrRecord> freshRecords = NumberedRecords(5, 1000);
            // A value that no case produces, so a difference that was not written shows up.
            int32_t diff = 99;
            const bool done = blank ? store.ReplaceCharsDefault(prefix, c.nOld, c.nNew, fresh.data(), diff)
                                    : store.ReplaceChars(prefix, c.nOld, c.nNew, fresh.data(), freshRecords.data(), diff);
            ASSERT_EQ(done, c.done);
            if (!done) {
                EXPECT_EQ(TextOf(store), old);
                continue;
            }
            EXPECT_EQ(diff, c.nNew - c.replaced);
            std::u16string text = old;
            text.replace(prefix, c.replaced, fresh.substr(0, c.nNew));
            EXPECT_EQ(TextOf(store), text);
            std::vector<CTextAttrRecord> records = oldRecords;
            records.erase(records.begin() + prefix, records.begin() + prefix + c.replaced);
            // Each record goes in at the same place, so they are taken from last to first to end
            // up in the right order.
            for (int32_t i = c.nNew - 1; i >= 0; --i) {
                records.insert(records.begin() + prefix, blank ? CTextAttrRecord::Blank() : freshRecords[i]);
            }
            EXPECT_EQ(RecordsOf(store), records);
        }
    }
}

// One parameter for each kind of storage.
INSTANTIATE_TEST_SUITE_P(Storage, TextStoreReplaceTest, ::testing::Values(2, 300));

TEST(TextStoreTest, EveryChangeMovesTheChangeCountAndReadsLeaveIt) {
    using Change = bool (*)(CTextStore&);
    struct Case {
        const char* name;
        Change change;
    };
    // Static, so that the lambdas can use its address without a capture and still convert to
    // function pointers.
    static const CTextAttrRecord kRecord = test::NumberedRecord(3);
    const Case cases[] = {
        {"insert", [](CTextStore& s) { return s.InsertChars(2, 1, u"x") == 1; }},
        {"insert with records", [](CTextStore& s) { return s.InsertCharsWithAttrs(0, 1, u"y", &kRecord) == 1; }},
        {"delete", [](CTextStore& s) { return s.DeleteChars(1, 2) == 2; }},
        {"units overwritten", [](CTextStore& s) { return s.SetChars(3, 1, u"z") == 1; }},
        {"records overwritten", [](CTextStore& s) { return s.SetCharAttrs(3, 1, &kRecord) == 1; }},
        {"replaced", [](CTextStore& s) {
             int32_t diff = 0;
             return s.ReplaceCharsDefault(0, 2, 1, u"r", diff) && diff == -1;
         }},
        {"storage switched", [](CTextStore& s) { return s.SetStorageMode(!s.IsHugeStorage()); }},
        {"cleared", [](CTextStore& s) {
             s.Clear();
             return s.GetCount() == 1;
         }},
    };
    for (const bool huge : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (huge ? " huge" : " memory"));
            CTextStore store(nullptr, 5, false);
            Append(store, Letters(8));
            // Nine elements would stay in memory storage on their own; the mode is forced so that
            // small stores are tried in huge storage too. Asking for the mode already in use
            // succeeds as well.
            ASSERT_TRUE(store.SetStorageMode(huge));
            // Taken after the setup, since filling the store and switching its storage move the
            // count too.
            const uint64_t before = store.GetChangeCount();
            char16_t units[8] = {};
            EXPECT_EQ(store.GetChars(0, 8, units), 8);
            EXPECT_EQ(store.GetChar(4), u'e');
            EXPECT_EQ(store.GetChangeCount(), before);
            ASSERT_TRUE(c.change(store));
            // Only a difference is asked for, not a step of one, since a change may move the count
            // more than once. Switching the storage counts although the text stays the same.
            EXPECT_NE(store.GetChangeCount(), before);
        }
    }
}

TEST(TextStoreTest, AppendsAnotherStoreBeforeItsEndUnit) {
    // 7 letters keep the source in memory storage, and 200 put it in huge storage.
    for (const int32_t length : {7, 200}) {
        CTextStore target(nullptr, 5, false);
        CTextStore source(nullptr, 6, false);
        Append(target, u"head:");
        const std::vector<CTextAttrRecord> records = NumberedRecords(length);
        const std::u16string text = Letters(length);
        ASSERT_EQ(source.InsertCharsWithAttrs(0, length, text.data(), records.data()), length);
        EXPECT_TRUE(target.AppendStore(source));
        EXPECT_EQ(TextOf(target), u"head:" + text);
        std::vector<CTextAttrRecord> appended = RecordsOf(target);
        // Drops the records of the five units of "head:", which leaves those that came from the
        // source.
        appended.erase(appended.begin(), appended.begin() + 5);
        EXPECT_EQ(appended, records);
        EXPECT_EQ(TextOf(source), text);
        // A store cannot be appended to itself; the call is refused.
        EXPECT_FALSE(target.AppendStore(target));
    }
}

// Random edits checked against a plain model, through every kind of read, while the store
// moves between memory and huge storage.
TEST(TextStoreTest, RandomEditsMatchAPlainModel) {
    CTextStore store(nullptr, 0, false);
    std::u16string text;
    std::vector<CTextAttrRecord> records;
    // The fixed seed repeats the same edits on each run with the same standard library, so a
    // failing step can be reproduced.
    std::mt19937 random(7);
    const auto pick = [&](int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random); };
    int32_t serial = 0;
    for (int step = 0; step < 600; ++step) {
        const auto length = static_cast<int32_t>(text.size());
        // The position may equal the length, which is the place of the end unit: insertions work
        // there, and the other edits must do nothing.
        const int32_t pos = pick(0, length);
        // The last ten steps of each fifty use short edits of at most 40 units, the others up to
        // 400.
        const int32_t n = pick(1, step % 50 < 40 ? 400 : 40);
        const std::u16string fresh = Letters(n, serial);
        const std::vector<CTextAttrRecord> freshRecords = NumberedRecords(n, serial);
        // Numbers are not reused between steps, so a record left over from an earlier edit cannot
        // pass for the right one.
        serial += n;
        // What the store can really touch once the request is cut at the end unit; 0 when pos is
        // the end.
        const int32_t within = std::min(n, length - pos);
        switch (pick(0, 4)) {
            case 0:
                // Skips the insertion when the text is already long, but the checks below still
                // run.
                if (length > 6000) break;
                ASSERT_EQ(store.InsertCharsWithAttrs(pos, n, fresh.data(), freshRecords.data()), n);
                text.insert(pos, fresh);
                records.insert(records.begin() + pos, freshRecords.begin(), freshRecords.end());
                break;
            case 1:
                ASSERT_EQ(store.DeleteChars(pos, n), within);
                text.erase(pos, within);
                records.erase(records.begin() + pos, records.begin() + pos + within);
                break;
            case 2:
                ASSERT_EQ(store.SetChars(pos, n, fresh.data()), within);
                text.replace(pos, within, fresh.substr(0, within));
                break;
            case 3:
                ASSERT_EQ(store.SetCharAttrs(pos, n, freshRecords.data()), within);
                std::copy_n(freshRecords.begin(), within, records.begin() + pos);
                break;
            default: {
                int32_t diff = 0;
                const int32_t nNew = pick(0, n);
                // The new length is chosen apart from the clamped old one, so the text may grow or
                // shrink. With nothing to replace, the call has to fail and the model stays as it
                // is.
                ASSERT_EQ(store.ReplaceChars(pos, n, nNew, fresh.data(), freshRecords.data(), diff), within > 0);
                if (within == 0) break;
                text.replace(pos, within, fresh.substr(0, nNew));
                records.erase(records.begin() + pos, records.begin() + pos + within);
                records.insert(records.begin() + pos, freshRecords.begin(), freshRecords.begin() + nNew);
                break;
            }
        }
        ASSERT_EQ(store.GetCount(), static_cast<int32_t>(text.size()) + 1);
        // Between 51 and 128 elements either storage is allowed, depending on how the store got
        // there; outside that span only one is.
        ASSERT_TRUE(store.IsHugeStorage() ? store.GetCount() > 50 : store.GetCount() <= 128);
        ASSERT_EQ(TextOf(store), text) << "step " << step;
        ASSERT_EQ(RecordsOf(store), records) << "step " << step;
        // Single reads take another path than the bulk reads above, so twenty random places are
        // compared as well; an empty text has none to pick.
        for (int probe = 0; probe < 20 && !text.empty(); ++probe) {
            const int32_t at = pick(0, static_cast<int32_t>(text.size()) - 1);
            char16_t unit = 0;
            CTextAttrRecord record{};
            ASSERT_TRUE(store.GetCharAndAttr(at, unit, record));
            ASSERT_EQ(unit, text[at]);
            ASSERT_EQ(record, records[at]);
        }
    }
}

}  // namespace
}  // namespace vlk
