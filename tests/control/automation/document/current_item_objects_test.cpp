// The in-text items at the caret other than fields, by member name: which of the current
// character's properties finds an object, and the members of the leader, variable space, ruby,
// numbering, reference, footnote and index-entry objects read and written through their handlers.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/automation/document/current_item_objects.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/fieldhandlers/index_entry_handler.h"
#include "control/fieldhandlers/ruby_handler.h"
#include "platform/util/utf16_string.h"
#include "tests/control/automation/document/current_object_fixture.h"

namespace vlk::testing {
namespace {

using test::Bool;
using test::Double;
using test::Long;
using test::Short;

// The attribute bit of an item made at a position, which the current character passes over.
constexpr uint32_t kMadeAtPosition = 1u << 24;

// Helpers for reaching the item objects by way of the document's Edit methods and for reading the
// stored field itself. Edit() and Run() each refill one member value, so a reference got from
// either stands for the latest call only.
class CurrentItemObjectsTest : public CurrentObjectFixture {
protected:
    // Asks the document for its Edit object again at each call and keeps the answer in edit_,
    // which backs the returned reference. The answer has to be an object, since PartOf's pointer
    // is dereferenced as it stands.
    kelto::CDispatchPart& Edit() {
        edit_.Clear();
        Call(document_->DispatchPart(), u"Edit", kGet, {}, edit_);
        return *PartOf(edit_);
    }
    // An IEdit method by name; its result.
    kelto::CMacroValue& Run(const char16_t* name, std::initializer_list<kelto::CMacroArgSpec> arguments) {
        result_.Clear();
        Call(Edit(), name, kMethod, arguments, result_);
        return result_;
    }
    // The caret's field of the kind: its start in the body.
    int32_t FieldStart(uint16_t kind) {
        // The search runs from position 0 of the body and not from the caret, so with several
        // fields of the kind it is the search order that decides. FindFieldOfKind moves pos to its
        // find. A 0 from it is turned into -1, because 0 is itself a valid start.
        CTextFieldAccess fields(Body(), nullptr);
        int32_t pos = 0;
        return fields.FindFieldOfKind(pos, -1, kind) != 0 ? pos : -1;
    }
    std::vector<char16_t> DataOf(int32_t start) {
        CTextFieldAccess fields(Body(), nullptr);
        // A negative length is raised to 0 before the cast; as a size_t it would otherwise ask for
        // an enormous vector. With no data the second call is skipped and the answer is an empty
        // vector.
        std::vector<char16_t> data(static_cast<size_t>(std::max(fields.GetFieldDataLength(start), 0)));
        if (!data.empty()) static_cast<void>(fields.GetFieldData(start, data.data(), static_cast<int32_t>(data.size())));
        return data;
    }

    kelto::CMacroValue edit_;
    kelto::CMacroValue result_;
};

// Puts one field of each kind between "a" and "b" and asks for all nine properties, so a property
// that also answered to a foreign kind would fail here. Ten kinds share nine properties, as 14 and
// 15 both answer to Footnote.
TEST_F(CurrentItemObjectsTest, EachItemPropertyFindsTheItemOfItsKindAtTheCaretOnly) {
    struct Case {
        uint16_t kind;
        const char16_t* property;
    };
    const Case cases[] = {
        {10, u"Numbering"}, {11, u"ReferNumbering"}, {13, u"ReferPage"}, {14, u"Footnote"},
        {15, u"Footnote"},  {21, u"Leader"},         {9, u"VariableSpace"}, {7, u"EvenlySpacing"},
        {5, u"Ruby"},       {17, u"IndexEntry"},
    };
    const char16_t* properties[] = {u"Numbering", u"ReferNumbering", u"ReferPage", u"Footnote", u"Leader",
                                    u"VariableSpace", u"EvenlySpacing", u"Ruby", u"IndexEntry"};
    for (const Case& c : cases) {
        SCOPED_TRACE(plat::Utf16ToUtf8(c.property) + " " + std::to_string(c.kind));
        // Each kind runs twice: first with plain attributes, when its own property must find it,
        // then with the extra bit, when no property may. SetBodyText starts each round afresh, so
        // only one field is ever present.
        for (const uint32_t extra : {0u, kMadeAtPosition}) {
            SetBodyText(u"ab");
            ASSERT_GT(AddField(1, c.kind, u"xy", 0x200 | extra, {1, 0, 0, 0, 0, 0}), 0);
            PlaceCaret(1);
            kelto::CMacroValue holder, again;
            for (const char16_t* property : properties) {
                const bool expected = extra == 0 && std::u16string_view(property) == c.property;
                EXPECT_EQ(ObjectOf(CurrentCharacter(), property, holder) != nullptr, expected)
                    << plat::Utf16ToUtf8(property) << (extra != 0 ? " made at a position" : "");
            }
            // With the extra bit set no property answered an object, so there is nothing left to
            // compare.
            if (extra != 0) continue;
            // The two reads use separate holders so that the first object is still held while the
            // second is made. With one shared holder the first could be gone, and equal addresses
            // would prove nothing.
            kelto::CDispatchPart* first = ObjectOf(CurrentCharacter(), c.property, holder);
            kelto::CDispatchPart* second = ObjectOf(CurrentCharacter(), c.property, again);
            if (c.kind == 7) {
                // The evenly spaced run answers with the current character itself.
                EXPECT_EQ(first, second);
                // Style is asked of the answered object itself, which shows that it carries the
                // members of the current character. Reusing `again` is fine here, since `first` is
                // kept by `holder`.
                EXPECT_NE(ObjectOf(*first, u"Style", again), nullptr);
            } else {
                EXPECT_NE(first, second) << "a new object at each read";
            }
            // Away from the item nothing is found.
            PlaceCaret(0);
            EXPECT_EQ(ObjectOf(CurrentCharacter(), c.property, again), nullptr);
        }
    }
}

// Follows one item through a change of unit and back. RelWidth and AbsWidth exclude each other:
// the one whose unit the item is kept in answers a number, the other answers empty.
TEST_F(CurrentItemObjectsTest, TheVariableSpaceShowsItsWidthInItsUnitAndTakesPutsInEither) {
    SetBodyText(u"ab");
    PlaceCaret(1);
    ASSERT_TRUE(Run(u"InsertVariableSpace", {Short(1), Long(0x123456), Short(2), Double(1.5), Short(1)}).ToBool());
    kelto::CMacroValue holder;
    kelto::CDispatchPart* space = ObjectOf(CurrentCharacter(), u"VariableSpace", holder);
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(Number(*space, u"kind"), 1);
    EXPECT_EQ(Number(*space, u"Color"), 0x123456);
    EXPECT_EQ(Number(*space, u"Position"), 2);
    EXPECT_DOUBLE_EQ(*Number(*space, u"RelWidth"), 1.5);
    EXPECT_EQ(Number(*space, u"AbsWidth"), std::nullopt);
    // The relative width 1.5 is kept as 15, and 15 x 0.01 gives 0.15. An absolute width is kept in
    // hundredths instead, so Width equals the real width for absolute items only.
    EXPECT_DOUBLE_EQ(*Number(*space, u"Width"), 0.15) << "the kept number x 0.01 whatever its unit";

    const int32_t start = FieldStart(9);
    CTextFieldAccess fields(Body(), nullptr);
    const int32_t steps = UndoSteps();
    // 2.349 becomes 234.9 hundredths and is kept as 234, where rounding would give 235. The put
    // also switches the unit, and both changes together must count as one undo step.
    Put(*space, u"AbsWidth", Double(2.349));
    uint32_t attributes = 0;
    ASSERT_EQ(fields.GetFieldFlags(start, attributes), 1);
    EXPECT_EQ(fields.GetFieldWord(start), 234) << "truncated";
    EXPECT_NE(attributes & 0x10, 0u) << "kept in absolute units now";
    EXPECT_EQ(Number(*space, u"RelWidth"), std::nullopt);
    EXPECT_EQ(UndoSteps(), steps + 1);

    // A width the width word cannot keep changes nothing; the other members write alone.
    for (const double width : {700.0, -1.0}) Put(*space, u"AbsWidth", Double(width));
    // Still 234: 700.0 would need 70000 hundredths, more than the 65535 a 16-bit word can hold,
    // and -1.0 is below zero. Such a put is dropped whole and not clamped.
    EXPECT_EQ(fields.GetFieldWord(start), 234);
    Put(*space, u"Color", Long(255));
    Put(*space, u"Position", Short(3));
    EXPECT_EQ(Number(*space, u"Color"), 255);
    EXPECT_EQ(Number(*space, u"Position"), 3);
    EXPECT_EQ(Number(*space, u"kind"), 1);
    Put(*space, u"RelWidth", Double(2));
    EXPECT_DOUBLE_EQ(*Number(*space, u"RelWidth"), 2);

    // One undo takes back the RelWidth put alone, bringing back the number and the unit together.
    // AbsWidth then reads 234 x 0.01 = 2.34 and not the 2.349 that was first put.
    Undo();
    EXPECT_EQ(Number(*space, u"RelWidth"), std::nullopt);
    EXPECT_DOUBLE_EQ(*Number(*space, u"AbsWidth"), 2.34);
}

TEST_F(CurrentItemObjectsTest, TheLeaderAtTheCaretIsReadAndWrittenUnitByUnit) {
    SetBodyText(u"ab");
    PlaceCaret(0);
    ASSERT_TRUE(Run(u"InsertLeader", {Short(3), Long(0x00FF00), Short(1)}).ToBool());
    const int32_t start = FieldStart(21);
    ASSERT_GE(start, 0);
    CTextFieldAccess fields(Body(), nullptr);
    // The leader went in at position 0, in front of "a", so the caret is moved behind the leader
    // and its data. The Leader property finds the item from there as well as from its start.
    PlaceCaret(fields.SkipFieldAndParams(start));
    kelto::CMacroValue holder;
    kelto::CDispatchPart* leader = ObjectOf(CurrentCharacter(), u"Leader", holder);
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(Number(*leader, u"kind"), 3);
    EXPECT_EQ(Number(*leader, u"Color"), 0x00FF00);
    EXPECT_EQ(Number(*leader, u"Position"), 1);
    EXPECT_EQ(Number(*leader, u"OptionCode"), 0);

    // Kind 200 repeats the character behind the leader.
    const int32_t steps = UndoSteps();
    // Only the kind is put, yet the option code follows from the text: the character after the
    // leader is "a". Colour stays as it was, and the two changed values make a single undo step.
    Put(*leader, u"kind", Short(200));
    EXPECT_EQ(Number(*leader, u"kind"), 200);
    EXPECT_EQ(Number(*leader, u"OptionCode"), u'a');
    EXPECT_EQ(Number(*leader, u"Color"), 0x00FF00);
    EXPECT_EQ(UndoSteps(), steps + 1);
    Put(*leader, u"OptionCode", Short(u'-'));
    // The stored data shows that a put rewrites its own unit and keeps the rest: kind 200 comes
    // first, position 1 second, the 0xFF00 of the colour 0x00FF00 is still there, and the new
    // option character is last.
    EXPECT_EQ(DataOf(start), (std::vector<char16_t>{200, 1, 0, 0xFF00, 0, u'-'}));
    Undo();
    // Reading "a" and not 0 shows that only the last put was undone; the change to kind 200, which
    // brought the "a", still stands.
    EXPECT_EQ(Number(*leader, u"OptionCode"), u'a');
}

TEST_F(CurrentItemObjectsTest, TheRubyAtTheCaretKeepsItsReadingWithinSixtyFourUnits) {
    SetBodyText(u"漢字です");
    {
        // Sets the reading over the two characters from position 0. The last two arguments, false
        // and 2, are what EvenlySpacing and Position read back below.
        CRubyHandler handler(EditRoot());
        ASSERT_EQ(handler.SetOverSpan(At(0), 2, u"かんじ", false, 2), 1);
    }
    CTextFieldAccess fields(Body(), nullptr);
    // The ruby field opens the body, so skipping it from 0 gives the position right behind its
    // data, and the ruby is found from there.
    PlaceCaret(fields.SkipFieldAndParams(0));
    kelto::CMacroValue holder;
    kelto::CDispatchPart* ruby = ObjectOf(CurrentCharacter(), u"Ruby", holder);
    ASSERT_NE(ruby, nullptr);
    EXPECT_EQ(Text(*ruby, u"String"), u"かんじ");
    EXPECT_EQ(Text(*ruby, u"ParentString"), u"漢字");
    EXPECT_EQ(Number(*ruby, u"Position"), 2);
    EXPECT_EQ(Number(*ruby, u"EvenlySpacing"), 0);
    EXPECT_EQ(Number(*ruby, u"xvlSearched"), 1) << "true: the search has not passed it";

    // The rows run in order on the same ruby, so the expected values carry over: the position 3
    // put in the fourth row still holds in the fifth, where only the spacing changes.
    struct Case {
        const char* what;
        const char16_t* member;
        kelto::CMacroArgSpec value;
        const char16_t* reading;
        int32_t position;
        bool evenly;
    };
    // The two lengths stand on either side of the limit. They use different characters, so neither
    // reading can be taken for a shortened form of the other. Both strings must outlive `cases`,
    // which points into `longest` for its expected readings.
    const std::u16string tooLong(65, u'あ');
    const std::u16string longest(64, u'い');
    const Case cases[] = {
        {"a half-width reading becomes full width", u"String", test::Text(u"kan"), u"ｋａｎ", 2, false},
        {"65 units change nothing", u"String", test::Text(tooLong.c_str()), u"ｋａｎ", 2, false},
        {"64 units are taken", u"String", test::Text(longest.c_str()), longest.c_str(), 2, false},
        {"at the end", u"Position", Short(3), longest.c_str(), 3, false},
        {"spread evenly", u"EvenlySpacing", Bool(true), longest.c_str(), 3, true},
        {"back to the start", u"Position", Short(1), longest.c_str(), 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(*ruby, c.member, c.value);
        // All four members are read after every put, so that a put which also disturbed a
        // neighbouring member, or the text under the ruby, would be noticed.
        EXPECT_EQ(Text(*ruby, u"String"), c.reading);
        EXPECT_EQ(Number(*ruby, u"Position"), c.position);
        EXPECT_EQ(Number(*ruby, u"EvenlySpacing"), c.evenly ? 1 : 0);
        EXPECT_EQ(Text(*ruby, u"ParentString"), u"漢字");
    }
}

// Makes a numbering, then a reference to it near the end of the body, and reads both through
// objects that stay held while the caret moves. What they answer depends on the caret at the time
// of the call.
TEST_F(CurrentItemObjectsTest, NumberingsAndTheirReferencesAreReadOnly) {
    SetBodyText(u"ab\rcd");
    PlaceCaret(1);
    ASSERT_EQ(Run(u"InsertNumbering", {Short(1), Short(-1)}).ToLong(), 0);
    kelto::CMacroValue holder, referenceHolder, none;
    kelto::CDispatchPart* numbering = ObjectOf(CurrentCharacter(), u"Numbering", holder);
    ASSERT_NE(numbering, nullptr);
    EXPECT_EQ(Number(*numbering, u"Number"), 1);
    EXPECT_EQ(Number(*numbering, u"formatNumber"), 1) << "the first format";
    kelto::CMacroValue referred;
    Call(*numbering, u"IsRefered", kMethod, {}, referred);
    EXPECT_FALSE(referred.ToBool());

    // No argument names the numbering, so this call comes while the caret is still at it. Only
    // afterwards may the caret move to where the reference goes in.
    ASSERT_EQ(Run(u"PointReferNumbering", {}).ToLong(), 0);
    // The place is counted back from the end, because the numbering put in at 1 has made the body
    // longer than the text set above.
    const int32_t body = Body()->GetCount();
    PlaceCaret(body - 2);
    ASSERT_TRUE(Run(u"InsertReferNumbering", {}).ToBool());
    kelto::CDispatchPart* reference = ObjectOf(CurrentCharacter(), u"ReferNumbering", referenceHolder);
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(Number(*reference, u"Number"), 1);
    // The whole body text is compared, so a put that renumbered either item or altered its text
    // would show, whichever of the members let it through.
    const std::u16string text = BodyText();
    Put(*reference, u"Number", Long(5));
    for (const char16_t* member : {u"Number", u"InitialNumber", u"formatNumber"}) Put(*numbering, member, Long(5));
    EXPECT_EQ(BodyText(), text) << "writes do nothing";

    // Away from the items the numbers read -1; at the numbering it is now referred to.
    PlaceCaret(0);
    // This is the same object that read 1 a moment ago. It keeps no number of its own and looks
    // again at the caret on each read.
    EXPECT_EQ(Number(*reference, u"Number"), -1);
    EXPECT_EQ(Number(*numbering, u"Number"), -1);
    EXPECT_EQ(ObjectOf(CurrentCharacter(), u"ReferPage", none), nullptr);
    // The caret has to return to the numbering before the question is asked; the answer was false
    // before the reference was put in and is true now.
    PlaceCaret(FieldStart(10));
    referred.Clear();
    Call(*numbering, u"IsRefered", kMethod, {}, referred);
    EXPECT_TRUE(referred.ToBool());
}

// The Numbering property goes by the field's kind, so the object is there even when entry 77
// cannot be found. The members must then fall back: IsRefered to false and Number to -1, although
// the field's own text says 2.
TEST_F(CurrentItemObjectsTest, IsReferedStopsAtANumberingWithoutItsEntry) {
    SetBodyText(u"ab");
    // A numbering naming an entry the numbering tables do not hold.
    ASSERT_GT(AddField(1, 10, u"2", 0x200, {77}), 0);
    PlaceCaret(1);
    kelto::CMacroValue holder, referred;
    kelto::CDispatchPart* numbering = ObjectOf(CurrentCharacter(), u"Numbering", holder);
    ASSERT_NE(numbering, nullptr);
    Call(*numbering, u"IsRefered", kMethod, {}, referred);
    EXPECT_FALSE(referred.ToBool());
    EXPECT_EQ(Number(*numbering, u"Number"), -1);
}

TEST_F(CurrentItemObjectsTest, TheFootnoteObjectReadsTheMarkAndNotTheNote) {
    SetBodyText(u"ab");
    PlaceCaret(1);
    // An empty text and -1 give a mark that is numbered automatically: Number reads 1, while
    // String, which would hold a text of its own, stays empty.
    ASSERT_TRUE(Run(u"InsertFootnote", {test::Text(u""), Short(-1)}).ToBool());
    kelto::CMacroValue holder, noteHolder;
    kelto::CDispatchPart* footnote = ObjectOf(CurrentCharacter(), u"Footnote", holder);
    ASSERT_NE(footnote, nullptr);
    EXPECT_EQ(Number(*footnote, u"Number"), 1);
    EXPECT_EQ(Text(*footnote, u"String"), u"") << "numbered automatically";
    EXPECT_EQ(Number(*footnote, u"Size"), 1);

    // A note of kind 15 makes the property present, but the object reads the marks alone.
    SetBodyText(u"ab");
    ASSERT_GT(AddField(1, 15, u"*1", 0x200, {0}), 0);
    PlaceCaret(1);
    // The two ways of finding nothing differ by member: Number answers -1, Size and String answer
    // an empty value. String is read with Number() here because that tells an empty value from an
    // empty text, which Text() would not show.
    kelto::CDispatchPart* note = ObjectOf(CurrentCharacter(), u"Footnote", noteHolder);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(Number(*note, u"Number"), -1);
    EXPECT_EQ(Number(*note, u"Size"), std::nullopt);
    EXPECT_EQ(Number(*note, u"String"), std::nullopt);
}

TEST_F(CurrentItemObjectsTest, TheIndexEntryIsNamedAfterItsNumber) {
    struct Case {
        uint32_t number;
        const char16_t* name;
    };
    // Number 0 gives an empty name and not "IndexEntry0". The last row is the largest 32-bit
    // value, which must be written out unsigned and in full.
    for (const Case& c : {Case{0, u""}, Case{7, u"IndexEntry7"}, Case{12, u"IndexEntry12"},
                          Case{4294967295u, u"IndexEntry4294967295"}}) {
        EXPECT_EQ(CCurrentIndexEntry::MakeEntryName(c.number), c.name) << c.number;
    }
    SetBodyText(u"索引語");
    {
        CIndexEntryHandler handler(EditRoot(), GetDocumentModel(Control())->GetPageIndexLinks(1));
        ASSERT_EQ(handler.SetOverSpan(At(0), 2, u"さくいん", 0), 1);
    }
    CTextFieldAccess fields(Body(), nullptr);
    PlaceCaret(fields.SkipFieldAndParams(0));
    kelto::CMacroValue holder, word;
    kelto::CDispatchPart* entry = ObjectOf(CurrentCharacter(), u"IndexEntry", holder);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Text(*entry, u"name"), u"IndexEntry1");
    for (const char16_t* member : {u"Word", u"Reading"}) {
        // The put must leave no trace: Word and Reading answer an empty value afterwards, neither
        // the "x" nor the reading the entry was made with.
        Put(*entry, member, test::Text(u"x"));
        word.Clear();
        Call(*entry, member, kGet, {}, word);
        EXPECT_TRUE(kelto::IsEmptyValue(word)) << plat::Utf16ToUtf8(member);
    }
    PlaceCaret(Body()->GetCount() - 1);
    word.Clear();
    // The entry object is still held, but with the caret at the end of the body its name is an
    // empty value, which Text() could not tell from an empty string.
    Call(*entry, u"name", kGet, {}, word);
    EXPECT_TRUE(kelto::IsEmptyValue(word)) << "no entry at the caret";
}

}  // namespace
}  // namespace vlk::testing
