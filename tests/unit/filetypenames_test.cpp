/*
 * Writes small files into a temporary folder and checks the type text given for each, then checks
 * that a folder gets the same text as from Qt's own icon provider.
 */
#include "platform/vcl/filetypenames.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(FileTypeNames, FilesAreNamedByTheirTypeAndFoldersAsBefore)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        // Built from a literal, so it ends at the first zero byte; none of these contents holds
        // one.
        QByteArray content;
        const char* type;
    };
    const Case cases[] = {
        {"report.pdf", "%PDF-1.4\n", "application/pdf"},
        {"notes.txt", "bread, milk\n", "text/plain"},
        {"shopping", "bread, milk\n", "text/plain"}, // no suffix: named by its content
        {"photo.JPG", "\xff\xd8\xff\xe0", "image/jpeg"},
    };
    const platform::FileTypeNames types;
    for (const Case& c : cases) {
        QFile file(dir.filePath(QString::fromLatin1(c.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        EXPECT_EQ(types.type(QFileInfo(file.fileName())), QString::fromLatin1(c.type)) << c.name;
    }
    const QFileInfo folder(dir.path());
    EXPECT_EQ(types.type(folder), QFileIconProvider().type(folder));
    // Rules out two empty texts passing as equal.
    EXPECT_FALSE(types.type(folder).isEmpty());
}
