// Builds an argument frame of a load or a save from the input and decodes it. Input: one byte
// choosing the member (low two bits: load, SaveAs, SaveCopyAs) and the file object's option bits
// (bit 2), then up to 12 arguments, each a kind byte and its data: 0 missing, 1 boolean (1 byte),
// 2 short (2), 3 long (4), 4 double (8), 5 text (a length byte, then that many little-endian
// units), 6 a reference to argument n modulo the count so far, itself included (1 byte), 7 an object with a number as path handle (4),
// 8 a document-information object, 9 an object without a handle, 10 an object whose handle is
// text, 11 Nothing. Any other kind byte ends the frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/macro_string.h"
#include "control/fileio/file_results.h"
#include "control/fileio/load_options.h"
#include "control/fileio/save_request.h"
#include "platform/util/byte_order.h"

namespace {

using kelto::CMacroValue;

class FuzzObject : public plat::IUnknown {
public:
    plat::HRESULT QueryInterface(const plat::IID&, void** out) override {
        *out = nullptr;
        return plat::E_NOINTERFACE;
    }
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
};

FuzzObject numberHandleObject;
FuzzObject documentInfoObject;
FuzzObject noHandleObject;
FuzzObject textHandleObject;

class FuzzResolver : public vlk::IFileNameObjectResolver {
public:
    bool InnerDocumentHandle(plat::IUnknown* object, int32_t& handle) override {
        if (object != &documentInfoObject) return false;
        handle = 2;
        return true;
    }
    bool ReadProperty(plat::IUnknown* object, std::u16string_view, CMacroValue& value) override {
        if (object == &numberHandleObject) {
            value.SetLong(numberHandle);
            return true;
        }
        if (object == &textHandleObject) {
            const kelto::CMacroString text = kelto::CMacroString::ConstructFromWide(u"12");
            value.SetString(text);
            return true;
        }
        return false;
    }
    uint16_t FullPathOfHandle(int32_t handle, std::u16string& path) override {
        if (handle % 2 != 0) return vlk::file_result::kFileNotFound;
        path = u"/fuzz/" + std::u16string(1, static_cast<char16_t>(u'a' + (handle & 15)));
        return vlk::file_result::kOk;
    }

    int32_t numberHandle = 0;
};

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    bool Take(size_t count, const uint8_t*& out) {
        if (size - at < count) return false;
        out = data + at;
        at += count;
        return true;
    }
};

constexpr uint16_t kMaxArguments = 12;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Reader reader{data, size, 1};
    FuzzResolver resolver;
    kelto::CMacroArgs frame(kMaxArguments);
    uint16_t count = 0;
    const uint8_t* bytes = nullptr;
    while (count < kMaxArguments && reader.Take(1, bytes)) {
        CMacroValue* slot = frame.GetItemAt(count);
        const uint8_t kind = bytes[0];
        if (kind == 0) {
            slot->MarkEmpty();
        } else if (kind == 1 && reader.Take(1, bytes)) {
            slot->SetBool(bytes[0] & 1);
        } else if (kind == 2 && reader.Take(2, bytes)) {
            slot->SetShort(plat::LoadInt<plat::ByteOrder::kLittle, int16_t>(bytes));
        } else if (kind == 3 && reader.Take(4, bytes)) {
            slot->SetLong(plat::LoadInt<plat::ByteOrder::kLittle, int32_t>(bytes));
        } else if (kind == 4 && reader.Take(8, bytes)) {
            double value = 0;
            std::memcpy(&value, bytes, sizeof(value));
            slot->SetDouble(value);
        } else if (kind == 5 && reader.Take(1, bytes)) {
            const size_t units = bytes[0];
            if (!reader.Take(units * 2, bytes)) break;
            kelto::CMacroString text;
            for (size_t i = 0; i < units; ++i) {
                text.AppendChar(plat::LoadInt<plat::ByteOrder::kLittle, char16_t>(bytes + 2 * i));
            }
            slot->SetString(text);
        } else if (kind == 6 && reader.Take(1, bytes)) {
            slot->SetValueRef(frame.GetItemAt(bytes[0] % (count + 1u)));
        } else if (kind == 7 && reader.Take(4, bytes)) {
            resolver.numberHandle = plat::LoadInt<plat::ByteOrder::kLittle, int32_t>(bytes);
            slot->SetObject(&numberHandleObject, 0);
        } else if (kind == 8) {
            slot->SetObject(&documentInfoObject, 0);
        } else if (kind == 9) {
            slot->SetObject(&noHandleObject, 0);
        } else if (kind == 10) {
            slot->SetObject(&textHandleObject, 0);
        } else if (kind == 11) {
            slot->SetNothing(kelto::macro_type::kObject);
        } else {
            break;
        }
        ++count;
    }
    frame.Trim(count);

    const uint32_t fileOptionBits = data[0] & 0x4;
    std::u16string name;
    switch (data[0] & 3) {
        case 0: {
            vlk::LoadRequest request;
            if (vlk::DecodeLoadArguments(resolver, frame, fileOptionBits, request) != 0) return 0;
            if (request.loadFlags & 0xF) std::abort();  // an automation load is always a whole load
            name = request.fileName;
            break;
        }
        default: {
            vlk::SaveRequest request;
            const auto member = (data[0] & 3) == 1 ? vlk::SaveMember::kSaveAs : vlk::SaveMember::kSaveCopyAs;
            if (vlk::DecodeSaveArguments(resolver, frame, member, request) != 0) return 0;
            if (!(request.saveFlags & 0x1000000)) std::abort();
            name = request.fileName;
            break;
        }
    }
    if (name.find(u'\0') != std::u16string::npos) std::abort();
    return 0;
}
