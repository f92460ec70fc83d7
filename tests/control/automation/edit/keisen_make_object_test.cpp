// IKeisenMake, its partition and corner collections and IKeisenModify as a host reaches them:
// through IEdit's members by name, over the document's ruled-line engine in function mode 2.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/dispatch/macro_enum.h"
#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "control/automation/edit/keisen_cursor.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_public.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_object.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/tablerows/keisen_line_grid.h"
#include "platform/base/exceptions.h"
#include "tests/control/automation/edit/mode_object_fixture.h"

namespace vlk::testing {
namespace {

// Drives the ruled-line make and modify objects by member name and invoke flag, and reads what
// came back from a macro value. A test creates its object through Edit(), usually moves the caret
// between SetStartPosition and SetEndPosition, draws, and then checks State, the document's
// ruled-line objects or a grid loaded from the text. The caret is the shared input: gesture ends,
// partitions, corners and edge deletion take their place from it, so the order of the MoveCaret
// calls is part of a case. Creating an object brings the control into function mode 2, and a held
// object answers empty once that mode is left.
constexpr uint32_t kMethod = kelto::invoke_flag::kMethod;
constexpr uint32_t kGet = kelto::invoke_flag::kPropertyGet;
constexpr uint32_t kPut = kelto::invoke_flag::kPropertyPut;

kelto::CMacroArgSpec Long(int32_t value) { return kelto::CMacroArgSpec().SetLong(value); }
// True travels as 1, while Answer::ToBool takes any non-zero number as true, so the tests do not
// depend on which non-zero value a member uses.
kelto::CMacroArgSpec Bool(bool value) { return kelto::CMacroArgSpec().SetBool(value ? 1 : 0); }

using Part = plat::ComPtr<kelto::CDispatchPart>;

class KeisenMakeObjectTest : public ModeObjectFixture {
protected:
    void SetUp() override {
        ModeObjectFixture::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no case runs without the
        // panes.
        ASSERT_NE(EnsureControlPanes(Control()), nullptr);
    }

    // What a member answered: its type, its number and its object.
    struct Answer {
        // An empty answer leaves number at 0, so ToLong and ToBool cannot tell it from a real 0 or
        // false. Where the difference matters, check the type with IsEmpty.
        uint32_t type = kelto::macro_type::kEmpty;
        int32_t number = 0;
        // Stays null unless the member answered an object, which is why a refused create shows up
        // as a null Part.
        Part object;
        int32_t ToLong() const { return number; }
        bool ToBool() const { return number != 0; }
    };
    // Calls a member by name as a host does.
    static Answer Call(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags,
                       std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
        kelto::CMacroArgs frame(static_cast<uint16_t>(arguments.size()));
        std::vector<const kelto::CMacroArgSpec*> pointers;
        // The loop variable must be a reference: the pointers then lead into the caller's argument
        // list, which lives until Call returns. Copies would die at the end of each pass and leave
        // the pointers dangling.
        for (const kelto::CMacroArgSpec& given : arguments) pointers.push_back(&given);
        frame.SetFromSpecs(pointers);
        kelto::CMacroValue result;
        // The dispid is looked up from the name on each call, so no test holds a fixed number. An
        // exception thrown by the member passes straight through Call, and no Answer is made.
        part.InvokeByDispid(part.GetDispidOfName(name), name, flags, frame, result);
        Answer answer;
        answer.type = result.GetType();
        if (answer.type == kelto::macro_type::kObject) {
            // The downcast is unchecked, so Call may only be used for members whose object answers
            // are CDispatchPart.
            answer.object = Part(static_cast<kelto::CDispatchPart*>(result.GetObject()));
        } else if (answer.type != kelto::macro_type::kEmpty) {
            // Flags come through here as numbers too; a member that answers text has no field in
            // Answer to hold it.
            answer.number = result.ToLong();
        }
        return answer;
    }
    static int32_t Get(kelto::CDispatchPart& part, const char16_t* name) { return Call(part, name, kGet).ToLong(); }
    // The member's answer is dropped, so a refused or adjusted value is noticed only by reading
    // the property back with Get.
    static void Put(kelto::CDispatchPart& part, const char16_t* name, kelto::CMacroArgSpec value) {
        static_cast<void>(Call(part, name, kPut, {value}));
    }
    // Gives the member's result number, with 0 for done or nothing to do. A member that answers
    // empty also reads as 0, so calls on a detached object go through Call and IsEmpty instead.
    static int32_t Run(kelto::CDispatchPart& part, const char16_t* name,
                       std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
        return Call(part, name, kMethod, arguments).ToLong();
    }
    static bool IsEmpty(const Answer& answer) { return answer.type == kelto::macro_type::kEmpty; }
    static Part ObjectOf(const Answer& answer) { return answer.object; }

    kelto::CDispatchPart& Edit() { return EditRoot().DispatchPart(); }
    // With no kind given the member is called with zero arguments, not with a default number
    // filled in by the test.
    Part CreateMake(std::initializer_list<kelto::CMacroArgSpec> kind = {}) {
        return ObjectOf(Call(Edit(), u"CreateKeisenMake", kMethod, kind));
    }
    Part CreateModify(int32_t operation, int32_t execMode) {
        return ObjectOf(Call(Edit(), u"CreateKeisenModify", kMethod, {Long(operation), Long(execMode)}));
    }
    // Takes the item first and then the line, both from 0: MoveCaret(4, 2) is item 4 of the third
    // line. A failed ASSERT here leaves only this helper, and the calling test goes on.
    void MoveCaret(int32_t item, int32_t line) { ASSERT_EQ(Caret().MoveTo(item, line, 0, 0, 0, 1), 1); }
};

TEST_F(KeisenMakeObjectTest, IEditHandsOutOneMakeObjectUntilItsDelete) {
    EXPECT_FALSE(Call(Edit(), u"KeisenMakeExist", kGet).ToBool());
    EXPECT_TRUE(IsEmpty(Call(Edit(), u"KeisenMake", kGet)));
    const Part make = CreateMake({Long(1)});
    ASSERT_NE(make.Get(), nullptr);
    EXPECT_EQ(Control().GetFunctionMode(), 2);
    EXPECT_TRUE(Control().TestStatusFlag(50)) << "set while the make operation lives";
    MoveCaret(1, 0);
    EXPECT_TRUE(Control().TestStatusFlag(50)) << "kept by the ruled-line cursor's moves";
    EXPECT_TRUE(Call(Edit(), u"KeisenMakeExist", kGet).ToBool());
    EXPECT_EQ(ObjectOf(Call(Edit(), u"KeisenMake", kGet)).Get(), make.Get());
    EXPECT_EQ(CreateMake({Long(3)}).Get(), make.Get()) << "the one object again";
    // The 3 handed to the second create had no effect: the object keeps the kind 1 it was started
    // with.
    EXPECT_EQ(Get(*make, u"Operation"), 1);
    EXPECT_EQ(ObjectOf(Call(*make, u"Parent", kGet)).Get(), &Edit());
    EXPECT_TRUE(IsEmpty(Call(Edit(), u"CreateKeisenModify", kMethod, {Long(1), Long(1)})))
        << "one ruled-line object at a time";
    EXPECT_FALSE(Call(Edit(), u"KeisenModifyExist", kGet).ToBool());

    EXPECT_TRUE(Call(*make, u"Delete", kMethod).ToBool());
    EXPECT_FALSE(Call(Edit(), u"KeisenMakeExist", kGet).ToBool());
    EXPECT_EQ(Control().GetFunctionMode(), 1);
    EXPECT_FALSE(Control().TestStatusFlag(50)) << "the make operation went with the mode";
    // The Part still holds the object after Delete, so the calls reach a live but detached object,
    // which has to answer empty rather than a stale state.
    EXPECT_TRUE(IsEmpty(Call(*make, u"State", kGet))) << "a held object answers nothing";
    EXPECT_TRUE(IsEmpty(Call(*make, u"Draw", kMethod)));

    // Leaving the mode any other way lets the object go as well.
    const Part again = CreateMake();
    ASSERT_NE(again.Get(), nullptr);
    // The first object is still held by make, so its address cannot have been reused and different
    // pointers do mean a new object.
    EXPECT_NE(again.Get(), make.Get());
    ASSERT_EQ(Control().SetFunctionMode(1), 1);
    EXPECT_FALSE(Call(Edit(), u"KeisenMakeExist", kGet).ToBool());
    EXPECT_TRUE(IsEmpty(Call(*again, u"Operation", kGet)));
}

TEST_F(KeisenMakeObjectTest, AMakeObjectAskedForInTheRunningModeStartsTheKindAsked) {
    // The kind is set before the mode starts, so mode 2 is already running with 11, a kind no make
    // object can carry, when CreateMake asks for 3. The create has to change the running kind
    // instead of handing out an object for 11.
    Caret().SetKeisenCursorKind(11);
    ASSERT_EQ(Control().SetFunctionMode(2), 1);
    const Part make = CreateMake({Long(3)});
    ASSERT_NE(make.Get(), nullptr);
    EXPECT_EQ(Get(*make, u"Operation"), 3);
    EXPECT_EQ(Control().GetFunctionMode(), 2);
}

TEST_F(KeisenMakeObjectTest, AModifyKindCannotCarryAMakeObject) {
    // The refusal arrives as an exception and not as an empty answer, unlike a create that fails
    // because the other ruled-line object exists.
    EXPECT_THROW(CreateMake({Long(11)}), plat::COleException);
    EXPECT_EQ(Control().TakeLastError(), 0x0101000A);
    // The refused create must leave nothing behind: the mode is still 1, the caret keeps its kind
    // and no make object is registered.
    EXPECT_EQ(Control().GetFunctionMode(), 1);
    EXPECT_EQ(Caret().GetKeisenCursorKind(), 1) << "the caret's kind is left as it was";
    EXPECT_FALSE(Call(Edit(), u"KeisenMakeExist", kGet).ToBool());
}

TEST_F(KeisenMakeObjectTest, TheGestureRunsThroughItsStatesAtTheCaret) {
    const Part make = CreateMake({Long(1)});
    ASSERT_NE(make.Get(), nullptr);
    // A 0 only says that no error occurred, even where the call did nothing. That is why State is
    // read after it: 1 is no gesture, 2 a start set, 3 an end set as well.
    EXPECT_EQ(Run(*make, u"SetEndPosition"), 0) << "nothing to end in state 1";
    EXPECT_EQ(Get(*make, u"State"), 1);
    EXPECT_EQ(Run(*make, u"SetStartPosition"), 0);
    EXPECT_EQ(Get(*make, u"State"), 2);
    EXPECT_TRUE(Control().TestStatusFlag(13)) << "a make gesture runs";
    EXPECT_EQ(Run(*make, u"SetStartPosition"), 0) << "a second start does nothing";
    EXPECT_FALSE(Call(*make, u"ResetEndPosition", kMethod).ToBool()) << "no end yet";
    MoveCaret(4, 0);
    EXPECT_EQ(Run(*make, u"SetEndPosition"), 0);
    EXPECT_EQ(Get(*make, u"State"), 3);
    // True means an end was really taken back, moving the state from 3 to 2. The same call in
    // state 2 answers false and changes nothing.
    EXPECT_TRUE(Call(*make, u"ResetEndPosition", kMethod).ToBool());
    EXPECT_EQ(Get(*make, u"State"), 2);
    EXPECT_FALSE(Call(*make, u"ResetEndPosition", kMethod).ToBool());
    EXPECT_FALSE(Call(*make, u"ResetStartPosition", kMethod).ToBool()) << "answers false in every state";
    // The call above answered false and still took the start back, so only State and the cleared
    // flag 13 prove that the gesture ended.
    EXPECT_EQ(Get(*make, u"State"), 1);
    EXPECT_FALSE(Control().TestStatusFlag(13));
}

TEST_F(KeisenMakeObjectTest, TheAttributesReadBackAsTheirRulesSay) {
    const Part make = CreateMake({Long(1)});
    ASSERT_NE(make.Get(), nullptr);
    kelto::CDispatchPart& m = *make;
    EXPECT_EQ(Get(m, u"LineDivideEqually"), 2) << "one dividing line: two parts";
    // Counts are given in parts, not in dividing lines: 5 reads back as 5, and the default of one
    // line reads as 2.
    Put(m, u"LineDivideEqually", Long(5));
    EXPECT_EQ(Get(m, u"LineDivideEqually"), 5);
    Put(m, u"ColumnDivideType", Long(2));
    EXPECT_EQ(Get(m, u"ColumnDivideType"), 2);
    EXPECT_EQ(Get(m, u"ColumnDivideEqually"), 2) << "entering the interval type resets the count";
    EXPECT_EQ(Get(m, u"ColumnDivideInterval"), 1);

    // The back colour is switched on first so that the colour written next has something to drop.
    Put(m, u"LineBackColor", Bool(true));
    EXPECT_TRUE(Call(m, u"LineBackColor", kGet).ToBool());
    Put(m, u"lineColor", Long(5));
    EXPECT_EQ(Get(m, u"lineColor"), 5);
    EXPECT_FALSE(Call(m, u"LineBackColor", kGet).ToBool()) << "a colour outside change mode drops the back colour";
    Put(m, u"LineStyle", Long(3));
    EXPECT_EQ(Get(m, u"LineStyle"), 3);

    // Operation changes the kind of the same object between gestures, so m stays valid and the
    // attribute rules of kind 3 apply from here on.
    Put(m, u"Operation", Long(3));
    EXPECT_EQ(Get(m, u"Operation"), 3);
    Put(m, u"LineBackColor", Bool(true));
    EXPECT_FALSE(Call(m, u"LineBackColor", kGet).ToBool()) << "braces have no back colour";
    // Writing 2 falls back to 0 without an error. The value 2 is readable only after
    // SetFreeBraceOfParen has placed a tip during a brace gesture.
    Put(m, u"BraceType", Long(2));
    EXPECT_EQ(Get(m, u"BraceType"), 0) << "a free tip only comes from SetFreeBraceOfParen";
    Put(m, u"BraceType", Long(1));
    EXPECT_EQ(Get(m, u"BraceType"), 1);
    EXPECT_FALSE(Call(m, u"SetFreeBraceOfParen", kMethod).ToBool()) << "no brace gesture yet";
    Put(m, u"Operation", Long(9));
    EXPECT_EQ(Get(m, u"Operation"), 3) << "a kind without a figure is not taken";

    // The change settings are read and written while the kind is still 3, so they do not need a
    // change gesture to be current.
    EXPECT_EQ(Get(m, u"ChangeRange"), 1);
    EXPECT_TRUE(Call(m, u"ChangeLineStyle", kGet).ToBool());
    EXPECT_TRUE(Call(m, u"ChangeLineColor", kGet).ToBool());
    EXPECT_FALSE(Call(m, u"ChangeRoundCorner", kGet).ToBool());
    Put(m, u"ChangeRange", Long(2));
    Put(m, u"ChangeRoundCorner", Bool(true));
    EXPECT_EQ(Get(m, u"ChangeRange"), 2);
    EXPECT_TRUE(Call(m, u"ChangeRoundCorner", kGet).ToBool());
    for (const char16_t* name : {u"RoundCorner", u"StartArrow", u"EndArrow"}) {
        Put(m, name, Bool(true));
        // The message gives the length of the name, which is 11, 10 or 8 for the three members and
        // so tells which of them failed.
        EXPECT_TRUE(Call(m, name, kGet).ToBool()) << std::u16string(name).size();
    }

    EXPECT_EQ(Get(m, u"ExecMode"), 1);
    Put(m, u"ExecMode", Long(3));
    EXPECT_EQ(Get(m, u"ExecMode"), 3);
    // A value out of range is dropped without an error and the earlier one stays, here the 3
    // written just before.
    Put(m, u"ExecMode", Long(6));
    EXPECT_EQ(Get(m, u"ExecMode"), 3) << "a mode outside 1-4 is not taken";
    Put(m, u"ExecMode", Long(1));
    EXPECT_EQ(Get(m, u"ExecMode"), 1);

    // Index 1 stands for braces, 2 for free lines and 3 for both. 4 lies past these and is
    // answered with 0, not with an error code.
    EXPECT_EQ(Run(m, u"DeleteDiagramOnEdge", {Long(4)}), 0) << "no such edge: nothing done";
}

TEST_F(KeisenMakeObjectTest, AFreeBraceTipIsDrawnWhereSetFreeBraceOfParenPutIt) {
    SetBodyText(u"abcdef\nabcdef\nabcdef\nabcdef\n");
    const Part make = CreateMake({Long(3)});
    ASSERT_NE(make.Get(), nullptr);
    ASSERT_EQ(Run(*make, u"SetStartPosition"), 0);
    MoveCaret(0, 3);
    MoveCaret(2, 1);
    ASSERT_TRUE(Call(*make, u"SetFreeBraceOfParen", kMethod).ToBool());
    EXPECT_EQ(Get(*make, u"BraceType"), 2);
    // The gesture's figure: its two ends and the free tip.
    const CKeisenCursor* cursor = CurrentModeObject<CKeisenCursor>(EditRoot());
    ASSERT_NE(cursor, nullptr);
    std::vector<CTextPos> points;
    ASSERT_TRUE(cursor->GetPoint(points));
    // Has to be fatal, since points[2] is read next. The two ends come first and the tip last.
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[2].Line, 1);
}

TEST_F(KeisenMakeObjectTest, AFailedDrawTakesBackOnlyItsOwnChanges) {
    SetBodyText(u"abcdef\nabcdef\nabcdef\n");
    const kelto::CMacroString typed = kelto::CMacroString::ConstructFromWide(u"xyz");
    ASSERT_EQ(Run(Edit(), u"Insert", {kelto::CMacroArgSpec().SetString(typed)}), 0);
    // Counted after the insert on purpose: a draw that rolled back too far would also remove "xyz"
    // and leave the body three characters shorter.
    const int32_t length = Body()->GetCount();
    const Part make = CreateMake({Long(4)});
    ASSERT_NE(make.Get(), nullptr);
    ASSERT_EQ(Run(*make, u"SetStartPosition"), 0);
    MoveCaret(3, 2);
    ASSERT_EQ(Run(*make, u"SetEndPosition"), 0);
    // Free lines go to the document's ruled-line objects; whatever the draw answers, the typed
    // text before it stays.
    static_cast<void>(Run(*make, u"Draw"));
    // The gesture is over however the draw came out, so a new one can be started without a reset.
    EXPECT_EQ(Get(*make, u"State"), 1);
    EXPECT_EQ(Body()->GetCount(), length);
}

// The ruled-line cursor's keys: Backspace takes a box gesture begun with Enter back to no
// gesture (the mode stays) and does nothing without one; Delete between gestures takes away the
// braces and free lines that end at the cursor.
TEST_F(KeisenMakeObjectTest, TheCursorsKeysTakeTheGestureBackAndDeleteTheObjectsAtTheCursor) {
    constexpr uint32_t kEnter = 32811;
    constexpr uint32_t kBackspace = 32838;
    constexpr uint32_t kDelete = 32837;
    const std::u16string line = u"\u3042\u3044\u3046\u3048\u304A\u304B\u304D\u304F\n";
    SetBodyText(line + line + line);
    // This is the same list that the make object draws into, so its count shows what a draw or a
    // key really did to the document.
    CKeisenManager& objects = *GetDocumentModel(Control())->GetKeisenManager();
    const Part make = CreateMake({Long(1)});
    ASSERT_NE(make.Get(), nullptr);
    IEditControllerSite& controller = EditRoot().ControllerSite();
    MoveCaret(1, 0);
    // The key starts the gesture that the make object reports: State becomes 2 although
    // SetStartPosition was not called.
    ASSERT_EQ(controller.RunModeObjectCommand(kEnter), 1);
    EXPECT_EQ(Get(*make, u"State"), 2);
    EXPECT_EQ(controller.RunModeObjectCommand(kBackspace), 1);
    EXPECT_EQ(Get(*make, u"State"), 1);
    EXPECT_EQ(controller.RunModeObjectCommand(kBackspace), 0) << "no gesture to take back";
    EXPECT_EQ(Control().GetFunctionMode(), 2);

    // Kind 4 draws free lines, which become entries in the document's object list, so the Delete
    // key has an object to find.
    Put(*make, u"Operation", Long(4));
    ASSERT_EQ(Run(*make, u"SetStartPosition"), 0);
    MoveCaret(6, 2);
    ASSERT_EQ(Run(*make, u"SetEndPosition"), 0);
    ASSERT_EQ(Run(*make, u"Draw"), 0);
    ASSERT_EQ(objects.GetObjectCount(), 1);
    // Delete acts at the cursor, so the caret is put on the line's lower end explicitly and the
    // test does not rely on where Draw left it.
    MoveCaret(6, 2);
    EXPECT_EQ(controller.RunModeObjectCommand(kDelete), 1);
    EXPECT_EQ(objects.GetObjectCount(), 0);
}

// Braces and free lines drawn through the make object become the document's ruled-line
// objects; DeleteDiagramOnEdge takes away those of the edge's kinds with an end at the caret (an
// undo brings them back), and a change gesture in erase mode those inside its rectangle.
TEST_F(KeisenMakeObjectTest, DrawnBracesAndFreeLinesGoByTheirEdgeOrByAnEraseGesture) {
    const std::u16string line = u"\u3042\u3044\u3046\u3048\u304A\u304B\u304D\u304F\n";
    SetBodyText(line + line + line);
    CKeisenManager& objects = *GetDocumentModel(Control())->GetKeisenManager();
    const Part make = CreateMake({Long(3)});
    ASSERT_NE(make.Get(), nullptr);
    const auto draw = [&](int32_t kind, int32_t endItem) {
        Put(*make, u"Operation", Long(kind));
        MoveCaret(1, 0);
        ASSERT_EQ(Run(*make, u"SetStartPosition"), 0);
        MoveCaret(endItem, 2);
        ASSERT_EQ(Run(*make, u"SetEndPosition"), 0);
        ASSERT_EQ(Run(*make, u"Draw"), 0) << "kind " << kind;
        EXPECT_EQ(Get(*make, u"State"), 1);
    };
    // The brace ends at item 4 and the free line at item 6, so a caret at (6, 2) touches only the
    // free line and one at (1, 0) touches both.
    draw(3, 4);
    draw(4, 6);
    ASSERT_EQ(objects.GetObjectCount(), 2);
    const auto kinds = [&objects] {
        std::vector<int32_t> found;
        for (int32_t i = 0; i < objects.GetObjectCount(); ++i) {
            CKeisenObject object;
            EXPECT_EQ(objects.GetObject(i, object), 1);
            found.push_back(object.GetKind());
        }
        return found;
    };

    // At the free line's lower end: no brace there, then the line.
    MoveCaret(6, 2);
    EXPECT_EQ(Run(*make, u"DeleteDiagramOnEdge", {Long(1)}), 0);
    EXPECT_EQ(objects.GetObjectCount(), 2) << "braces only: the line stays";
    EXPECT_EQ(Run(*make, u"DeleteDiagramOnEdge", {Long(2)}), 0);
    EXPECT_EQ(kinds(), (std::vector<int32_t>{CKeisenObject::kBrace}));

    // The deletion is one undo step.
    ASSERT_EQ(Control().GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(objects.GetObjectCount(), 2);

    // At the start both share: Index 3 takes every kind.
    MoveCaret(1, 0);
    EXPECT_EQ(Run(*make, u"DeleteDiagramOnEdge", {Long(3)}), 0);
    EXPECT_EQ(objects.GetObjectCount(), 0);
    EXPECT_EQ(Run(*make, u"DeleteDiagramOnEdge", {Long(3)}), 0) << "nothing left: nothing to refuse";

    // A change gesture in erase mode over a rectangle takes the objects inside it away.
    draw(3, 4);
    draw(4, 6);
    ASSERT_EQ(objects.GetObjectCount(), 2);
    Put(*make, u"Operation", Long(5));
    Put(*make, u"ExecMode", Long(2));
    MoveCaret(0, 0);
    ASSERT_EQ(Run(*make, u"SetStartPosition"), 0);
    MoveCaret(7, 2);
    ASSERT_EQ(Run(*make, u"SetEndPosition"), 0);
    EXPECT_EQ(Run(*make, u"Draw"), 0);
    EXPECT_EQ(objects.GetObjectCount(), 0);
}

TEST_F(KeisenMakeObjectTest, SwitchingACornerKeepsTheKind) {
    const Part make = CreateMake({Long(2)});
    ASSERT_NE(make.Get(), nullptr);
    // No gesture is running, so the answer is left out of account; what counts is that neither the
    // kind nor the state changes.
    static_cast<void>(Run(*make, u"SwitchKeisenCorner"));
    EXPECT_EQ(Get(*make, u"Operation"), 2);
    EXPECT_EQ(Get(*make, u"State"), 1);
}

TEST_F(KeisenMakeObjectTest, PartitionsMirrorTheBoxGesturesPartitionList) {
    const Part make = CreateMake({Long(1)});
    ASSERT_NE(make.Get(), nullptr);
    const Part partitions = ObjectOf(Call(*make, u"Partitions", kGet));
    ASSERT_NE(partitions.Get(), nullptr);
    kelto::CDispatchPart& p = *partitions;
    EXPECT_EQ(ObjectOf(Call(p, u"Parent", kGet)).Get(), make.Get());
    EXPECT_TRUE(IsEmpty(Call(p, u"Add", kMethod))) << "no gesture: nothing to add to";
    EXPECT_TRUE(IsEmpty(Call(p, u"Item", kMethod, {Long(1)})));
    EXPECT_FALSE(Call(p, u"Delete", kMethod).ToBool());

    ASSERT_EQ(Run(*make, u"SetStartPosition"), 0);
    std::vector<Part> added;
    // Adds in ascending caret order, so that added[0] to added[2] match Index 1 to 3. The caret is
    // left on item 3, which the call of Item without an Index depends on.
    for (int32_t item : {1, 2, 3}) {
        MoveCaret(item, 0);
        added.push_back(ObjectOf(Call(p, u"Add", kMethod)));
        ASSERT_NE(added.back().Get(), nullptr);
    }
    EXPECT_EQ(Get(p, u"Count"), 3);
    // Index runs from 1 to Count. With three partitions, 0 and 4 are the nearest values outside
    // and answer empty rather than throw.
    EXPECT_TRUE(IsEmpty(Call(p, u"Item", kMethod, {Long(0)})));
    EXPECT_TRUE(IsEmpty(Call(p, u"Item", kMethod, {Long(4)})));
    // The pointers are compared because Item must hand out the very object that Add answered, not
    // a second one for the same partition.
    EXPECT_EQ(ObjectOf(Call(p, u"Item", kMethod, {Long(1)})).Get(), added[0].Get());
    EXPECT_EQ(ObjectOf(Call(p, u"Item", kMethod)).Get(), added[2].Get()) << "without Index: the one at the caret";

    // Set on the third element before the second is deleted. Reading 4 afterwards shows that the
    // style belongs to the partition and not to its number.
    Put(*added[2], u"LineStyle", Long(4));
    EXPECT_EQ(Get(*added[2], u"LineStyle"), 4);
    EXPECT_TRUE(Call(*added[1], u"Delete", kMethod).ToBool());
    EXPECT_EQ(Get(p, u"Count"), 2);
    EXPECT_EQ(ObjectOf(Call(p, u"Item", kMethod, {Long(2)})).Get(), added[2].Get()) << "renumbered";
    EXPECT_EQ(Get(*added[2], u"LineStyle"), 4) << "the element moved with its item";
    EXPECT_TRUE(IsEmpty(Call(*added[1], u"LineStyle", kGet))) << "a husk answers nothing";
    EXPECT_TRUE(IsEmpty(Call(*added[1], u"Delete", kMethod)));
    EXPECT_EQ(Get(p, u"Count"), 2);

    // The enumeration hands the items out in order.
    const plat::ComPtr<kelto::IMacroEnumVariant> walk = kelto::NewEnumerator(p);
    // One slot more than there are partitions, so Next has to report a short read: two fetched and
    // S_FALSE.
    kelto::CMacroValue items[3];
    uint32_t fetched = 0;
    EXPECT_EQ(walk->Next(3, items, &fetched), plat::S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(items[0].GetObject(), static_cast<plat::IUnknown*>(added[0].Get()));
    EXPECT_EQ(items[1].GetObject(), static_cast<plat::IUnknown*>(added[2].Get()));

    // AddToggle twice at one place adds and takes away.
    MoveCaret(5, 0);
    EXPECT_NE(ObjectOf(Call(p, u"AddToggle", kMethod)).Get(), nullptr);
    EXPECT_TRUE(IsEmpty(Call(p, u"AddToggle", kMethod)));
    EXPECT_EQ(Get(p, u"Count"), 2);

    // Delete on the collection removes all of its partitions, while Delete on an element removes
    // only that one. Elements still held become husks in both cases.
    EXPECT_TRUE(Call(p, u"Delete", kMethod).ToBool());
    EXPECT_EQ(Get(p, u"Count"), 0);
    EXPECT_TRUE(IsEmpty(Call(*added[0], u"LineStyle", kGet)));
    EXPECT_FALSE(Call(p, u"Delete", kMethod).ToBool()) << "nothing left to delete";

    // Partitions belong to boxes only.
    Put(*make, u"Operation", Long(2));
    EXPECT_TRUE(IsEmpty(Call(p, u"Add", kMethod)));
    EXPECT_EQ(Get(p, u"Count"), 0);
}

TEST_F(KeisenMakeObjectTest, CornersCountATracesBendsAndTakeTheLastBack) {
    SetBodyText(u"abcdef\nabcdef\nabcdef\n");
    const Part make = CreateMake({Long(2)});
    ASSERT_NE(make.Get(), nullptr);
    const Part corners = ObjectOf(Call(*make, u"Corners", kGet));
    ASSERT_NE(corners.Get(), nullptr);
    EXPECT_EQ(Get(*corners, u"Count"), 0);
    EXPECT_FALSE(Call(*corners, u"DeleteLast", kMethod).ToBool()) << "no gesture";
    ASSERT_EQ(Run(*make, u"SetStartPosition"), 0);
    // The trace follows the caret.
    MoveCaret(4, 0);
    MoveCaret(4, 2);
    EXPECT_EQ(Get(*corners, u"Count"), 1) << "the turn became a corner";
    EXPECT_TRUE(Call(*corners, u"DeleteLast", kMethod).ToBool());
    EXPECT_EQ(Get(*corners, u"Count"), 0);
    EXPECT_EQ(Get(*make, u"State"), 2) << "the trace goes on";
}

TEST_F(KeisenMakeObjectTest, ARegularFormFillsTheLineAndRefusesATableLine) {
    SetBodyText(u"\n");
    const Part make = CreateMake();
    ASSERT_NE(make.Get(), nullptr);
    const int32_t advance = BodyArea()->Lines().GetLineAdvanceAt(0);
    ASSERT_TRUE(Call(*make, u"DrawRegularForm", kMethod, {Long(1), Long(3), Long(4), Long(0)}).ToBool());
    // The width counts units of two cells and drops remainders: (160 - 2) / 2 is 79, and 79 / 4
    // gives 19.
    const int32_t w = (2 * advance - 2) / 2 / 4;
    // Columns of (2 × cells - 2) / 2 / 4: 19 on this line of 80 cells (9 on one of 40).
    EXPECT_EQ(advance, 80);
    EXPECT_EQ(w, 19);
    EXPECT_FALSE(Call(*make, u"DrawRegularForm", kMethod, {Long(1), Long(3), Long(4), Long(0)}).ToBool())
        << "the caret's line is a table line now";

    CKeisenLineGrid grid(&EditRoot());
    ASSERT_EQ(grid.BindAtCaret(nullptr, 0), 1);
    for (int32_t row = 1; row <= 3; ++row) {
        // The row is chosen first and then loaded; the grid answers for the row loaded last, so
        // both calls are repeated for each row.
        ASSERT_EQ(grid.SetRowWhole(row, true, false), 1);
        ASSERT_EQ(grid.Load(), 1) << "row " << row;
        std::vector<int32_t> verticals;
        for (int32_t x = 0; x < grid.GetCount(); ++x)
            if (grid.HasVertical(x, 3)) verticals.push_back(x);
        // Four columns need five verticals. A width of 19 units is 38 cells, which puts them at 1,
        // 39, 77, 115 and 153, the same in all three rows.
        EXPECT_EQ(verticals, (std::vector<int32_t>{1, 1 + 2 * w, 1 + 4 * w, 1 + 6 * w, 1 + 8 * w})) << "row " << row;
    }
}

TEST_F(KeisenMakeObjectTest, ABoxIsDrawnWithItsPartitionAndTheGestureEnds) {
    const std::u16string line = u"\u3042\u3044\u3046\u3048\u304A\u304B\u304D\u304F\n";
    SetBodyText(line + line + line + line);
    const Part make = CreateMake({Long(1)});
    ASSERT_NE(make.Get(), nullptr);
    const Part partitions = ObjectOf(Call(*make, u"Partitions", kGet));
    ASSERT_NE(partitions.Get(), nullptr);
    MoveCaret(0, 0);
    ASSERT_EQ(Run(*make, u"SetStartPosition"), 0);
    // The partition is added while the gesture is open and the caret stands on item 2, which lies
    // between the box's sides at items 0 and 3.
    MoveCaret(2, 0);
    const Part partition = ObjectOf(Call(*partitions, u"Add", kMethod));
    ASSERT_NE(partition.Get(), nullptr);
    MoveCaret(3, 0);
    MoveCaret(3, 2);
    ASSERT_EQ(Run(*make, u"SetEndPosition"), 0);
    EXPECT_EQ(Run(*make, u"Draw"), 0);
    EXPECT_EQ(Get(*make, u"State"), 1);
    EXPECT_EQ(Get(*partitions, u"Count"), 0) << "the draw let the partitions go";
    EXPECT_TRUE(IsEmpty(Call(*partition, u"LineStyle", kGet)));

    CKeisenLineGrid grid(&EditRoot());
    ASSERT_EQ(grid.BindAtCaret(nullptr, 0), 1);
    ASSERT_EQ(grid.SetRowWhole(0, true, false), 1);
    ASSERT_EQ(grid.Load(), 1);
    std::vector<int32_t> verticals;
    for (int32_t x = 0; x < grid.GetCount(); ++x)
        if (grid.HasVertical(x, 3)) verticals.push_back(x);
    // A character here is two cells wide and the grid starts at 1, so item n stands at 1 + 2n:
    // item 0 gives 1, the partition at item 2 gives 5 and the end at item 3 gives 7.
    EXPECT_EQ(verticals, (std::vector<int32_t>{1, 5, 7})) << "the box's sides and the partition";
}

TEST_F(KeisenMakeObjectTest, AStraightLineIsRepeatedWithinItsExtentOnly) {
    const std::u16string line = u"\u3042\u3044\u3046\u3048\u304A\u304B\u304D\u304F\n";
    SetBodyText(line + line + line + line);
    const Part make = CreateMake({Long(1)});
    ASSERT_NE(make.Get(), nullptr);
    EXPECT_EQ(Run(*make, u"Repeat"), 0x01010001) << "nothing drawn yet: nothing to repeat";
    MoveCaret(0, 0);
    ASSERT_EQ(Run(*make, u"SetStartPosition"), 0);
    // The end stays on the start's line, so kind 1 draws a single straight line over items 0 to 2
    // instead of a box.
    MoveCaret(3, 0);
    ASSERT_EQ(Run(*make, u"SetEndPosition"), 0);
    ASSERT_EQ(Run(*make, u"Draw"), 0);
    // Below the line and within its columns: the same line again.
    MoveCaret(1, 2);
    EXPECT_EQ(Run(*make, u"Repeat"), 0);
    EXPECT_EQ(Get(*make, u"State"), 1);
    CKeisenLineGrid grid(&EditRoot());
    ASSERT_EQ(grid.BindAtCaret(nullptr, 0), 1);
    ASSERT_EQ(grid.SetRowWhole(2, true, false), 1);
    ASSERT_EQ(grid.Load(), 1);
    std::vector<int32_t> horizontals;
    for (int32_t x = 0; x < grid.GetCount(); ++x)
        if (grid.HasHorizontal(x, 3)) horizontals.push_back(x);
    // Three characters of two cells give cells 1 to 6. Had the repeat begun at the caret's item 1,
    // the first cell would be 3.
    EXPECT_EQ(horizontals, (std::vector<int32_t>{1, 2, 3, 4, 5, 6})) << "the line's columns at the caret's line";
}

TEST_F(KeisenMakeObjectTest, IEditHandsOutOneModifyObjectWithItsSettings) {
    const Part modify = CreateModify(2, 1);
    ASSERT_NE(modify.Get(), nullptr);
    kelto::CDispatchPart& m = *modify;
    EXPECT_TRUE(Call(Edit(), u"KeisenModifyExist", kGet).ToBool());
    EXPECT_EQ(ObjectOf(Call(Edit(), u"KeisenModify", kGet)).Get(), modify.Get());
    // The exclusion holds in both directions: a live modify object blocks a make object just as a
    // make object blocks this one.
    EXPECT_TRUE(IsEmpty(Call(Edit(), u"CreateKeisenMake", kMethod))) << "one ruled-line object at a time";
    EXPECT_EQ(Get(m, u"Operation"), 2);
    EXPECT_EQ(Get(m, u"ExecMode"), 1);
    EXPECT_EQ(Get(m, u"ColumnOperation"), 1);
    EXPECT_TRUE(Control().TestStatusFlag(44)) << "column modification current";

    // The option does not read back as written: with column modification 1 reads as 0 and 3 reads
    // as 1.
    Put(m, u"ExecOption", Long(1));
    EXPECT_EQ(Get(m, u"ExecOption"), 0);
    Put(m, u"ExecOption", Long(3));
    EXPECT_EQ(Get(m, u"ExecOption"), 1);
    Put(m, u"ExecMode", Long(2));
    EXPECT_EQ(Get(m, u"ExecMode"), 2);
    Put(m, u"Operation", Long(3));
    EXPECT_EQ(Get(m, u"Operation"), 2) << "another value keeps the kind";

    // Columns move only in a table.
    EXPECT_EQ(Run(m, u"SetStartPosition"), 0x010117D7);
    EXPECT_EQ(Get(m, u"State"), 1);

    Put(m, u"Operation", Long(1));
    EXPECT_EQ(Get(m, u"Operation"), 1);
    EXPECT_TRUE(Control().TestStatusFlag(37)) << "line modification current";
    // Changing to line modification makes the option read -1, and the later write of 3 is ignored
    // instead of being kept for columns.
    EXPECT_EQ(Get(m, u"ExecOption"), -1);
    Put(m, u"ExecOption", Long(3));
    EXPECT_EQ(Get(m, u"ExecOption"), -1) << "lines have no option";
    EXPECT_EQ(Run(m, u"Modify"), 0) << "nothing picked: nothing done";
    EXPECT_EQ(Run(m, u"SetStartPosition"), 0);
    EXPECT_EQ(Get(m, u"State"), 2);
    EXPECT_FALSE(Call(m, u"ResetEndPosition", kMethod).ToBool());
    // Modify answers 0 in state 1 and in state 2 without doing anything, so a caller has to look
    // at State to know whether a change was possible.
    EXPECT_EQ(Run(m, u"Modify"), 0) << "before the end nothing happens";
    EXPECT_EQ(Get(m, u"State"), 2);
    // Answers true when it takes the start back, unlike the make object's member of the same name,
    // which answers false even then.
    EXPECT_TRUE(Call(m, u"ResetStartPosition", kMethod).ToBool());
    EXPECT_EQ(Get(m, u"State"), 1);

    EXPECT_TRUE(Call(m, u"Delete", kMethod).ToBool());
    EXPECT_FALSE(Call(Edit(), u"KeisenModifyExist", kGet).ToBool());
    EXPECT_EQ(Control().GetFunctionMode(), 1);
    EXPECT_TRUE(IsEmpty(Call(m, u"State", kGet)));
}

}  // namespace
}  // namespace vlk::testing
