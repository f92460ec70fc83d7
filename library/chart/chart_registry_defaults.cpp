/*
 * Fetches and stores two fixed-path default records by calling named macro procedures. Reads pass
 * through GetRecord, which keeps a helper library loaded for the length of the read, has an absent
 * record made and tries again, then returns a new array. Writes pass through SetRecord, which
 * fetches the stored record, changes one member and writes the whole record back. The exported
 * procedures only choose the path.
 */
#include "library/chart/chart_registry_defaults.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/system_project.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr char16_t kAttributePath[] = u"\\Common\\Chart\\Attribute";
constexpr char16_t kGalleryPath[] = u"\\Common\\Chart\\DefaultGallery";
constexpr char16_t kQueryProcedure[] = u"TVL_QuerySystemRegData";
constexpr char16_t kQueryLibrary[] = u"Lib_irg";

void ReadRecord(const char16_t* path, CMacroValue& record) {
    CallProcedure(u"READREGDATABYSPRDATA", &record, CMacroArgSpec().SetWide(path), CMacroArgSpec().SetWide(kQueryProcedure));
}

// The macro library that makes missing records, loaded into the system project while this lives.
class QueryLibraryLoad {
public:
    // If LoadLibrary throws, the object was never completed, so the destructor does not run and no
    // unload is sent.
    QueryLibraryLoad() : project_(RequireSystemProject()) {
        static_cast<void>(CallMethodByName(*project_, u"LoadLibrary", nullptr, CMacroArgSpec().SetWide(kQueryLibrary)));
    }
    // A destructor must not let an exception out, as that would end the process, so a macro error
    // from the unload stops here.
    ~QueryLibraryLoad() {
        try {
            static_cast<void>(CallMethodByName(*project_, u"UnloadLibrary", nullptr, CMacroArgSpec().SetWide(kQueryLibrary)));
        } catch (const kelto::CMacroException&) {
            kelto::ResetMacroError();  // an unload failing while an error passes is let go
        }
    }
    // Not copyable, so that one load is matched by exactly one unload.
    QueryLibraryLoad(const QueryLibraryLoad&) = delete;
    QueryLibraryLoad& operator=(const QueryLibraryLoad&) = delete;

private:
    plat::ComPtr<kelto::CDispatchPart> project_;
};

// An array without elements counts as no record, just like a value that is not an array.
bool HoldsRecord(const CMacroValue& record) {
    const CMacroValue& read = kelto::Dereferenced(record);
    return read.GetType() == kelto::macro_type::kArray && read.GetArray() != nullptr && read.GetArray()->Count() > 0;
}

void GetRecord(const char16_t* path, CMacroValue& result) {
    // Declared outside the inner block so that what was read outlives the unload at the block's
    // end.
    CMacroValue record;
    {
        QueryLibraryLoad load;
        ReadRecord(path, record);
        // A key the registry does not hold yet reads as no record: the query makes it.
        if (!HoldsRecord(record)) {
            // The query's own result is not taken; the record is read a second time instead. There
            // is no third try.
            CallProcedure(kQueryProcedure, nullptr, CMacroArgSpec().SetWide(path));
            ReadRecord(path, record);
        }
    }
    const CMacroValue& read = kelto::Dereferenced(record);
    // The result becomes an array in every case: if the second read gave none either, the caller
    // gets an empty one.
    result.Clear();
    result.MakeArray();
    if (read.GetType() == kelto::macro_type::kArray) result.GetArray()->CopyFrom(*read.GetArray());
}

// Needs two arguments, the member name and the value.
void SetRecord(const char16_t* path, kelto::CMacroArgs& args) {
    const std::u16string member = TextOf(kelto::Dereferenced(*args.GetItem(0)));
    const CMacroValue& value = kelto::Dereferenced(*args.GetItem(1));
    CMacroValue record;
    if (member.empty()) {
        record.Copy(value);
    } else {
        CMacroValue read;
        ReadRecord(path, read);
        record.Copy(kelto::Dereferenced(read));
        // Without a stored array the record starts empty, so the write below holds just this one
        // member.
        if (record.GetType() != kelto::macro_type::kArray) {
            record.Clear();
            record.MakeArray();
        }
        CMacroValue element;
        element.Copy(value);
        record.GetArray()->Slot(kelto::MacroArray::Key{member}).Copy(element);
    }
    // Passed by reference to the local record, which therefore has to live until the call returns.
    CallProcedure(u"WRITEREGDATABYSPRDATA", nullptr, CMacroArgSpec().SetWide(path), CMacroArgSpec().SetValueRef(&record));
}

}  // namespace

void GetChartAttributeDefaults(CMacroValue& result) { GetRecord(kAttributePath, result); }
void GetChartGalleryDefaults(CMacroValue& result) { GetRecord(kGalleryPath, result); }

void GetRegChartAttributeProcedure(kelto::CMacroArgs&, CMacroValue& result) { GetChartAttributeDefaults(result); }
void GetRegChartGalleryProcedure(kelto::CMacroArgs&, CMacroValue& result) { GetChartGalleryDefaults(result); }

void SetRegChartAttributeProcedure(kelto::CMacroArgs& args, CMacroValue&) { SetRecord(kAttributePath, args); }
void SetRegChartGalleryProcedure(kelto::CMacroArgs& args, CMacroValue&) { SetRecord(kGalleryPath, args); }

}  // namespace klib
