// Bytes from outside read as what the conversion library reports of a merge-data file: the
// class its first bytes tell (as for a file that is not a compound file), and a class record
// and a calculation-table class list made of the bytes themselves. Both detections answer from
// their code sets and agree with each other.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "control/mergedata/merge_data_kind.h"
#include "fuzz/common/fuzz_stream.h"
#include "platform/convlib/content_class.h"

namespace {

using namespace vlk;

class FuzzFileClasses final : public IMergeFileClasses {
public:
    plat::ClassInformation fileClass;
    bool loadRefused = false;
    bool listAvailable = true;
    std::vector<std::u16string> calcClasses;

    bool ReadFileClass(int32_t, uint32_t, plat::ClassInformation& out) override {
        out = fileClass;
        return true;
    }
    bool LoadConverterRefuses(int32_t) override { return loadRefused; }
    bool ClassText(const plat::ClassInformation& info, std::u16string& text) override {
        text = info.className;
        return true;
    }
    bool CalcTableClassTexts(std::vector<std::u16string>& texts) override {
        texts = calcClasses;
        return listAvailable;
    }
    int32_t OpenFile(std::u16string_view) override { return 1; }
    void CloseFile(int32_t) override {}
};

void CheckKinds(FuzzFileClasses& classes) {
    MergeSourceKindRecord kind;
    kelto::fuzz::Check(DetectSourceKind(1, kind, classes) == 1);
    const int32_t itemKind = GetItemListKind(1, classes);
    const uint16_t code = kind.code;
    const bool knownSource = code == 0 || (code >= 3 && code <= 8) || code == 16 || code == 17 || code == 18 ||
                             code == 32 || code == 48;
    kelto::fuzz::Check(knownSource);
    const int32_t itemKinds[] = {1, 2, 3, 4, 5, 18, 99, 102};
    kelto::fuzz::Check(std::find(std::begin(itemKinds), std::end(itemKinds), itemKind) != std::end(itemKinds));
    if (code == 16) kelto::fuzz::Check(itemKind == 18);
    if (code == 17 || code == 7 || code == 8) kelto::fuzz::Check(itemKind == 5);
    if (code >= 3 && code <= 6) kelto::fuzz::Check(itemKind == code - 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    FuzzFileClasses classes;
    classes.fileClass = plat::ContentClassInformation(bytes);
    CheckKinds(classes);
    if (size < 3) return 0;

    // A record from the bytes: flags, a 16-bit version, then UTF-16 units up to a zero, then
    // calculation-table class names separated by zeros.
    classes.loadRefused = (data[0] & 1) != 0;
    classes.listAvailable = (data[0] & 2) != 0;
    classes.fileClass.version = static_cast<uint16_t>(data[1] | data[2] << 8);
    std::vector<std::u16string> texts(1);
    for (size_t i = 3; i + 1 < size; i += 2) {
        const auto unit = static_cast<char16_t>(data[i] | data[i + 1] << 8);
        if (unit == 0) {
            texts.emplace_back();
        } else if (texts.back().size() < plat::kMaxClassTextUnits) {
            texts.back() += unit;
        }
    }
    classes.fileClass.className = texts.front();
    classes.calcClasses.assign(texts.begin() + 1, texts.end());
    CheckKinds(classes);
    return 0;
}
