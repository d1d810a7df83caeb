#include "app/message_box.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

QMessageBox::StandardButton ApplicationMessageBox(const QString &text, const QString &caption,
                                                  QMessageBox::Icon icon,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton defaultButton,
                                                  const QString &details, const QString &more) {
    const QPointer<QWidget> focused = QApplication::focusWidget();

    QMessageBox box(icon, caption, text, buttons, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setTextFormat(Qt::PlainText);  // error texts may echo typed input: show it as it is, never as markup
    if (!details.isEmpty()) {
        box.setInformativeText(details);
        // The informative label takes rich text by guess; a row's texts are shown as they are.
        if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
            label->setTextFormat(Qt::PlainText);
    }
    if (!more.isEmpty()) box.setDetailedText(more);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(defaultButton);
    box.exec();

    const auto pressed = box.standardButton(box.clickedButton());
    if (focused) focused->setFocus(Qt::OtherFocusReason);
    return pressed == QMessageBox::NoButton ? QMessageBox::Cancel : pressed;
}
