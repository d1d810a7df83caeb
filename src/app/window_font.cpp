#include "app/window_font.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace {

const QString kTahoma = QStringLiteral("Tahoma");

// Where the system has no Tahoma, Debian's fonts-wine ships a compatible
// face under the same family name.
const char *const kCompatibleFaces[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/tahomabd.ttf",
};

void EnsureTahoma() {
    static const bool done = [] {
        if (!QFontDatabase::hasFamily(kTahoma))
            for (const char *path : kCompatibleFaces)
                QFontDatabase::addApplicationFont(QString::fromLatin1(path));
        return true;
    }();
    (void)done;
}

QFont TahomaFont(int pixelSize, bool bold) {
    EnsureTahoma();
    QFont font;
    font.setFamilies({kTahoma});
    font.setStyleHint(QFont::SansSerif);  // the fallback when neither face exists
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

}  // namespace

QFont WindowFont() {
    return TahomaFont(13, false);
}

QFont ConnectionLabelFont() {
    return TahomaFont(11, true);
}
