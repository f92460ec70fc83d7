#pragma once
// The base of every part of the view settings: a record with a format version that writes and
// reads its words in the pane-state stream form (big-endian 32-bit words). Format version 2
// carries extension words after a record's main words; older versions do not.

#include <cstdint>

#include "platform/util/byte_order.h"

namespace vlk {

// Reads a record's words; it counts the bytes left in the record and fails for good when a
// word is not wholly there.
using SettingsReader = plat::BigEndianReader;
using SettingsWriter = plat::BigEndianAppender;

// The format version that carries the extension words.
inline constexpr int32_t kSettingsExtendedVersion = 2;

class CSettingsRecord {
public:
    virtual ~CSettingsRecord() = default;

    // The record's type in the stream.
    virtual uint16_t GetTypeId() const = 0;
    // Bytes of the main words.
    virtual uint32_t GetStreamSize() const = 0;
    // Bytes of the extension words at the record's format version.
    virtual uint32_t GetExtensionSize() const { return 0; }

    virtual void WriteTo(SettingsWriter& writer) const = 0;
    virtual void WriteExtension(SettingsWriter& writer) const {}
    // False when the record ends before its main words do; the record may then be half read,
    // so the caller reads into a copy.
    [[nodiscard]] virtual bool ReadFrom(SettingsReader& reader) = 0;
    // Reads only the extension words that are wholly there.
    virtual void ReadExtension(SettingsReader& reader) {}
    // Derives the fields that the stream does not carry from those it does.
    virtual void AfterLoad() {}

    // The format version is no part of a record's value: records compare by their fields.
    friend bool operator==(const CSettingsRecord&, const CSettingsRecord&) { return true; }

    int32_t version = kSettingsExtendedVersion;

protected:
    CSettingsRecord() = default;
    CSettingsRecord(const CSettingsRecord&) = default;
    CSettingsRecord& operator=(const CSettingsRecord&) = default;
};

}  // namespace vlk
