#pragma once

#include <QString>

class LineEdit;

// The edit box as screen readers see it over AT-SPI, which counts characters (code points), as
// GTK does, where Qt's own interface for QLineEdit counts UTF-16 code units: a character above
// U+FFFF came out as two, and a text could be cut inside its surrogate pair.

// Makes LineEdit's accessible interface ours, and holds back the text-change events QLineEdit
// sends in code units: AnnounceTextChange sends them instead. Once is enough.
void UseAccessibleLineEdits();

// What changed from one text to the next: at `position` (in characters), `removed` made way for
// `inserted`, neither cutting a surrogate pair.
struct TextChange {
    int position = 0;
    QString removed, inserted;
};
TextChange Difference(const QString& before, const QString& after);

// Tells screen readers what changed from `before` to `after`, in characters.
void AnnounceTextChange(LineEdit* edit, const QString& before, const QString& after);
