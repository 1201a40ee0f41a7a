#pragma once

#include "vcl/Graphics.h"

#include <QFont>
#include <QStringList>

namespace vcl::qt {

// The families a control's font tries for each character: the named face, or the installed face
// that stands in for it, then the faces for the scripts and symbol blocks the program shows.
QStringList FontFamilies(const QString& face);

// The font at its pixel height, trying FontFamilies.
QFont ToQFont(const TFont& font);

} // namespace vcl::qt
