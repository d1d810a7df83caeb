#pragma once

#include <QLineEdit>
#include <QString>
#include <QTest>
#include <string>

#include "app/form1.h"
#include "test_database.h"

// Types the private test server's settings and a database into the window's
// connection boxes, as a person would before pressing the button, and shows
// the window. Returns whether the window became active.
inline bool PointFormAtTestServer(TForm1 &form, const std::string &database) {
    const TestServer &server = TestServer::Get();
    form.edtLocalHostName->setText(QString::fromStdString(server.host));
    form.edtLocalPort->setText(QString::number(server.port));
    form.edtLocalUser->setText(QString::fromStdString(server.user));
    form.EdtLocalPassword->setText(QString::fromStdString(server.password));
    form.edtLocalDataBase->setText(QString::fromStdString(database));
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}
