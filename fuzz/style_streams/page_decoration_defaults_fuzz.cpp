// The registry settings a new document takes its page decorations and default fonts from: the
// common decoration settings, the decoration fonts and attribute record, the kept text of each
// of the eight decoration areas, and the default fonts of the body, the footnote area and the
// page-number area. The input is cut into parts (see InputParts) that become the values in
// the order of kValues; an absent part is an absent value, a string value takes the part's
// bytes as little-endian UTF-16 units. Whatever the values, the new document starts, its
// decoration records stay within their ranges and name stores it has, and its styles save.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "control/styles/decoration_registry.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/profile_values.h"
#include "control/styles/style_record_io.h"
#include "fuzz/style_streams/style_fuzz_document.h"

namespace vlk::style_fuzz {
namespace {

enum class ValueForm { kBinary, kString };

struct ValueSpec {
    std::u16string_view key;  // below the page-decoration key when decoration is set
    std::u16string_view name;
    ValueForm form;
    bool decoration;
};

constexpr ValueSpec kValues[] = {
    {u"", u"CommonInfo", ValueForm::kBinary, true},
    {u"", u"AttrInfo", ValueForm::kBinary, true},
    {u"", u"JFont", ValueForm::kString, true},
    {u"", u"RFont", ValueForm::kString, true},
    {u"", u"NFont", ValueForm::kString, true},
    {u"\\OddTop", u"HFInfo", ValueForm::kBinary, true},
    {u"\\OddTop", u"HFText", ValueForm::kBinary, true},
    {u"\\EvenTop", u"HFInfo", ValueForm::kBinary, true},
    {u"\\EvenTop", u"HFText", ValueForm::kBinary, true},
    {u"\\OddRight", u"HFInfo", ValueForm::kBinary, true},
    {u"\\OddRight", u"HFText", ValueForm::kBinary, true},
    {u"\\EvenRight", u"HFInfo", ValueForm::kBinary, true},
    {u"\\EvenRight", u"HFText", ValueForm::kBinary, true},
    {u"\\OddBottom", u"HFInfo", ValueForm::kBinary, true},
    {u"\\OddBottom", u"HFText", ValueForm::kBinary, true},
    {u"\\EvenBottom", u"HFInfo", ValueForm::kBinary, true},
    {u"\\EvenBottom", u"HFText", ValueForm::kBinary, true},
    {u"\\OddLeft", u"HFInfo", ValueForm::kBinary, true},
    {u"\\OddLeft", u"HFText", ValueForm::kBinary, true},
    {u"\\EvenLeft", u"HFInfo", ValueForm::kBinary, true},
    {u"\\EvenLeft", u"HFText", ValueForm::kBinary, true},
    {u"System\\Document", u"DocJFont", ValueForm::kString, false},
    {u"System\\Document", u"DocRFont", ValueForm::kString, false},
    {u"System\\Document", u"DocNFont", ValueForm::kString, false},
    {u"System\\Document", u"FnoteJFont", ValueForm::kString, false},
    {u"System\\Document", u"PnumRFont", ValueForm::kString, false},
};

plat::RegistryValue ValueOf(ValueForm form, std::span<const uint8_t> bytes) {
    if (form == ValueForm::kBinary) return plat::RegistryValue::Binary(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(plat::LoadLittle<uint16_t>(bytes.data() + 2 * i));
    return plat::RegistryValue::String(std::move(text));
}

void SetValues(plat::Registry& registry, std::span<const uint8_t> input) {
    InputParts parts(input);
    for (const ValueSpec& spec : kValues) {
        const auto part = parts.Next();
        if (!part) return;
        const std::u16string path =
            spec.decoration ? std::u16string(kPageDecorationKey) + std::u16string(spec.key) : ProfilePath(spec.key);
        // The registry lives in memory and the paths are fixed, so a refusal is a fault of the harness.
        if (registry.SetValue(plat::RegistryRoot::CurrentUser, path, spec.name, ValueOf(spec.form, *part)) !=
            plat::RegStatus::Success) {
            std::abort();
        }
    }
}

void CheckDecorations(FuzzDocument& document) {
    const CDocPageLayout& layout = document.Sheet().DocPageLayout();
    for (const CHeaderFooterRecord& record : layout.HeaderFooter) {
        if (record.StoreId != CHeaderFooterRecord::kNoStore && FindDecorationStore(document.Stores(), record.StoreId) == nullptr) {
            std::abort();
        }
    }
    for (int32_t area = CHeaderFooterRecord::kOddTop; area < CHeaderFooterRecord::kAreaCount; ++area) {
        const CHeaderFooterRecord& record = layout.HeaderFooter[static_cast<size_t>(area)];
        const uint8_t alignment = record.Format.AreaFlag44;
        if (alignment > 2 && alignment != 255) std::abort();
        if (record.Format.DecoFlag22 > 1) std::abort();
    }
}

}  // namespace
}  // namespace vlk::style_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vlk;
    using namespace vlk::style_fuzz;
    plat::Registry registry;
    SetValues(registry, std::span<const uint8_t>(data, size));
    FuzzDocument document(registry);
    if (document.Sheet().Initialise() != 1) std::abort();
    CheckDecorations(document);
    plat::ComPtr<plat::IStorage> saved = NewMemoryStorage();
    if (document.Sheet().SaveStyleStreams(saved.Get(), style_stream_format::kCurrentFormat,
                                          CLayoutStyleSheet::kAllStyleStreams) != 1) {
        std::abort();
    }
    return 0;
}
