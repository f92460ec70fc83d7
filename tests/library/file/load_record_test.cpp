// The load record: what a path and a record ask of the load, the copy the recent-file list
// keeps, and the load mode decision.
#include <gtest/gtest.h>

#include <string>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "library/file/load_record.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_array_access.h"
#include "tests/library/file/record_building.h"

namespace klib::test {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

TEST(LoadRecordTest, APlainPathTakesTheDefaults) {
    CMacroValue path;
    SetTextValue(path, u"report.qkd");
    LoadRequest request;
    ReadLoadRequest(path, request);
    EXPECT_FALSE(request.fromRecord);
    EXPECT_EQ(request.path, u"report.qkd");
    EXPECT_FALSE(request.password.has_value());
    EXPECT_FALSE(request.HasFileObject());
    EXPECT_EQ(request.loadTypeCode, 0);
    EXPECT_EQ(request.form, 0);
    EXPECT_EQ(request.fast, 1);
    EXPECT_EQ(request.forced, 0);
    EXPECT_EQ(request.loadMode, 0);
    EXPECT_TRUE(request.textCodeSet.empty());

    // The entry of the recent-file list: the values the load used, no password, element 8 false.
    request.loadMode = 1;
    CMacroValue copy;
    RecentCopyOfPath(request, copy);
    EXPECT_EQ(TextOf(*At(copy, 1)), u"report.qkd");
    EXPECT_EQ(TextOf(*At(copy, 2)), u"");
    EXPECT_EQ(At(copy, 5)->ToLong(), 1);
    EXPECT_EQ(At(copy, 7)->ToLong(), 1);
    EXPECT_EQ(At(copy, 8)->GetType(), kelto::macro_type::kBool);
    EXPECT_FALSE(At(copy, 8)->ToBool());
    EXPECT_EQ(copy.GetArray()->Count(), 9u);
}

TEST(LoadRecordTest, ARecordWithoutElement2AsksAndAnEmptyOneDoesNot) {
    CMacroValue record;
    record.MakeArray();
    PutText(record, 1, u"memo.txt");
    PutText(record, 3, u"Text");
    PutLong(record, 4, 1);
    PutLong(record, 7, 2);
    PutText(record, 9, u"Through");
    PutText(record, 10, u"dropped");
    {
        LoadRequest request;
        ReadLoadRequest(record, request);
        EXPECT_TRUE(request.fromRecord);
        EXPECT_EQ(request.path, u"memo.txt");
        EXPECT_FALSE(request.password.has_value());
        ASSERT_TRUE(request.loadTypeName.has_value());
        EXPECT_EQ(*request.loadTypeName, u"Text");
        EXPECT_EQ(request.form, 1);
        EXPECT_EQ(request.fast, 0);  // absent elements of a record read as 0
        EXPECT_EQ(request.loadMode, 2);
        EXPECT_EQ(request.textCodeSet, u"Through");
    }
    PutText(record, 2, u"");
    PutLong(record, 3, 11);
    LoadRequest request;
    // Through a reference, as a procedure may receive it.
    CMacroValue reference;
    reference.SetValueRef(&record);
    ReadLoadRequest(reference, request);
    ASSERT_TRUE(request.password.has_value());
    EXPECT_TRUE(request.password->empty());
    EXPECT_FALSE(request.loadTypeName.has_value());
    EXPECT_EQ(request.loadTypeCode, 11);
    reference.Clear();

    // The recent-file copy of a record: password emptied, element 10 left out, the rest kept.
    PutText(record, 2, u"secret");
    CMacroValue copy;
    RecentCopyOfRecord(record, u"", copy);
    EXPECT_EQ(TextOf(*At(copy, 1)), u"memo.txt");
    EXPECT_EQ(TextOf(*At(copy, 2)), u"");
    EXPECT_EQ(At(copy, 10), nullptr);
    EXPECT_EQ(TextOf(*At(copy, 9)), u"Through");
    EXPECT_EQ(TextOf(*At(record, 2)), u"secret");  // the caller's record is left alone
}

TEST(LoadRecordTest, LoadModeDecision) {
    struct Case {
        LoadModeInputs in;
        int32_t mode;
        bool guidance;
    };
    auto in = [](int32_t loadMode, int32_t argument, bool output, bool backup, bool network = false,
                 bool editTool = false) {
        LoadModeInputs i;
        i.loadMode = loadMode;
        i.modeArgument = argument;
        i.messageOutput = output;
        i.hasFileObject = true;
        i.newerOrBackup = backup;
        i.fromNetwork = network;
        i.editTool = editTool;
        return i;
    };
    const Case cases[] = {
        {in(0, -1, false, false), 4, false},      // a plain load
        {in(1, -1, false, false), 3, false},      // a kept copy loads in mode 3
        {in(0, -1, false, true), 3, true},        // a backup: mode 3 with guidance
        {in(1, -1, false, true), 3, false},       // already mode 3: no guidance
        {in(0, 2, false, true), 3, true},         // the caller's mode yields to a backup
        {in(0, 2, false, true, true), 2, false},  // not from the network
        {in(0, 2, false, false), 2, false},
        {in(0, -1, false, true, false, true), 2, false},  // an editing tool's load is mode 2
        {in(4, -1, true, true), 3, true},                 // with a message output: 1 and 4 only
        {in(0, -1, true, true), 0, false},
        {in(2, 4, true, false), 2, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const LoadModeDecision decision = DecideLoadMode(cases[i].in);
        EXPECT_EQ(decision.mode, cases[i].mode) << i;
        EXPECT_EQ(decision.backupGuidance, cases[i].guidance) << i;
    }
    LoadModeInputs noFile = in(0, -1, false, true);
    noFile.hasFileObject = false;
    EXPECT_EQ(DecideLoadMode(noFile).mode, 4);
}

}  // namespace
}  // namespace klib::test
