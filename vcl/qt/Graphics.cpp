#include "vcl/qt/Graphics.h"

#include "vcl/qt/EmojiRuns.h"
#include "vcl/qt/QtText.h"

#include <QFontDatabase>
#include <QHash>

namespace vcl::qt {

namespace {

// Installed faces for the Windows faces that stored definitions name.
const QHash<QString, QString> Substitutes = {
    {QStringLiteral("Tahoma"), QStringLiteral("Noto Sans")},
};

// Tried in this order for any character the face lacks, before fontconfig's generic search.
// DejaVu Sans first for the planetary signs and dingbat digits: its digits are a tenth narrower
// than the Noto symbol faces', which keeps the row of ten within the window. Then the other
// symbols and arrows, Simplified Chinese (rather than the Japanese face fontconfig offers first
// for Han), and colour emoji last, so that it draws only what no text face has.
const QStringList Fallbacks = {
    QStringLiteral("DejaVu Sans"),        QStringLiteral("Noto Sans Symbols"),
    QStringLiteral("Noto Sans Symbols2"), QStringLiteral("Noto Sans Math"),
    QStringLiteral("Noto Sans CJK SC"),   ColourEmojiFace(),
};

// Whether fontconfig has the face, asked once a face: every control asks for its own font, and
// each question costs a fontconfig substitution.
bool Installed(const QString& face) {
    static QHash<QString, bool> installed;
    auto found = installed.constFind(face);
    if (found == installed.cend())
        found = installed.insert(face, QFontDatabase::hasFamily(face));
    return *found;
}

} // namespace

QStringList FontFamilies(const QString& face) {
    const QString installed = Installed(face) ? face : Substitutes.value(face, face);
    return QStringList{installed} + Fallbacks;
}

QFont ToQFont(const TFont& font) {
    QFont qfont;
    qfont.setFamilies(FontFamilies(ToQString(font.Name)));
    qfont.setPixelSize(-font.Height);
    qfont.setBold(font.Style.Bold);
    qfont.setItalic(font.Style.Italic);
    qfont.setUnderline(font.Style.Underline);
    qfont.setStrikeOut(font.Style.StrikeOut);
    return qfont;
}

} // namespace vcl::qt
