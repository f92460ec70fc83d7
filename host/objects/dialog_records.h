#pragma once
// The records of a dialog's record view (a dialog control's `Records`): the rows of the file
// dialogs' document-information view, each a title and the data shown beside it. `Add`(title)
// appends a record (at most kMaxDialogRecords; past them the invalid-call error), `Count`, and
// `Item`(1-based index), the default member: the record (the invalid-call error outside).
// A record's `Title` and `Data` (any value) read and set.

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

struct DialogRecord {
    std::u16string title;
    kelto::CMacroValue data;
};
// A deque: the values cannot move, and a record stays where it was added.
using DialogRecords = std::deque<DialogRecord>;

inline constexpr size_t kMaxDialogRecords = 256;

class CDialogRecordsObject : public kelto::CAutomationObject<CDialogRecordsObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CDialogRecordsObject(std::shared_ptr<DialogRecords> records) : records_(std::move(records)) {}
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::shared_ptr<DialogRecords> records_;
};

// One record at its position; the invalid-call error once the view holds no record there.
class CDialogRecordObject : public kelto::CAutomationObject<CDialogRecordObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    CDialogRecordObject(std::shared_ptr<DialogRecords> records, size_t index)
        : records_(std::move(records)), index_(index) {}
    void GetTitle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTitle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetData(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutData(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    DialogRecord& Record() const;
    std::shared_ptr<DialogRecords> records_;
    size_t index_;  // from 0
};

}  // namespace khost
