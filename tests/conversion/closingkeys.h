#pragma once

#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

// The closing keys that the log and information windows share, as one table.
namespace ToolWindowKeys {

inline void addRows()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true;
    QTest::newRow("Return") << int(Qt::Key_Return) << false;
}

// Presses the row's key in the shown window's page, where a person's keys go, which closes the window and reports
// the close, or leaves it open.
template <typename Window>
void pressOn(Window &window)
{
    QFETCH(int, key);
    QFETCH(bool, closes);
    window.show();
    auto *page = window.template findChild<QTextEdit *>();
    page->setFocus();
    QSignalSpy closed(&window, &Window::windowClosed);
    QTest::keyClick(page, Qt::Key(key));
    QCOMPARE(window.isVisible(), !closes);
    QCOMPARE(closed.count(), closes ? 1 : 0);
}

} // namespace ToolWindowKeys
