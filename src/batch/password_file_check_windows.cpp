/*
 * Checks an open password file by its handle: first that it is a plain file on disk, then who its
 * access list lets read or write. The first check that fails throws through Refuse, so a normal
 * return means acceptance. Memory that the Windows calls allocate is held by LocalFreer owners,
 * which release it also when Refuse throws.
 */
#include "batch/password_file_check.h"

// windows.h first: the other system headers need its types.
#include <windows.h>

#include <aclapi.h>
#include <io.h>
#include <sddl.h>

#include <memory>

#include "calc/exception.h"

namespace {

[[noreturn]] void Refuse(const QString &why) {
    throw Exception(why.toStdString());
}

// LocalFree is the release these Windows calls ask for; delete would be wrong for their memory.
struct LocalFreer {
    void operator()(void *memory) const { LocalFree(memory); }
};

bool IsWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type) {
    return IsWellKnownSid(sid, type) != FALSE;
}

// "DOMÍNIO\nome", or the SID's text where the account has no name.
QString AccountName(PSID sid) {
    wchar_t name[256];
    wchar_t domain[256];
    DWORD nameSize = 256;
    DWORD domainSize = 256;
    SID_NAME_USE use;
    // An account without a domain is given by its name alone, with no leading backslash.
    if (LookupAccountSidW(nullptr, sid, name, &nameSize, domain, &domainSize, &use)) {
        const QString account = QString::fromWCharArray(name, static_cast<qsizetype>(nameSize));
        return domainSize == 0 ? account
                               : QString::fromWCharArray(domain, static_cast<qsizetype>(domainSize)) +
                                     QLatin1Char('\\') + account;
    }
    LPWSTR text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text)) return QStringLiteral("?");
    const std::unique_ptr<void, LocalFreer> owned(text);
    return QString::fromWCharArray(text);
}

// An entry can carry generic rights as well as the file's specific ones, so both forms are tested.
// One that grants only the reading of attributes matches none of these bits.
constexpr DWORD kReadOrWrite =
    FILE_READ_DATA | FILE_WRITE_DATA | FILE_APPEND_DATA | GENERIC_READ | GENERIC_WRITE | GENERIC_ALL;

}  // namespace

void CheckPasswordFileAccess(const QFile &file, const QString &path) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    BY_HANDLE_FILE_INFORMATION information{};
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(handle, &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        Refuse(QStringLiteral("o arquivo de senha \"%1\" não é um arquivo comum.").arg(path));

    PSID owner = nullptr;
    PACL access = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                        &owner, nullptr, &access, nullptr, &descriptor) != ERROR_SUCCESS)
        Refuse(QStringLiteral("as permissões do arquivo de senha \"%1\" não puderam ser lidas.").arg(path));
    // `owner` and `access` point into this descriptor, so it must live until the loop below is
    // done.
    const std::unique_ptr<void, LocalFreer> ownedDescriptor(descriptor);

    const QString fix =
        QStringLiteral("deixe-o só para o dono: icacls \"%1\" /inheritance:r /grant:r \"%USERNAME%:R\".")
            .arg(path);
    // No access list at all lets everyone in.
    if (!access)
        Refuse(QStringLiteral("o arquivo de senha \"%1\" pode ser lido por todos (sem lista de acesso); %2")
                   .arg(path, fix));
    // A list with no entries is not a missing one: it grants nobody access, and the loop then
    // refuses nothing.
    for (DWORD i = 0; i < access->AceCount; ++i) {
        void *entry = nullptr;
        if (!GetAce(access, i, &entry)) continue;
        const auto *header = static_cast<const ACE_HEADER *>(entry);
        // Inherit-only entries are meant for children and grant nothing on the file itself.
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE) != 0)
            continue;
        auto *allowed = static_cast<ACCESS_ALLOWED_ACE *>(entry);
        if ((allowed->Mask & kReadOrWrite) == 0) continue;
        // The SID is stored inside the entry from SidStart on, so that field's address is the
        // SID's and must not be freed.
        const PSID sid = &allowed->SidStart;
        if ((owner && EqualSid(sid, owner)) || IsWellKnown(sid, WinLocalSystemSid) ||
            IsWellKnown(sid, WinBuiltinAdministratorsSid))
            continue;
        Refuse(QStringLiteral("o arquivo de senha \"%1\" pode ser lido por outros usuários (%2); %3")
                   .arg(path, AccountName(sid), fix));
    }
}
