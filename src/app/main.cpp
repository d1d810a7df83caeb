#include <QApplication>

#include "app/form1.h"
#include "calc/extended.h"

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    SetArithmeticEnvironment();  // once, before the window exists
    TForm1 Form1;
    Form1.show();
    application.exec();
    return 0;
}
