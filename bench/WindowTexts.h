// The main window's texts, for the reference programs written straight in Qt.
#pragma once

#include <QString>

inline const QString Greeting =
    QStringLiteral("🚀 节日快乐！  Happy holiday!  Хорошего праздника! 🌠");
inline const QString Planets = QStringLiteral("  🚀  ☿ ♀ ♁ ♂ ☄ ♃ ♄ ♅ ♆ ♇  🌠");
inline const QString Arrows = QStringLiteral("        ⭆ ⭆ ⭆ ⛾ ⭅ ⭅ ⭅");
inline const QString Digits = QStringLiteral("  ❶ ❷ ❸ ❹ ❺ ❻ ❼ ❽ ❾ ❿");
