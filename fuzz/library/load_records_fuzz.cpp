// Load records as a caller may pass them: arrays of any elements at any keys, read as the load
// reads them, copied for the recent-file list and decided into a load mode. The input is a run
// of elements: a key byte (bit 7: a text key of the low bits' length, else an index from -2 to
// 13), a type byte (0 empty, 1 long, 2 text, 3 bool, 4 double, 5 nested array of two longs) and
// its payload (4 bytes for a long or a double's hundredths, a length byte and that many units
// for a text). Then 2 bytes of the decision's inputs. A record element of a type the load cannot
// convert raises the runtime's conversion error; nothing else escapes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/load_record.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_array_access.h"

namespace {

constexpr size_t kMaxElements = 64;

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
    std::u16string Text(size_t length) {
        std::u16string text(length, u'\0');
        for (char16_t& unit : text) unit = static_cast<char16_t>(Byte() | (Byte() << 8));
        return text;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

void Check(bool condition) {
    if (!condition) std::abort();
}

void ReadElement(Reader& in, kelto::CMacroValue& value) {
    switch (in.Byte() % 6) {
        case 1: value.SetLong(in.Word()); break;
        case 2: klib::SetTextValue(value, in.Text(in.Byte() % 24)); break;
        case 3: value.SetBool(in.Byte() & 1); break;
        case 4: value.SetDouble(in.Word() / 100.0); break;
        case 5: {
            value.MakeArray();
            for (int32_t i = 1; i <= 2; ++i) {
                kelto::CMacroValue item;
                item.SetLong(in.Word());
                klib::SetArrayItemByIndex(*value.GetArray(), i, item);
            }
            break;
        }
        default: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in(data, size);
    kelto::CMacroValue record;
    record.MakeArray();
    for (size_t n = 0; n < kMaxElements && !in.Empty(); ++n) {
        const uint8_t key = in.Byte();
        kelto::CMacroValue element;
        ReadElement(in, element);
        if (key & 0x80) {
            kelto::CMacroValue& slot = record.GetArray()->Slot(kelto::MacroArray::Key{in.Text(key & 7)});
            slot.Clear();
            slot.Copy(element);
        } else {
            klib::SetArrayItemByIndex(*record.GetArray(), static_cast<int32_t>(key % 16) - 2, element);
        }
        element.Clear();
    }
    try {
        klib::LoadRequest request;
        klib::ReadLoadRequest(record, request);
        Check(request.fromRecord);
        Check(!request.HasFileObject());
        kelto::CMacroValue copy;
        klib::RecentCopyOfRecord(record, u"", copy);
        Check(copy.GetArray()->Find(kelto::MacroArray::Key{10}) == nullptr);
        Check(klib::TextOf(*copy.GetArray()->Find(kelto::MacroArray::Key{2})).empty());
        copy.Clear();
        klib::RecentCopyOfPath(request, copy);
        Check(copy.GetArray()->Count() == 9);
        copy.Clear();

        klib::LoadModeInputs inputs;
        const uint8_t flags = in.Byte();
        inputs.loadMode = request.loadMode;
        inputs.modeArgument = static_cast<int8_t>(in.Byte());
        inputs.editTool = flags & 1;
        inputs.messageOutput = flags & 2;
        inputs.fromNetwork = flags & 4;
        inputs.hasFileObject = flags & 8;
        inputs.newerOrBackup = flags & 16;
        const klib::LoadModeDecision decision = klib::DecideLoadMode(inputs);
        Check(!decision.backupGuidance || decision.mode == 3);
        Check(!inputs.editTool || decision.mode == 2);
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
    }
    record.Clear();
    return 0;
}
