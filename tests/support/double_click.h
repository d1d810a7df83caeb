/*
 * Delivers a whole double-click synchronously, so the handlers it triggers, nested modal loops
 * included, have finished when the call returns.
 */
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QTest>
#include <QWidget>

// A left double-click as the platform delivers it: press, release, double-click, release.
inline void DoubleClick(QWidget *widget, QPoint pos) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    const QPointF local(pos);
    const QPointF global(widget->mapToGlobal(pos));
    QMouseEvent dbl(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(widget, &dbl);
    // The buttons argument is the state after the event: left still held above, none here.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}
