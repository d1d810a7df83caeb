#pragma once

#include <QMessageBox>
#include <QString>

// The program's modal message box: owned by the active window, all other
// windows disabled while it shows, the keyboard focus given back to the
// control that had it. Escape and the close button give Cancel when the box
// has a Cancel button. Returns the button pressed. A non-empty details text
// is shown below the text, as plain text too; a non-empty more text sits
// behind the box's own "Show Details..." button.
QMessageBox::StandardButton ApplicationMessageBox(const QString &text, const QString &caption,
                                                  QMessageBox::Icon icon,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton defaultButton,
                                                  const QString &details = {}, const QString &more = {});
