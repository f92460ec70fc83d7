// Calls of the system library's procedures by name, with arbitrary argument values, through the
// runtime's named-procedure binding, with the host's objects standing by (its Registry object on
// an in-memory registry made afresh for each input, its engine procedures) and the library's
// dialog-data cache emptied for each input. The input is a run of calls:
//   bytes 0-1: the procedure's position in the table (modulo its size), little-endian;
//   byte 2: bit 7 the name in lower case, bits 0-4 the argument count;
//   then per argument one type byte (0 missing, 1 long, 2 double, 3 text, 4 array of longs,
//   5 bool, 6 Nothing) and its payload: 4 bytes for a long or a double's hundredths, a length
//   byte and that many units for a text; for an array a count byte (bit 7: elements from 1, not
//   0) and per element a byte: bit 0 a one-unit text, else a long.
// Every call either returns or raises a runtime error (not implemented, the declared types, a
// library error); nothing else escapes and the value stack is back where it was.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_objects.h"
#include "library/frame/procedure_call.h"
#include "library/server/kelto_lib.h"
#include "library/startup/dialog_data.h"
#include "platform/registry/registry.h"

namespace {

constexpr size_t kMaxCalls = 64;

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    int32_t Word() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(Byte()) << (8 * i);
        return static_cast<int32_t>(value);
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

void Check(bool condition) {
    if (!condition) std::abort();
}

// One argument's value and the spec that passes it; the value outlives the call's frame.
void ReadArgument(Reader& in, kelto::CMacroValue& value, kelto::CMacroArgSpec& spec) {
    switch (in.Byte() % 7) {
        case 1: spec.SetLong(in.Word()); break;
        case 2: spec.SetDouble(in.Word() / 100.0); break;
        case 3: {
            std::u16string text(in.Byte() % 32, u'\0');
            for (char16_t& unit : text) unit = static_cast<char16_t>(in.Byte() | 0x3000 * (in.Byte() & 1));
            for (char16_t& unit : text) if (unit == 0) unit = u'a';
            kelto::CMacroString holder;
            holder.AssignWide(text.c_str());
            value.SetString(holder);
            value.TakeOwnership();
            spec.SetWide(value.GetStringBuffer()->Chars());
            break;
        }
        case 4: {
            value.MakeArray();
            const uint8_t shape = in.Byte();
            const int32_t first = shape & 0x80 ? 1 : 0;
            for (int32_t i = 0; i < (shape & 7); ++i) {
                const uint8_t element = in.Byte();
                kelto::CMacroValue& slot = value.GetArray()->Slot(first + i);
                if (element & 1) {
                    const char16_t text[] = {static_cast<char16_t>(u'A' + (element >> 1) % 26), 0};
                    kelto::CMacroString holder;
                    holder.AssignWide(text);
                    slot.SetString(holder);
                    slot.TakeOwnership();
                } else {
                    slot.SetLong(static_cast<int8_t>(element) >> 1);
                }
            }
            spec.SetArray(value.GetArray());
            break;
        }
        case 5: spec.SetBool(in.Byte() & 1); break;
        case 6: spec.SetObject(nullptr); break;
        default: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const khost::HostObjects objects;
    Check(plat::Succeeded(objects.SystemLibraryResult()));
    plat::Registry registry;
    plat::Registry* const previous = plat::InstallRegistry(&registry);
    klib::ClearDialogDataStore();
    const kelto::MemberTableDesc& table = klib::CKeltoLib::kMembers;
    Reader in(data, size);
    for (size_t call = 0; call < kMaxCalls && !in.Empty(); ++call) {
        const uint32_t position = (in.Byte() | uint32_t{in.Byte()} << 8) % table.recordCount;
        const uint8_t shape = in.Byte();
        std::u16string name(table.records[position].name->Text());
        if (shape & 0x80) {
            for (char16_t& unit : name) unit = (unit >= u'A' && unit <= u'Z') ? unit + 32 : unit;
        }
        const uint32_t count = shape & 0x1F;
        std::vector<std::unique_ptr<kelto::CMacroValue>> values;
        std::vector<kelto::CMacroArgSpec> specs(count);
        for (uint32_t i = 0; i < count; ++i) {
            values.push_back(std::make_unique<kelto::CMacroValue>());
            ReadArgument(in, *values.back(), specs[i]);
        }
        std::vector<const kelto::CMacroArgSpec*> pointers;
        for (const kelto::CMacroArgSpec& spec : specs) pointers.push_back(&spec);
        kelto::CMacroString holder;
        holder.AppendChars(name.data(), static_cast<uint32_t>(name.size()));
        const uint32_t top = kelto::ReserveValueStack(0);
        kelto::CMacroValue result;
        try {
            klib::CallProcedureV(holder, &result, klib::ArgSpecList(pointers.data(), pointers.size()));
        } catch (const kelto::CMacroException&) {
            kelto::ResetMacroError();
        }
        Check(kelto::ReserveValueStack(0) == top);
    }
    plat::InstallRegistry(previous);
    return 0;
}
