#pragma once
// A font service over a small built-in set of faces with fixed values, independent of the
// fonts installed on the machine, so that tests give the same results everywhere.

#include "platform/text/font_catalog_service.h"

namespace plat {

// Faces: the IPA Japanese faces (IPAMincho, IPAGothic and their proportional forms, regular
// only), DejaVu Serif and DejaVu Sans (regular, bold, italic, bold italic) and the
// external-character fonts QFGAIJ and QFHGAIJ; the roles go to the faces of their kind.
class FixedFontService : public CatalogFontService {
public:
    FixedFontService();
};

}  // namespace plat
