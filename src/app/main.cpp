#include <QApplication>

#include "app/form1.h"
#include "app/qt_translations.h"
#include "calc/extended.h"
#include "db/client_threads.h"
#include "exports/file_size_limit.h"

namespace {

int RunWindow(char *argv[]) {
    // The program reads no command line: Qt gets only the program's name, so
    // its own options (-platform, -style, -stylesheet, -reverse) do nothing.
    int argumentCount = 1;
    QApplication application(argumentCount, argv);
    SetArithmeticEnvironment();  // once, before the window exists
    IgnoreFileSizeLimitSignal();
    const auto qtTexts = InstallQtTranslations(QLocale::system());
    TForm1 Form1;
    Form1.show();
    application.exec();
    return 0;
}

}  // namespace

int main(int, char *argv[]) {
    // A connect a Cancelar left behind must not outlive the process's end.
    return ExitStatusAfterConnectAttempts(RunWindow(argv));
}
