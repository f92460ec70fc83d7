#include "platform/text/code_page_932_table.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "platform/text/code_page_932.h"
#include "platform/text/iconv_converter.h"
#include "platform/util/word_packing.h"

namespace plat {

namespace {

struct Decoded {
    size_t read;  // bytes
    int stop;     // the errno of the stop, 0 when every byte was read
};

// The units the decoder gives for bytes, as far as it reads them: it stops at the first
// sequence that is no character or is unfinished.
Decoded DecodeWhile(IconvConverter& decoder, const char* bytes, size_t n, std::vector<char16_t>& units) {
    units.assign(n, 0);
    const char* in = bytes;
    size_t inLeft = n;
    char* out = reinterpret_cast<char*>(units.data());
    size_t outLeft = units.size() * sizeof(char16_t);
    decoder.Reset();
    const int stop = decoder.Convert(in, inLeft, out, outLeft);
    units.resize(units.size() - outLeft / sizeof(char16_t));
    return {static_cast<size_t>(in - bytes), stop};
}

}  // namespace

Cp932Table::Cp932Table() : pairs_(static_cast<size_t>(kLeadRows) * 256, kNoChar), codes_(0x10000, kNoCode) {
    single_.fill(kNoChar);
}

const Cp932Table* Cp932Table::Get() {
    static const std::unique_ptr<const Cp932Table> table = []() -> std::unique_ptr<const Cp932Table> {
        try {
            std::unique_ptr<Cp932Table> filled(new Cp932Table());
            return filled->Fill() ? std::move(filled) : nullptr;
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }();
    return table.get();
}

bool Cp932Table::Fill() { return FillSingles() && FillPairs() && FillCodes(); }

bool Cp932Table::FillSingles() {
    IconvConverter decoder(kIconvUtf16Native, "CP932");
    if (!decoder.IsOpen()) return false;
    std::vector<char16_t> units;
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const Decoded decoded = DecodeWhile(decoder, &byte, 1, units);
        // A lead byte alone is an unfinished character and every other byte a character or
        // none: the lookup tells lead bytes by IsCp932LeadByte, so the converter must agree.
        const bool lead = IsCp932LeadByte(static_cast<uint8_t>(b));
        if (lead != (decoded.stop == EINVAL)) return false;
        if (decoded.read == 0) continue;
        if (units.size() != 1 || units[0] == kNoChar) return false;
        single_[static_cast<size_t>(b)] = units[0];
    }
    return true;
}

bool Cp932Table::FillPairs() {
    IconvConverter decoder(kIconvUtf16Native, "CP932");
    if (!decoder.IsOpen()) return false;
    std::vector<char16_t> units;
    char row[512];
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsCp932LeadByte(static_cast<uint8_t>(lead))) continue;
        for (int trail = 0; trail < 256; ++trail) {
            row[2 * trail] = static_cast<char>(lead);
            row[2 * trail + 1] = static_cast<char>(trail);
        }
        // The row in one call, restarted after each pair that is no character.
        char16_t* entries = &pairs_[static_cast<size_t>(RowOf(static_cast<uint8_t>(lead))) << 8];
        for (size_t at = 0; at < sizeof row;) {
            const size_t read = DecodeWhile(decoder, row + at, sizeof row - at, units).read;
            if (read % 2 != 0 || units.size() != read / 2) return false;  // one unit a pair, or the table cannot hold it
            for (size_t i = 0; i < units.size(); ++i) {
                if (units[i] == kNoChar) return false;
                entries[at / 2 + i] = units[i];
            }
            at += read + 2;  // past the pair that stopped the call
        }
    }
    return true;
}

bool Cp932Table::FillCodes() {
    IconvConverter encoder("CP932", kIconvUtf16Native);
    if (!encoder.IsOpen()) return false;
    // Every character the decoder gives, once; what the encoder makes of each is its code.
    std::vector<bool> seen(0x10000, false);
    std::vector<char16_t> units;
    const auto note = [&](char16_t unit) {
        if (unit != kNoChar && !seen[unit]) {
            seen[unit] = true;
            units.push_back(unit);
        }
    };
    for (const char16_t unit : single_) note(unit);
    for (const char16_t unit : pairs_) note(unit);
    std::vector<char> bytes(units.size() * 2);
    for (size_t at = 0; at < units.size();) {
        const char* in = reinterpret_cast<const char*>(units.data() + at);
        size_t inLeft = (units.size() - at) * sizeof(char16_t);
        char* out = bytes.data();
        size_t outLeft = bytes.size();
        encoder.Reset();
        const int error = encoder.Convert(in, inLeft, out, outLeft);
        const size_t encoded = (units.size() - at) - inLeft / sizeof(char16_t);
        // The bytes of each unit: two when the first is a lead byte.
        const char* code = bytes.data();
        for (size_t i = 0; i < encoded; ++i) {
            const auto first = static_cast<uint8_t>(*code++);
            uint16_t value = first;
            if (IsCp932LeadByte(first)) {
                if (code == out) return false;
                value = JoinBytes(static_cast<uint8_t>(*code++), first);
            }
            if (value == kNoCode) return false;
            codes_[units[at + i]] = value;
        }
        if (code != out) return false;
        if (error == 0) break;
        if (error != EILSEQ) return false;
        at += encoded + 1;  // a unit without a code stays with the converter
    }
    return true;
}

}  // namespace plat
