// The system library object: its procedure table (DISPID n the n-th name, every name found in
// any letter case), the built procedures, and procedures not built raising E_NOTIMPL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/member_lookup.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/macro_error_report.h"
#include "library/frame/host_edition.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/server/kelto_lib.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Checks the table from both sides: by DISPID to the record and by name to the DISPID. A few fixed
// entries pin the numbering, and the loop then covers every record.
TEST(ProcedureTableTest, HoldsTheProceduresInDispidOrder) {
    const kelto::MemberTableDesc& table = CKeltoLib::kMembers;
    EXPECT_EQ(table.base, 1);
    // Fatal, because the loop below relies on the record count. With base 1 and 1528 records the
    // DISPIDs run from 1 to 1528.
    ASSERT_EQ(table.recordCount, 1528u);
    EXPECT_EQ(table.indexCount, 1528u);
    struct Known {
        int32_t dispid;
        const char16_t* name;
    };
    // Includes the first and the last entry, so an inserted or dropped procedure shifts at least
    // the last one. The name with a question mark shows that names need not be plain identifiers.
    static constexpr Known kKnown[] = {
        {1, u"INITTBXCTRLTABLE"}, {154, u"GETMYPROCESS"},          {1499, u"CANIQUIT?"},
        {1243, u"RAISEKELTOOBJECTERROR"}, {1528, u"FILERCONVERTERDISABLED"},
    };
    for (const Known& known : kKnown) {
        const kelto::MemberRecord* record = kelto::FindMemberRecord(table, known.dispid);
        ASSERT_NE(record, nullptr) << known.dispid;
        EXPECT_EQ(record->name->Text(), known.name);
        EXPECT_EQ(kelto::FindMemberDispid(table, known.name), known.dispid);
    }
    // The table holds the name in capitals, so this finds it through a comparison that ignores
    // case.
    EXPECT_EQ(kelto::FindMemberDispid(table, u"getMyProcess"), 154);
    for (uint32_t i = 0; i < table.recordCount; ++i) {
        const kelto::MemberRecord& record = table.records[i];
        ASSERT_NE(record.name, nullptr);
        // Record 153 must be found as DISPID 154, and so on. This also rules out two records with
        // the same name, since the lookup could answer just one of their numbers.
        ASSERT_EQ(kelto::FindMemberDispid(table, record.name->Text()), static_cast<int32_t>(i + 1));
        EXPECT_EQ(record.kind, kelto::member_kind::kMethod);
        // The entries are methods, and none has a property setter.
        EXPECT_EQ(record.put, nullptr);
    }
    // None of the special members is provided, so each entry answers the unknown DISPID.
    for (uint32_t entry = 0; entry < kelto::special_member::kCount; ++entry) {
        EXPECT_EQ(kelto::GetSpecialMember(table, entry), kelto::kDispidUnknown);
    }
}

// Registers the library object for calls by name. The destructor drops it again together with the
// error a test may have left current.
class KeltoLibTest : public ::testing::Test {
protected:
    KeltoLibTest() { kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CKeltoLib)); }
    ~KeltoLibTest() override {
        kelto::ClearProcedureLibraries();
        kelto::ResetMacroError();
    }

    // The report of the error the call raised; fails the test when it raised none.
    static kelto::MacroErrorReport RaisedReport(const char16_t* name, const CMacroArgSpec& argument) {
        // The exception is caught by hand because the report travels inside it, which EXPECT_THROW
        // would not hand over.
        try {
            CallProcedure(name, nullptr, argument);
        } catch (const kelto::CMacroException& error) {
            // Returned as a copy, since the exception ends with this handler.
            if (error.GetReport()) return *error.GetReport();
            // ASSERT cannot be used in a function that returns a value, so the failure is noted
            // and an empty report returned. The caller's comparisons then fail as well.
            ADD_FAILURE() << "no report";
            return {};
        }
        ADD_FAILURE() << "nothing raised";
        return {};
    }
};

TEST_F(KeltoLibTest, GetMyProcessAnswersTheStoredEdition) {
    CMacroValue result;
    CallProcedure(u"GETMYPROCESS", &result);
    EXPECT_EQ(result.GetType(), kelto::macro_type::kLong);
    // Compared with the detected edition and not with a fixed number, so the test does not depend
    // on the host it runs under.
    EXPECT_EQ(result.ToLong(), DetectHostEdition());
    // The procedure has to follow a newly stored edition, and the second call also spells its name
    // in mixed case.
    StoreHostEdition(host_edition::kSchoolUpper);
    CallProcedure(u"GetMyProcess", &result);
    EXPECT_EQ(result.ToLong(), 3);
    // The stored edition is shared by the whole process, so it is not left at the value set above.
    StoreHostEdition(host_edition::kHome);
}

// The whole title has to match, apart from letter case. With a 2 added, zizeriz2 is no longer
// known and gets edition 1, the answer for an empty title too.
TEST(HostEditionTest, TitlesGiveEditionsInAnyCase) {
    EXPECT_EQ(HostEditionFromTitle("zizeriz"), 2);
    EXPECT_EQ(HostEditionFromTitle("ZiZeRiZ"), 2);
    EXPECT_EQ(HostEditionFromTitle("VODOZIV"), 3);
    EXPECT_EQ(HostEditionFromTitle("keltob"), 1);
    EXPECT_EQ(HostEditionFromTitle("kelto"), 1);
    EXPECT_EQ(HostEditionFromTitle(""), 1);
    EXPECT_EQ(HostEditionFromTitle("zizeriz2"), 1);
}

// The argument is an index into the error table, and it reappears in the low part of two fields:
// 88 is 0x58, which gives help context 0x30058 and identifier 0x1060058.
TEST_F(KeltoLibTest, RaiseKeltoObjectErrorReportsTheEntry) {
    const kelto::MacroErrorReport report = RaisedReport(u"RAISEKELTOOBJECTERROR", CMacroArgSpec().SetLong(88));
    EXPECT_EQ(report.message, u"指定したマクロ名は存在しません。");
    // The cast allows a comparison with the unsigned literal. The same value must also become the
    // current error's code, as checked below.
    EXPECT_EQ(static_cast<uint32_t>(report.status), 0x8007007Bu);
    EXPECT_EQ(report.number, 101);
    EXPECT_EQ(report.category, 2u);
    EXPECT_EQ(report.helpFile, u"KELTOLIB.HLP");
    EXPECT_EQ(report.helpContext, 0x30058u);
    EXPECT_EQ(report.identifier, 0x1060058u);
    EXPECT_EQ(static_cast<uint32_t>(kelto::CurrentMacroError().code), 0x8007007Bu);
    // A string argument converts to the index.
    EXPECT_EQ(RaisedReport(u"RAISEKELTOOBJECTERROR", CMacroArgSpec().SetWide(u"94")).helpContext, 0x3005Eu);
}

TEST_F(KeltoLibTest, RaiseKeltoObjectErrorRefusesIndexesOutsideTheTable) {
    // 95 is the first index past the end, as 94 is accepted in the test above. The other two are a
    // negative index and the largest one.
    for (const int32_t index : {-1, 95, 0x7FFFFFFF}) {
        EXPECT_THROW(CallProcedure(u"RAISEKELTOOBJECTERROR", nullptr, CMacroArgSpec().SetLong(index)),
                     kelto::CMacroException);
        // Checked inside the loop, so each refused index is shown to raise the invalid call error
        // itself.
        EXPECT_EQ(kelto::CurrentMacroError().code, kelto::MacroErrorCode::kInvalidCall) << index;
    }
}

// ISRECORDING depends on two flags: it answers 1 while recording is on and has not been
// discontinued. The test sets both flags in turn and reads the answer after each.
TEST_F(KeltoLibTest, RecordingProceduresByName) {
    // The result may be a reference to a value, so it is followed before it is converted.
    const auto longResult = [](const char16_t* name) {
        CMacroValue result;
        CallProcedure(name, &result);
        return kelto::Dereferenced(result).ToLong();
    };
    CallProcedure(u"SETRECORDMACROFLG", nullptr, CMacroArgSpec().SetBool(-1));
    EXPECT_EQ(longResult(u"ISRECORDING"), 1);
    // Without a host there is no recording dialog: the report is taken and nothing happens.
    CallProcedure(u"RECORDMACRO", nullptr, CMacroArgSpec().SetLong(301));
    CallProcedure(u"SETDISCONTINUERECORDFLG", nullptr, CMacroArgSpec().SetBool(-1));
    // The record flag is still set here. The discontinue flag alone turns the answer to 0.
    EXPECT_EQ(longResult(u"ISRECORDING"), 0);
    EXPECT_NE(longResult(u"GETDISCONTINUERECORDFLG"), 0);
    // Both flags outlive the test, so they are switched off again for those that follow.
    CallProcedure(u"SETRECORDMACROFLG", nullptr, CMacroArgSpec().SetBool(0));
    CallProcedure(u"SETDISCONTINUERECORDFLG", nullptr, CMacroArgSpec().SetBool(0));
    EXPECT_EQ(longResult(u"GETRECORDMACROFLG"), 0);

    CMacroValue escort;
    CallProcedure(u"XVLCHECKESCORTNAME", &escort, CMacroArgSpec().SetWide(u"CALENDAR"));
    EXPECT_TRUE(escort.ToBool());
    // The engine's function libraries need the host's macro engine: without one the call fails.
    EXPECT_THROW(CallProcedure(u"GETKELTOMACROFUNCTION", nullptr), kelto::CMacroException);
    EXPECT_EQ(kelto::CurrentMacroError().code, kelto::MacroErrorCode::kMemberNotFound);
}

// Some procedures do nothing, but their argument count and types are still enforced and a given
// result is still emptied.
TEST_F(KeltoLibTest, EmptyProceduresAcceptTheCallAndLeaveTheResult) {
    CMacroValue result;
    // The 7 makes it visible that the call clears the result.
    result.SetLong(7);
    CallProcedure(u"DIZEZ_DBGPROFILEON", &result, CMacroArgSpec().SetWide(u"x"));
    EXPECT_EQ(result.GetType(), kelto::macro_type::kEmpty);  // a given result is cleared before the call
    CallProcedure(u"DIZEZ_DBGPROFILEINIT", nullptr);
    // The text converts to a number, so the numeric argument accepts it. The text abc further down
    // cannot be converted and raises a type mismatch.
    CallProcedure(u"DIZEZ_DLGSETCOMBOTEXT", nullptr, CMacroArgSpec().SetWide(u"2.5"));
    CallProcedure(u"DIZEZ_DLGGETCOMBOTEXT", &result);
    EXPECT_EQ(result.GetType(), kelto::macro_type::kEmpty);
    // Their declared arguments still hold.
    EXPECT_THROW(CallProcedure(u"DIZEZ_DBGPROFILEINIT", nullptr, CMacroArgSpec().SetLong(1)), kelto::CMacroException);
    // The procedure declares no arguments, so even one is too many.
    EXPECT_EQ(kelto::CurrentMacroError().code, kelto::MacroErrorCode::kWrongArgumentCount);
    EXPECT_THROW(CallProcedure(u"DIZEZ_DLGSETCOMBOTEXT", nullptr, CMacroArgSpec().SetWide(u"abc")),
                 kelto::CMacroException);
    EXPECT_EQ(kelto::CurrentMacroError().code, kelto::MacroErrorCode::kTypeMismatch);
}

// Every procedure that writes into its arguments (the cursor's place, a search's direction, a
// cut name, the held dialog options, the forum text) lets go what they held, the copies of its
// frame and the caller's variables: a call repeated for hours must not grow the process (the
// sanitized build's leak check sees what is kept).
TEST_F(KeltoLibTest, ArgumentsWrittenByAProcedureReleaseWhatTheyHeld) {
    // Both records must be held before the loop, because the two option getters leave their
    // arguments alone when there is nothing to answer, and no write would be tested.
    CallProcedure(u"FILERSETLOADDIALOGOPTION", nullptr, CMacroArgSpec().SetWide(u"a.txt"), CMacroArgSpec().SetWide(u"Text"));
    CallProcedure(u"FILERSETSAVEDIALOGOPTION", nullptr, CMacroArgSpec().SetWide(u"b.txt"), CMacroArgSpec().SetWide(u"Text"),
                  CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(0), CMacroArgSpec().SetBool(0),
                  CMacroArgSpec().SetBool(0), CMacroArgSpec().SetLong(0));
    // A procedure with the number of arguments it is to be called with.
    struct Writer {
        const char16_t* name;
        size_t count;
    };
    static constexpr Writer kWriters[] = {
        {u"SRC_GETCURSOR", 3},           {u"FILERCUTLASTPERIODANDSPACE", 2}, {u"FILERGETLOADDIALOGOPTION", 2},
        {u"FILERGETSAVEDIALOGOPTION", 7}, {u"GETFORUMINF", 1},
    };
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(std::string(writer.name, writer.name + std::char_traits<char16_t>::length(writer.name)));
        // The frame's own copies of the text, then the caller's variables by reference.
        std::vector<CMacroArgSpec> specs(writer.count);
        // Holds pointers into specs, which already has its full size. Growing specs later would
        // leave them dangling.
        std::vector<const CMacroArgSpec*> list;
        for (CMacroArgSpec& spec : specs) list.push_back(&spec.SetWide(u"held.txt"));
        // The first call passes texts by value, so the procedure writes over copies that belong to
        // its own frame.
        CallProcedureV(kelto::CMacroString::ConstructFromWide(writer.name), nullptr, list);
        std::vector<CMacroValue> variables(writer.count);
        for (size_t i = 0; i < writer.count; ++i) {
            SetTextValue(variables[i], u"held.txt");
            // Turns the same spec into a reference. The pointers in list stay valid, so the list
            // is reused for the second call.
            specs[i].SetValueRef(&variables[i]);
        }
        CallProcedureV(kelto::CMacroString::ConstructFromWide(writer.name), nullptr, list);
    }
    CMacroValue place;
    SetTextValue(place, u"held");
    // The two bare specs stand for omitted arguments, which the procedure must accept while still
    // writing the first.
    CallProcedure(u"SRC_GETCURSOR", nullptr, CMacroArgSpec().SetValueRef(&place), CMacroArgSpec(), CMacroArgSpec());
    // The held text was replaced by a number, which proves that the argument was written and not
    // skipped.
    EXPECT_EQ(place.GetType(), kelto::macro_type::kLong);
}

}  // namespace
}  // namespace klib::test
