/*
 * A 10 ms timer keeps firing inside a modal box's nested event loop, so a box is answered while
 * the test's own call is still blocked in it. Each tick handles at most one visible, unanswered
 * box: it records what the box shows, then answers it.
 */
#include "modal_answerer.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>

ModalAnswerer::ModalAnswerer(std::vector<QMessageBox::StandardButton> answers)
    : answers_(std::move(answers)) {
    connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::Poll);
    timer_.start(10);
}

ModalAnswerer::~ModalAnswerer() = default;

void ModalAnswerer::Poll() {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    // A box is marked once answered: the next one may reuse its address.
    if (!box || !box->isVisible() || box->property("answered").toBool()) return;
    box->setProperty("answered", true);

    SeenBox seen;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.informativeText = box->informativeText();
    seen.detailedText = box->detailedText();
    seen.icon = box->icon();
    for (QAbstractButton *button : box->buttons()) seen.buttons << button->text().remove(QLatin1Char('&'));
    seen.defaultButton =
        box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
    seen_.push_back(seen);

    // This box is already in seen_, hence the minus one: with answers {Ok, Cancel}, boxes 1, 2 and
    // 3 get Ok, Cancel and Cancel.
    const auto answer = answers_.empty()                  ? QMessageBox::Ok
                        : seen_.size() <= answers_.size() ? answers_[seen_.size() - 1]
                                                          : answers_.back();
    // kEscape equals NoButton, which names no real button, so it is tested before the lookup.
    if (answer == kEscape) {
        QTest::keyClick(box, Qt::Key_Escape);
    } else if (QAbstractButton *button = box->button(answer)) {
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        // The box has no such button: close it so that the test cannot hang.
        ADD_FAILURE() << "the box has no button " << int(answer);
        box->done(QMessageBox::Cancel);
    }
}
