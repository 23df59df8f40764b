#include "dialogs/foldertree.h"
#include "dialogs/unit2.h"
#include "tests/panel/panelfixture.h"

#include <QPushButton>
#include <QTreeView>

namespace {

// The folder chooser over a started bar.
class FolderChooser : public PanelFixture {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        start();
    }
    void TearDown() override
    {
        chooser.reset();
        PanelFixture::TearDown();
    }
    void makeChooser() { chooser = std::make_unique<dialogs::TForm2>(*form); }

    QStringList namesUnder(const QModelIndex& parent)
    {
        dialogs::FolderTreeModel& model = *chooser->model;
        if (model.canFetchMore(parent))
            model.fetchMore(parent);
        QStringList names;
        for (int row = 0; row < model.rowCount(parent); ++row)
            names << model.index(row, 0, parent).data().toString();
        return names;
    }

    std::unique_ptr<dialogs::TForm2> chooser;
};

TEST_F(FolderChooser, StartsAtHomeThenItsStandardFoldersThenTheRoot)
{
    const QString home = QDir::homePath();
    // Documents is named in the user's settings under another name, Music is named but
    // missing, Downloads and Desktop are not named and lie at their usual places.
    for (const char* folder : {"Dokumente", "Downloads", "Desktop/inner", "Videos"})
        ASSERT_TRUE(QDir(home).mkpath(QString::fromUtf8(folder)));
    testsupport::writeFile(QDir::homePath() + QStringLiteral("/.config/user-dirs.dirs"),
                           "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                           "XDG_MUSIC_DIR=\"$HOME/Musik\"\n"
                           "XDG_VIDEOS_DIR=\"$HOME\"\n");
    makeChooser();
    dialogs::FolderTreeModel& model = *chooser->model;

    QStringList paths;
    for (int row = 0; row < model.rowCount(); ++row)
        paths << model.filePath(model.index(row, 0));
    EXPECT_EQ(paths, (QStringList{home, home + QStringLiteral("/Desktop"),
                                  home + QStringLiteral("/Dokumente"),
                                  home + QStringLiteral("/Downloads"), QStringLiteral("/")}));
    EXPECT_EQ(model.index(0, 0).data().toString(), QFileInfo(home).fileName());
    EXPECT_EQ(model.index(4, 0).data().toString(), QStringLiteral("/"));

    // Only a folder that holds a folder can be opened.
    EXPECT_TRUE(model.hasChildren(model.index(0, 0)));
    EXPECT_TRUE(model.hasChildren(model.index(1, 0)));
    EXPECT_FALSE(model.hasChildren(model.index(2, 0)));
    EXPECT_TRUE(model.hasChildren(model.index(4, 0)));
    EXPECT_EQ(namesUnder(model.index(1, 0)), QStringList{QStringLiteral("inner")});

    // Nothing is opened at the start, and the view shows every starting folder.
    EXPECT_FALSE(chooser->stv1->isExpanded(model.index(0, 0)));
    EXPECT_EQ(chooser->stv1->model(), &model);
}

TEST_F(FolderChooser, ListsFoldersButNeitherHiddenFoldersNorFiles)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    for (const char* folder : {"visible", ".hidden", "visible/.inner", "visible/inner", "Zeta",
                               "alpha", "only-hidden/.x"})
        ASSERT_TRUE(QDir(parent.path()).mkpath(QString::fromUtf8(folder)));
    testsupport::writeFile(parent.filePath(QStringLiteral("file.txt")), "x");
    testsupport::writeFile(parent.filePath(QStringLiteral("Zeta/file.txt")), "x");
    ASSERT_TRUE(QFile::link(parent.filePath(QStringLiteral("alpha")),
                            parent.filePath(QStringLiteral("link-to-alpha"))));

    dialogs::FolderTreeModel model({{parent.path(), QString()}});
    const QModelIndex top = model.index(0, 0);
    ASSERT_TRUE(model.canFetchMore(top));
    model.fetchMore(top);
    QStringList names;
    for (int row = 0; row < model.rowCount(top); ++row)
        names << model.index(row, 0, top).data().toString();
    // Sorted as a person reads them; a link to a folder is a folder.
    EXPECT_EQ(names, (QStringList{"alpha", "link-to-alpha", "only-hidden", "visible", "Zeta"}));
    for (int row = 0; row < model.rowCount(top); ++row) {
        const QModelIndex folder = model.index(row, 0, top);
        SCOPED_TRACE(folder.data().toString().toStdString());
        EXPECT_EQ(model.parent(folder), top);
        EXPECT_EQ(model.filePath(folder), parent.filePath(folder.data().toString()));
        // Only "visible" holds a folder that is shown.
        EXPECT_EQ(model.hasChildren(folder), folder.data() == QStringLiteral("visible"));
    }

    // A folder is found by its path, down from the starting folder; a hidden one is not.
    const QString inner = parent.filePath(QStringLiteral("visible/inner"));
    EXPECT_EQ(model.filePath(model.index(inner)), inner);
    EXPECT_EQ(model.index(inner + QStringLiteral("/")), model.index(inner));
    EXPECT_FALSE(model.index(parent.filePath(QStringLiteral("visible/.inner"))).isValid());
    EXPECT_FALSE(model.index(QStringLiteral("/elsewhere")).isValid());
}

TEST_F(FolderChooser, OkAddsTheChosenStartingFolder)
{
    makeChooser();
    const QModelIndex home = chooser->model->index(0, 0);
    chooser->stv1->setCurrentIndex(home);
    EXPECT_EQ(chooser->selectedFolder(), QDir::homePath());
    form->AddFromFolder = true;
    chooser->Button1Click(chooser->Button1);
    EXPECT_EQ(dialogs::PendingFolder, QDir::homePath());
    EXPECT_FALSE(form->AddFromFolder);
    EXPECT_EQ(form->LinkPaths[form->TileCount - 1], QFile::encodeName(QDir::homePath()));
}

} // namespace
