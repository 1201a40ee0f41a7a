#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QString>
#include <QTextLayout>

#include <map>

// The family of the face that draws a code point in a font (after fallback), or an empty name
// where the glyph is missing.
inline QString FamilyDrawing(uint codePoint, const QFont& font) {
    QTextLayout layout(QString::fromUcs4(reinterpret_cast<const char32_t*>(&codePoint), 1), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs.first().glyphIndexes().value(0) == 0)
        return {};
    return runs.first().rawFont().familyName();
}

// FamilyDrawing for every code point of a text.
inline std::map<uint, QString> FamiliesDrawing(const QString& text, const QFont& font) {
    std::map<uint, QString> families;
    for (const uint codePoint : text.toUcs4())
        families[codePoint] = FamilyDrawing(codePoint, font);
    return families;
}
