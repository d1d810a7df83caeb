// winsock2.h before windows.h, which would bring the old winsock.h.
#include <winsock2.h>

#include <windows.h>

#include "db/internal/platform.h"
#include "db/local_text.h"

void *LoadClientLibraryFile(const QString &path) {
    // The DLLs it needs are looked for in its own folder first.
    const std::wstring file = QString(path).replace(u'/', u'\\').toStdWString();
    // The altered search path needs an absolute path written with backslashes, hence the
    // replacement above.
    HMODULE module = LoadLibraryExW(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) return nullptr;
    // Pinned: FreeLibrary then leaves it mapped, as RTLD_NODELETE does.
    HMODULE pinned = nullptr;
    // The module is identified by an address inside it, here that of an exported function. The pin
    // lasts until the process ends, however often FreeLibrary is called.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(GetProcAddress(module, "mysql_init")), &pinned);
    return module;
}

void *ClientLibrarySymbol(void *library, const char *name) {
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void ReleaseClientLibraryFile(void *library) {
    FreeLibrary(static_cast<HMODULE>(library));
}

void ShutdownClientSocket(my_socket socket) {
    if (static_cast<SOCKET>(socket) != INVALID_SOCKET) ::shutdown(static_cast<SOCKET>(socket), SD_BOTH);
}

namespace {

// The Windows code page of each set the character-set names map to.
UINT CodePage(const QByteArray &codec) {
    // Names are compared exactly, case included. Several may share a page: GBK and GB2312 both
    // give 936.
    static const struct {
        const char *name;
        UINT page;
    } pages[] = {
        {"windows-1250", 1250}, {"windows-1251", 1251}, {"windows-1256", 1256}, {"windows-1257", 1257},
        {"ISO-8859-2", 28592},  {"ISO-8859-9", 28599},  {"ISO-8859-13", 28603}, {"ISO-8859-7", 28597},
        {"ISO-8859-8", 28598},  {"KOI8-R", 20866},      {"KOI8-U", 21866},      {"Shift_JIS", 932},
        {"windows-31j", 932},   {"EUC-JP", 20932},      {"EUC-KR", 51949},      {"GBK", 936},
        {"GB2312", 936},        {"Big5", 950},          {"IBM850", 850},        {"IBM866", 866},
    };
    for (const auto &page : pages)
        if (codec == page.name) return page.page;
    // 0 means the name is not in the table. Windows itself reads page 0 as the system's ANSI code
    // page, so HasNamedCodec has to be asked before converting.
    return 0;
}

}  // namespace

bool HasNamedCodec(const QByteArray &codec) {
    const UINT page = CodePage(codec);
    // A page in the table may still be absent from this system.
    return page != 0 && IsValidCodePage(page);
}

QByteArray EncodeNamed(const QByteArray &codec, const QString &text) {
    // The conversion call treats a length of 0 as an error, so empty text is answered here.
    if (text.isEmpty()) return {};
    const UINT page = CodePage(codec);
    const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16());
    const int length = static_cast<int>(text.size());
    // The first call only measures, the second fills. With the length given explicitly no
    // terminator is counted: one kana in Shift_JIS is length 1 and size 2.
    const int size = WideCharToMultiByte(page, 0, wide, length, nullptr, 0, nullptr, nullptr);
    QByteArray bytes(size, Qt::Uninitialized);
    WideCharToMultiByte(page, 0, wide, length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

QString DecodeNamed(const QByteArray &codec, QByteArrayView bytes) {
    if (bytes.isEmpty()) return {};
    const UINT page = CodePage(codec);
    const int length = static_cast<int>(bytes.size());
    // Measured in UTF-16 units, the reverse of EncodeNamed: the two Shift_JIS bytes of one kana
    // give size 1.
    const int size = MultiByteToWideChar(page, 0, bytes.data(), length, nullptr, 0);
    QString text(size, Qt::Uninitialized);
    MultiByteToWideChar(page, 0, bytes.data(), length, reinterpret_cast<wchar_t *>(text.data()), size);
    return text;
}

// Local text is UTF-8 here, whatever the system's ANSI code page; FromLocalBytes has to match.
QByteArray LocalBytes(const QString &text) {
    return text.toUtf8();
}

QString FromLocalBytes(QByteArrayView bytes) {
    return QString::fromUtf8(bytes);
}
