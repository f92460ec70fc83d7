#pragma once
// The text format of one area (the body of a page style, the footnote area, each page
// decoration): line spacing, columns, tab stops, the character format and the line-breaking
// rules. A fixed 352-byte little-endian record; every field has an unset marker at which the
// area inherits from the next source.
//
// The same fields, from LineSpace on, also make up the format inside a header/footer record
// (whose first bytes carry the record's decoration flags) and the body format of the document
// page layout (which stops after HyphenationMargin); the three are declared from one list.

#include <cstdint>
#include <span>

namespace vlk {

// Offsets 4..339.
#define VLK_AREA_FORMAT_SHARED_FIELDS                                                                 \
    int32_t LineSpace; /* gap between lines: per mille of the character height or 1/100 mm */       \
    uint8_t AreaFlag8;                                                                              \
    uint8_t AreaFlag9;                                                                              \
    int32_t AreaValue12;                                                                            \
    int32_t AreaValue16;                                                                            \
    uint8_t ColumnType; /* 1: characters per line and lines per page follow from pitch and size */   \
    int16_t CharCount;  /* characters per line when ColumnType is not 1 */                          \
    uint8_t AreaFlag24;                                                                             \
    int32_t AreaValues28[4];                                                                        \
    uint8_t AreaFlag44;                                                                             \
    uint8_t AreaFlag45;                                                                             \
    uint8_t TabKinds[32];                                                                           \
    uint8_t TabCount;                                                                               \
    uint8_t TabPosMode; /* 1 absolute positions, otherwise positions in characters */               \
    int32_t TabPositions[32];                                                                       \
    uint8_t TabUnit; /* non-zero when TabWidth is in 1/100 mm */                                    \
    int32_t TabWidth;                                                                               \
    int32_t CharSize; /* 353 = 10 pt */                                                             \
    int16_t FontIds[4]; /* Japanese, kana, roman, numeric; -1 none, -2/-3 as another slot */         \
    uint8_t BasePosition;                                                                           \
    uint8_t BaseShiftMode;                                                                          \
    int16_t BaseShift;                                                                              \
    uint8_t CharSpaceMode; /* 0 relative (1/1024 of the character width), otherwise absolute */     \
    int32_t CharSpace;                                                                              \
    uint8_t AreaFlag240;                                                                            \
    uint16_t CharHRatio;                                                                            \
    uint16_t CharVRatio;                                                                            \
    int16_t SlantHAngle;                                                                            \
    int16_t SlantVAngle;                                                                            \
    int32_t BoldEdge;                                                                               \
    int32_t OpenFaceEdge;                                                                           \
    uint32_t OpenFacePattern;                                                                       \
    int16_t RotateAngle;                                                                            \
    uint16_t Shadow;                                                                                \
    uint32_t ShadowColor;                                                                           \
    uint8_t Reverse;                                                                                \
    uint8_t UpperLine;                                                                              \
    int32_t UpperLineValue;                                                                         \
    uint8_t UnderLine;                                                                              \
    int32_t UnderLineValue;                                                                         \
    uint8_t StrikeThrough;                                                                          \
    int32_t StrikeThroughValue;                                                                     \
    uint16_t Pattern;                                                                               \
    uint32_t PatternValue;                                                                          \
    uint8_t CharBorder;                                                                             \
    int32_t CharBorderValue;                                                                        \
    uint32_t CharColor;                                                                             \
    uint32_t DecoColor;                                                                             \
    int32_t AreaValue320;                                                                           \
    int32_t AreaValue324;                                                                           \
    uint8_t Abhesion;                                                                               \
    uint8_t LineBreakFlag;                                                                          \
    uint8_t Hyphenation;                                                                            \
    uint8_t LineJustify;                                                                            \
    uint8_t Wordwrap;                                                                               \
    int32_t HyphenationMargin;

// Offsets 340..351.
#define VLK_AREA_FORMAT_CLOSING_FIELDS \
    uint8_t AreaFlag340;               \
    uint8_t JESpace;                   \
    uint8_t AreaFlag342;               \
    uint8_t ForbiddenMode;             \
    uint8_t HangingMode;               \
    uint8_t PackingMode; /* non-zero = on */ \
    uint8_t ParenOverlap;              \
    uint8_t AreaFlags347[5];

struct CAreaFormat {
    static constexpr uint32_t kSize = 352;

    uint8_t LineSpaceMode;  // 0 relative line space, otherwise absolute
    VLK_AREA_FORMAT_SHARED_FIELDS
    VLK_AREA_FORMAT_CLOSING_FIELDS

    // The little-endian image of exactly kSize bytes; false for another size.
    [[nodiscard]] bool ReadFrom(std::span<const uint8_t> image);
    [[nodiscard]] bool WriteTo(std::span<uint8_t> image) const;
};

// The format inside a header/footer record, at record offset 20: the record's three decoration
// flags take the bytes that are padding in an area format, and LineSpaceMode follows them.
struct CHeaderFooterFormat {
    uint8_t DecoFlag20;
    uint8_t DecoFlag21;  // mirror mode on facing pages: 0 none, 1 top and bottom, else the sides
    uint8_t DecoFlag22;  // odd and even pages separate (from the registry defaults)
    uint8_t LineSpaceMode;
    VLK_AREA_FORMAT_SHARED_FIELDS
    VLK_AREA_FORMAT_CLOSING_FIELDS
};

// The body format of the document page layout: the first 340 bytes of an area format.
struct CDocBodyFormat {
    uint8_t LineSpaceMode;
    VLK_AREA_FORMAT_SHARED_FIELDS
};

#undef VLK_AREA_FORMAT_SHARED_FIELDS
#undef VLK_AREA_FORMAT_CLOSING_FIELDS

static_assert(sizeof(CAreaFormat) == CAreaFormat::kSize);
static_assert(sizeof(CHeaderFooterFormat) == CAreaFormat::kSize);
static_assert(sizeof(CDocBodyFormat) == 340);

void DefaultAreaFormat(CAreaFormat& format);
void UnsetAreaFormat(CAreaFormat& format);
// Member-wise copy; a copy onto itself does nothing.
void CopyAreaFormat(CAreaFormat& target, const CAreaFormat& source);
// Every field but the font ids (compared with EqualFontIds), the four decoration values,
// LineBreakFlag and ParenOverlap; of the tab stops only the first TabCount (at most 32).
bool EqualAreaFormat(const CAreaFormat& a, const CAreaFormat& b);

}  // namespace vlk
