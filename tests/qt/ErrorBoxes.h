#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

// The messages of the error boxes shown while `action` runs, each dismissed with Enter as a user
// would.
inline QStringList ErrorBoxesShownBy(const std::function<void()>& action) {
    QStringList messages;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&messages] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            messages << box->text();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    poll.start();
    action();
    QTest::qWait(100);
    return messages;
}
