#pragma once

#include <QLineEdit>
#include <QString>
#include <QTest>
#include <string>

#include "app/form1.h"
#include "test_server.h"

// Types the private test server's settings and a database into the window's
// connection boxes, as a person would before pressing the button, and shows
// the window. Returns whether the window became active.
inline bool PointFormAtTestServer(TForm1 &form, const std::string &database) {
    const ConnectionSettings settings = TestServerSettings(database);
    form.edtLocalHostName->setText(settings.hostName);
    form.edtLocalDataBase->setText(settings.database);
    form.edtLocalPort->setText(QString::number(settings.port));
    form.edtLocalUser->setText(settings.user);
    form.EdtLocalPassword->setText(settings.password);
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}
