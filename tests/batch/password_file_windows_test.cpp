// The password file's check on Windows: the file's access list. Only its
// owner, SYSTEM and the Administrators may read it; any other account that
// may read or write it, or a file without an access list, is refused.
#include <gtest/gtest.h>

#include <windows.h>

#include <aclapi.h>

#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "batch/station_password.h"
#include "calc/exception.h"
#include "thrown.h"
#include "under_wine.h"

namespace {

// One entry to allow in a file's access list. WinCreatorOwnerSid is only a marker here: SetAccess
// puts the current user's SID in its place.
struct Grant {
    WELL_KNOWN_SID_TYPE who;  // WinCreatorOwnerSid: the file's owner
    DWORD rights;
};

// Windows takes the buffer's capacity in size and writes the SID's real length back there. The
// vector keeps its full capacity; a SID states its own length, so the spare bytes at the end don't
// count.
std::vector<BYTE> WellKnownSid(WELL_KNOWN_SID_TYPE type) {
    DWORD size = SECURITY_MAX_SID_SIZE;
    std::vector<BYTE> sid(size);
    EXPECT_TRUE(CreateWellKnownSid(type, nullptr, sid.data(), &size));
    return sid;
}

// TokenUser gives a structure whose Sid points into the same buffer, so the SID is copied into a
// vector that outlives that buffer.
std::vector<BYTE> CurrentUserSid() {
    HANDLE token = nullptr;
    EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    DWORD size = 0;
    // Asked with no buffer, this call fails by design and only stores the needed byte count in
    // size, hence no check of its result.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    EXPECT_TRUE(GetTokenInformation(token, TokenUser, buffer.data(), size, &size));
    CloseHandle(token);
    const PSID sid = reinterpret_cast<TOKEN_USER *>(buffer.data())->User.Sid;
    std::vector<BYTE> copy(GetLengthSid(sid));
    CopySid(static_cast<DWORD>(copy.size()), copy.data(), sid);
    return copy;
}

// Sets the file's owner to the current user and its access list to exactly
// the grants (none inherited); with null grants, no access list at all.
void SetAccess(const QString &path, const std::vector<Grant> *grants) {
    const std::wstring file = path.toStdWString();
    std::vector<BYTE> owner = CurrentUserSid();
    // The entries hold bare pointers into these SIDs, so the vectors must live until
    // SetEntriesInAclW has built the list.
    std::vector<std::vector<BYTE>> sids;
    std::vector<EXPLICIT_ACCESSW> entries;
    if (grants) {
        for (const Grant &grant : *grants)
            sids.push_back(grant.who == WinCreatorOwnerSid ? owner : WellKnownSid(grant.who));
        for (std::size_t i = 0; i < grants->size(); ++i) {
            EXPLICIT_ACCESSW entry{};
            entry.grfAccessPermissions = (*grants)[i].rights;
            entry.grfAccessMode = SET_ACCESS;
            entry.grfInheritance = NO_INHERITANCE;
            entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
            // With TRUSTEE_IS_SID this field carries a SID pointer despite its string type.
            entry.Trustee.ptstrName = reinterpret_cast<LPWSTR>(sids[i].data());
            entries.push_back(entry);
        }
    }
    // Stays null when grants is null. Set as a file's access list, null gives everyone full
    // access, whereas an empty list would give nobody any.
    PACL access = nullptr;
    if (grants) {
        ASSERT_EQ(SetEntriesInAclW(static_cast<ULONG>(entries.size()), entries.data(), nullptr, &access),
                  static_cast<DWORD>(ERROR_SUCCESS));
    }
    // The owner is set too because a file made by an elevated administrator may belong to the
    // Administrators group. The PROTECTED flag keeps the folder's entries from being inherited
    // into the list.
    const DWORD result = SetNamedSecurityInfoW(
        const_cast<LPWSTR>(file.c_str()), SE_FILE_OBJECT,
        OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
        owner.data(), nullptr, access, nullptr);
    // SetEntriesInAclW allocates the list with LocalAlloc. It is freed before the assertion, which
    // returns from here on failure.
    if (access) LocalFree(access);
    ASSERT_EQ(result, static_cast<DWORD>(ERROR_SUCCESS));
}

TEST(StationPasswordWindows, AFileOnlyItsOwnerSystemAndAdministratorsMayReadGivesItsFirstLine) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("senha"));
    const DWORD all = GENERIC_ALL;
    const DWORD read = GENERIC_READ;
    struct Case {
        const char *name;
        std::vector<Grant> grants;
        const char *error;          // null: read
        bool onlyOwnerAndEveryone;  // what Wine can keep (see below)
    } const cases[] = {
        {"owner only", {{WinCreatorOwnerSid, all}}, nullptr, true},
        {"owner, SYSTEM, Administrators",
         {{WinCreatorOwnerSid, read}, {WinLocalSystemSid, all}, {WinBuiltinAdministratorsSid, all}},
         nullptr,
         true},
        {"Everyone may read",
         {{WinCreatorOwnerSid, all}, {WinWorldSid, read}},
         "pode ser lido por outros usuários (",
         true},
        {"Users may write",
         {{WinCreatorOwnerSid, all}, {WinBuiltinUsersSid, FILE_WRITE_DATA}},
         "pode ser lido por outros usuários (",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Wine keeps no access list of a file, only its Unix mode: what it
        // reads back names the owner and Everyone alone.
        if (!c.onlyOwnerAndEveryone && UnderWine()) continue;
        // The second case leaves the owner with read access alone, so opening that same file for
        // writing could fail; a new file starts with the folder's default access instead.
        QFile::remove(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("a senha\r\nsegunda linha\n");
        file.close();
        SetAccess(path, &c.grants);
        if (!c.error) {
            EXPECT_EQ(PasswordFromFile(path), QStringLiteral("a senha"));
            continue;
        }
        const std::string error = Thrown<Exception>([&] { PasswordFromFile(path); }).Message();
        // The expected text stops at the opening parenthesis, so what the message lists after it
        // isn't compared.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_NE(error.find("icacls"), std::string::npos) << error;
    }
    const std::string missing =
        Thrown<Exception>([&] { PasswordFromFile(folder.filePath(QStringLiteral("nada"))); }).Message();
    EXPECT_NE(missing.find("não pôde ser lido"), std::string::npos) << missing;
}

TEST(StationPasswordWindows, AFileWithoutAnAccessListIsRefused) {
    if (UnderWine()) GTEST_SKIP() << "Wine keeps no access list of a file, only its Unix mode";
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("senha"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a senha\n");
    file.close();
    SetAccess(path, nullptr);
    const std::string error = Thrown<Exception>([&] { PasswordFromFile(path); }).Message();
    EXPECT_NE(error.find("pode ser lido por todos"), std::string::npos) << error;
}

}  // namespace
