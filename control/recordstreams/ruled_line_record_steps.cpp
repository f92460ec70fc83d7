/*
 * Ties the two record lists to the serializer's table streams: tables of other kinds stay as they
 * are, while a matching one gets callbacks that hold the records by reference and the list number
 * by value, and the reset step empties both lists together.
 */
#include "control/recordstreams/ruled_line_record_steps.h"

#include <algorithm>

#include "control/records/record_stream_name.h"

namespace vlk {

void BindRuledLineRecordSteps(RecordSerializerSteps& steps, CRuledLineRecords& records) {
    for (RecordTableStream& table : steps.tables) {
        int32_t list = -1;
        if (table.kind == record_stream_kind::kBodyRuledObjects) list = CRuledLineRecords::kMainList;
        if (table.kind == record_stream_kind::kFootnoteRuledObjects) list = CRuledLineRecords::kFootnoteList;
        if (list < 0) continue;
        table.hasEntries = [&records, list] { return records.Count(list) != 0; };
        table.read = [&records, list](plat::IStream* stream) { return records.Read(list, stream); };
        table.write = [&records, list](plat::IStream* stream) { return records.Write(list, stream); };
    }
    steps.resetTables.push_back([&records] { records.Clear(); });
}

}  // namespace vlk
