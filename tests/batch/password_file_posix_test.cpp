// The password file's check on Linux: the Unix permission bits.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "batch/station_password.h"
#include "calc/exception.h"
#include "thrown.h"

namespace {

// Each case writes the same two lines under another mode, then expects either the first line back
// or an error giving the mode in octal: owner read and write plus group and other read is 600 + 40
// + 4 = 644. Mode 402 shows that write access for others alone is refused too.
TEST(StationPassword, AFileOnlyItsOwnerMayReadGivesItsFirstLineAnyOtherIsRefused) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("senha"));
    struct Case {
        QFile::Permissions permissions;
        const char *error;  // null: read
    } const cases[] = {
        {QFile::ReadOwner | QFile::WriteOwner, nullptr},
        {QFile::ReadOwner, nullptr},
        {QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther, "(permissões 644)"},
        {QFile::ReadOwner | QFile::ReadGroup, "(permissões 440)"},
        {QFile::ReadOwner | QFile::WriteOther, "(permissões 402)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.error ? c.error : "owner only");
        // The case before may have left the file at 400, which an ordinary user can't open for
        // writing, so each case starts from a new file.
        QFile::remove(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("a senha\r\nsegunda linha\n");
        file.close();
        ASSERT_TRUE(file.setPermissions(c.permissions));
        if (!c.error) {
            EXPECT_EQ(PasswordFromFile(path), QStringLiteral("a senha"));
            continue;
        }
        const std::string error = Thrown<Exception>([&] { PasswordFromFile(path); }).Message();
        EXPECT_NE(error.find("pode ser lido por outros usuários " + std::string(c.error)), std::string::npos)
            << error;
    }
    // No file of this name was made, so the error must speak of reading, not of permissions.
    const std::string missing =
        Thrown<Exception>([&] { PasswordFromFile(folder.filePath(QStringLiteral("nada"))); }).Message();
    EXPECT_NE(missing.find("não pôde ser lido"), std::string::npos) << missing;
}

}  // namespace
