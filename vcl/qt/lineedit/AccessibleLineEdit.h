#pragma once

// The edit box for screen readers, in characters.
//
// What it fixes: Qt's accessible interface for QLineEdit, and the AT-SPI bridge behind it, count
// UTF-16 code units where AT-SPI (and GTK) count characters (code points). A character above
// U+FFFF counts as two, offsets after it are off by one each, answers can cut a surrogate pair,
// and QLineEdit tells each change in code units (Backspace over a pictograph: two events, each
// with half a pair). Measured in Qt 6.4.2 (Debian 12) and 6.8.2 (Debian 13): "  🚀☿" counted
// as 5 characters, "?" for half a pair. bench/README.md, "AT-SPI, 80,000 characters": 80,000
// characters counted here, 90,000 by plain Qt (which also answers the count after 0.8 s and the
// whole text not before libatspi gives up; here in 0 and 7 ms). tests/e2e/test_screen_reader.py
// and tests/qt/AccessibleLineEditTest.cpp hold it.
//
// Independent of LineEdit: it serves any QLineEdit that tells it where its text is shown
// (TextGeometry).
//
// To delete, once Qt counts characters on AT-SPI: remove this file, AccessibleLineEdit.cpp,
// TextGeometry.h (and LineEdit's two TextGeometry overrides, which then serve LineEdit alone),
// the call in vcl/qt/StdCtrls.cpp and tests/qt/AccessibleLineEditTest.cpp; run
// tests/e2e/test_screen_reader.py and bench/screen_reader.py on the new Qt.

#include <QString>

class QLineEdit;

namespace vcl::qt {

class TextGeometry;

// Gives `edit` an accessible interface in characters, with the extents of its characters from
// `geometry` (which lives as long as the edit, usually the edit itself), and tells screen readers
// each change of its text in characters, in place of QLineEdit's events.
void MakeAccessibleInCharacters(QLineEdit* edit, const TextGeometry* geometry);

// What changed from one text to the next: at `position` (in characters), `removed` made way for
// `inserted`, neither cutting a surrogate pair.
struct TextChange {
    int position = 0;
    QString removed, inserted;
};
TextChange Difference(const QString& before, const QString& after);

} // namespace vcl::qt
