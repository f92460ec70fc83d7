// The record store of print merge and the writer that fills it from decoded values: records in
// key order in one buffer, a record begun again losing its units, and record ends that close a
// record exactly where the values end.

#include "control/mergedata/merge_source_records.h"

#include <gtest/gtest.h>

#include <string>

#include "control/mergedata/merge_field_splitter.h"

namespace vlk {
namespace {

std::u16string RecordText(const CMergeRecordStore& store, int32_t key) {
    const auto record = store.Record(key);
    return record ? std::u16string(*record) : u"<none>";
}

TEST(MergeRecordStoreTest, RecordsKeepKeyOrderAndABegunRecordLosesItsUnits) {
    CMergeRecordStore store;
    for (const auto& [key, text] : {std::pair{5, u"five"}, std::pair{1, u"one"}, std::pair{3, u"three"}}) {
        ASSERT_TRUE(store.BeginRecord(key));
        EXPECT_EQ(store.Append(std::u16string_view(text)), std::u16string_view(text).size());
        store.EndRecord();
    }
    ASSERT_TRUE(store.BeginRecord(3));  // again: emptied, then refilled
    EXPECT_EQ(store.Append(std::u16string_view(u"3")), 1u);
    ASSERT_TRUE(store.Select(1));       // finishes record 3, appends to record 1
    EXPECT_EQ(store.Append(std::u16string_view(u"!")), 1u);
    store.EndRecord();

    EXPECT_EQ(store.Count(), 3u);
    EXPECT_EQ(RecordText(store, 1), u"one!");
    EXPECT_EQ(RecordText(store, 3), u"3");
    EXPECT_EQ(RecordText(store, 5), u"five");
    EXPECT_EQ(RecordText(store, 2), u"<none>");
    EXPECT_EQ(store.Find(2), 3);
    EXPECT_EQ(store.Find(6), std::nullopt);
    EXPECT_FALSE(store.Select(4));
    EXPECT_EQ(store.Append(std::u16string_view(u"x")), 0u) << "no record is current";
}

TEST(MergeRecordWriterTest, RecordEndsBecomeSeparatorsAndCloseTheirRecord) {
    const std::u16string e(1, kRecordEnd);
    const std::u16string s(1, kFieldSeparator);
    CMergeRecordStore store;
    CMergeRecordWriter writer(store);
    // A record split over two calls, one ending exactly at the end of a call, and an open rest.
    ASSERT_TRUE(writer.Put(std::u16string(u"a") + s + u"b"));
    ASSERT_TRUE(writer.Put(e + u"c" + s + u"d" + e));
    ASSERT_TRUE(writer.Put(std::u16string_view(u"e")));
    EXPECT_EQ(store.Count(), 3u);
    EXPECT_EQ(RecordText(store, 0), u"a" + s + u"b" + s);
    EXPECT_EQ(RecordText(store, 1), u"c" + s + u"d" + s);
    EXPECT_EQ(RecordText(store, 2), u"e");
    EXPECT_EQ(writer.ValueCount(), 9u);

    CMergeRecordWriter again(store);  // a new read starts from an empty store
    EXPECT_EQ(store.Count(), 0u);
}

}  // namespace
}  // namespace vlk
