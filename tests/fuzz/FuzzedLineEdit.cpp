#include "FuzzedLineEdit.h"

#include "EditBoxPair.h"

#include <limits>

vcl::qt::LineEdit* NewFuzzedBox(const EditScript& script, QWidget* window) {
    auto* box = new vcl::qt::LineEdit;
    box->setParent(window);
    box->setMaxLength(std::numeric_limits<int>::max());
    box->move(10, 10);
    box->setFont(GivenFont());
    box->setFixedWidth(script.width);
    box->resize(script.width, box->sizeHint().height());
    box->setText(script.text);
    box->setCursorPosition(0);
    box->show();
    box->setFocus(Qt::OtherFocusReason);
    return box;
}

QString Described(const EditScript& script, qsizetype actions) {
    QStringList steps = {
        QStringLiteral("a text of %1 units, %2 px wide").arg(script.text.size()).arg(script.width)};
    for (qsizetype i = 0; i < actions; ++i)
        steps << script.actions[i].Description();
    return steps.join(QStringLiteral(", "));
}
