/*
 * Checks which entries the folder chooser's model lists, using a temporary tree with visible and
 * hidden folders and a file. The model loads folders asynchronously, so the test waits for each
 * load before it compares the names.
 */
#include "dialogs/unit2.h"
#include "tests/panel/panelfixture.h"

#include <QFileSystemModel>
#include <QSignalSpy>
#include <QTest>

namespace {

// The folder chooser over a started bar.
class FolderChooser : public PanelFixture {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        start();
        chooser = std::make_unique<dialogs::TForm2>(*form);
    }
    void TearDown() override
    {
        // The chooser was built on the fixture's form, so it goes before the fixture is torn down.
        chooser.reset();
        PanelFixture::TearDown();
    }

    std::unique_ptr<dialogs::TForm2> chooser;
};

TEST_F(FolderChooser, ListsFoldersButNeitherHiddenFoldersNorFiles)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    for (const char* folder : {"visible", ".hidden", "visible/.inner", "visible/inner"})
        ASSERT_TRUE(QDir(parent.path()).mkpath(QString::fromUtf8(folder)));
    testsupport::writeFile(parent.filePath(QStringLiteral("file.txt")), "x");

    QFileSystemModel& model = *chooser->model;
    for (const QString& folder : {parent.path(), parent.filePath(QStringLiteral("visible"))}) {
        SCOPED_TRACE(folder.toStdString());
        // The spy must exist before loading is requested, or a quick load could finish unrecorded
        // and the wait would time out.
        QSignalSpy loaded(&model, &QFileSystemModel::directoryLoaded);
        const QModelIndex index = model.index(folder);
        ASSERT_TRUE(index.isValid());
        model.fetchMore(index);
        QTRY_VERIFY(loaded.contains(QVariantList{folder}));
        QStringList names;
        for (int row = 0; row < model.rowCount(index); ++row)
            names << model.fileName(model.index(row, 0, index));
        // The exact comparison also fails on extra names, such as ".hidden" or "file.txt" in the
        // parent and ".inner" one level down.
        EXPECT_EQ(names, QStringList{folder == parent.path() ? QStringLiteral("visible")
                                                             : QStringLiteral("inner")});
    }
}

} // namespace
