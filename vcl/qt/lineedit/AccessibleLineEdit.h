#pragma once

// The edit box for screen readers, in characters.
//
// What it fixes: Qt's accessible interface for QLineEdit, and the AT-SPI bridge behind it, count
// UTF-16 code units where AT-SPI (and GTK) count characters (code points). A character above
// U+FFFF counts as two, offsets after it are off by one each, answers can cut a surrogate pair,
// and QLineEdit tells each change in code units (Backspace over a pictograph: two events, each
// with half a pair). Measured on 2026-12-15 in Qt 6.4.2 (Debian 12) and 6.8.2 (Debian 13):
// "  🚀☿" counted as 5 characters, "?" for half a pair. bench/README.md, "AT-SPI, 80,000
// characters": 80,000 characters counted here, 90,000 by plain Qt (which also answers the count
// after 0.8 s and the whole text not before libatspi gives up; here in 0 and 7 ms).
// tests/e2e/test_screen_reader.py and tests/qt/AccessibleLineEditTest.cpp hold it.
//
// PlainQtTest in tests/e2e/test_screen_reader.py fails, saying so, once a plain QLineEdit
// (bench/plain.cpp) counts characters on AT-SPI.
//
// It serves any QLineEdit: one that shows its text itself (LineEdit) tells where through a
// TextGeometry; a plain one is read from its caret's place.
//
// To delete, once PlainQtTest says so on the Qt versions the program supports: remove this
// file, AccessibleLineEdit.cpp, TextGeometry.h, their lines in vcl/qt/CMakeLists.txt,
// tests/qt/AccessibleLineEditTest.cpp and its line in tests/qt/CMakeLists.txt, the call to
// MakeAccessibleInCharacters in vcl/qt/StdCtrls.cpp (with its geometry and includes;
// LineEdit::TextRect then has no caller: remove it), LineEdit.h's words on it, and PlainQtTest
// in tests/e2e/test_screen_reader.py; the rest of that test then holds plain Qt to characters,
// and bench/screen_reader.py measures it. While LineEdit stays, Qt's own interface places
// characters by QLineEdit's own layout, which LineEdit does not show: tried in Qt 6.4.2, the
// caret's character during a composition (tests/e2e/test_popups.py) then stays where it was.
// So delete this after LineEdit, or give LineEdit an accessible interface of its own for the
// extents of its characters.

#include "vcl/qt/lineedit/TextGeometry.h"

#include <QString>

class QLineEdit;

namespace vcl::qt {

// Gives `edit` an accessible interface in characters, and tells screen readers each change of
// its text in characters, in place of QLineEdit's events. The extents of its characters are
// where a plain QLineEdit shows them, or those `geometry` gives (its functions are called while
// the edit lives).
void MakeAccessibleInCharacters(QLineEdit* edit);
void MakeAccessibleInCharacters(QLineEdit* edit, TextGeometry geometry);

// What changed from one text to the next: at `position` (in characters), `removed` made way for
// `inserted`, neither cutting a surrogate pair.
struct TextChange {
    int position = 0;
    QString removed, inserted;
};
TextChange Difference(const QString& before, const QString& after);

} // namespace vcl::qt
