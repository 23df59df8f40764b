#pragma once

#include "platform/system/userfolders.h"

#include <QAbstractItemModel>
#include <QFileIconProvider>
#include <QIcon>

#include <memory>
#include <optional>
#include <vector>

namespace dialogs {

// The folder chooser's tree: a few starting folders at the top level, each opening onto its
// sub-folders, read when a folder is first opened. Hidden folders and files are left out, and
// a folder shows that it can be opened only when it holds a folder. What is read stays as it
// was read, as in the desktop's own folder trees without refresh.
class FolderTreeModel : public QAbstractItemModel {
public:
    explicit FolderTreeModel(const QList<platform::UserFolder>& top, QObject* parent = nullptr);
    ~FolderTreeModel() override;

    // The full path of the folder at the index; empty for none.
    QString filePath(const QModelIndex& index) const;
    // The folder of that path, reached from the deepest starting folder that holds it and
    // read on the way down; invalid when it is not in the tree.
    QModelIndex index(const QString& path);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    struct Node {
        QString path;
        QString name;
        QString iconName;
        Node* parent = nullptr;
        int row = 0;
        std::vector<std::unique_ptr<Node>> children;
        bool listed = false;
        mutable std::optional<bool> holdsFolders;
    };

    Node* nodeOf(const QModelIndex& index) const;
    QIcon iconOf(const Node& node) const;

    Node m_top; // holds the top level, listed from the start
    QFileIconProvider m_icons;
    mutable std::optional<QIcon> m_folderIcon;
};

// The starting folders of a desktop user: the home folder, its standard folders, and the
// file system's root.
QList<platform::UserFolder> desktopStartFolders();

} // namespace dialogs
