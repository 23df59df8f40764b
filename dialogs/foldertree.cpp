/*
 * Serves folders to a Qt item view one level at a time, reading a level from disk when it is first
 * asked for. Nodes form a tree in which a parent owns its children, and a model index carries a
 * bare pointer to its node. Nodes are only appended and live as long as the model, so those
 * pointers and the stored row numbers stay right. The view goes through hasChildren, canFetchMore
 * and fetchMore to open a folder; the look-up by path calls fetchMore itself on its way down.
 */
#include "dialogs/foldertree.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace dialogs {

namespace {

// Folders only, hidden ones left out; a link to a folder counts as a folder.
constexpr QDir::Filters kFolders = QDir::Dirs | QDir::NoDotAndDotDot;

QString shownName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? QDir::toNativeSeparators(path) : name; // the root has no name
}

bool holdsFolder(const QString& path)
{
    // Stops at the first match, so a large folder is not listed just to learn whether it can be
    // opened.
    return QDirIterator(path, kFolders).hasNext();
}

} // namespace

FolderTreeModel::FolderTreeModel(const QList<platform::UserFolder>& top, QObject* parent)
    : QAbstractItemModel(parent)
{
    // The top node has no path, and QDir takes an empty path as the current directory: unless
    // marked as listed, fetchMore would add that directory's folders to the top level.
    m_top.listed = true;
    for (const platform::UserFolder& folder : top) {
        auto node = std::make_unique<Node>();
        node->path = folder.path;
        node->name = shownName(folder.path);
        node->iconName = folder.iconName;
        node->parent = &m_top;
        node->row = int(m_top.children.size());
        m_top.children.push_back(std::move(node));
    }
}

FolderTreeModel::~FolderTreeModel() = default;

FolderTreeModel::Node* FolderTreeModel::nodeOf(const QModelIndex& index) const
{
    // An invalid index stands for the hidden top node, so callers need no separate case for the
    // top level.
    return index.isValid() ? static_cast<Node*>(index.internalPointer())
                           : const_cast<Node*>(&m_top);
}

QString FolderTreeModel::filePath(const QModelIndex& index) const
{
    return index.isValid() ? nodeOf(index)->path : QString();
}

QModelIndex FolderTreeModel::index(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    Node* node = nullptr;
    for (const std::unique_ptr<Node>& top : m_top.children) {
        // The closing slash keeps "/home/al" from passing as the holder of "/home/alice".
        const QString folder = top->path.endsWith(u'/') ? top->path : top->path + u'/';
        const bool holds = clean == top->path || clean.startsWith(folder);
        // With "/" and "/home/u" both at the top, "/home/u/Docs" starts from "/home/u", leaving
        // only "Docs" to walk. Of equal paths the first wins.
        if (holds && (!node || top->path.size() > node->path.size()))
            node = top.get();
    }
    if (!node)
        return {};
    for (const QString& name : clean.mid(node->path.size()).split(u'/', Qt::SkipEmptyParts)) {
        // Children exist only once read, so each level is fetched before it is searched; a level
        // already listed returns at once.
        fetchMore(createIndex(node->row, 0, node));
        const auto child = std::find_if(node->children.cbegin(), node->children.cend(),
                                        [&name](const auto& c) { return c->name == name; });
        if (child == node->children.cend())
            return {};
        node = child->get();
    }
    return createIndex(node->row, 0, node);
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const Node* node = nodeOf(parent);
    if (column != 0 || row < 0 || row >= int(node->children.size()))
        return {};
    return createIndex(row, column, node->children[std::size_t(row)].get());
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const
{
    const Node* parent = child.isValid() ? nodeOf(child)->parent : nullptr;
    // The top node is never given an index of its own: its children report an invalid parent, as
    // Qt expects of top-level rows.
    if (!parent || parent == &m_top)
        return {};
    return createIndex(parent->row, 0, const_cast<Node*>(parent));
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    // Counts what has been read so far, so an unopened folder has 0 rows even where hasChildren
    // says true.
    return int(nodeOf(parent)->children.size());
}

int FolderTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Node& node = *nodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
        return node.name;
    case Qt::ToolTipRole:
        return QDir::toNativeSeparators(node.path);
    case Qt::DecorationRole:
        return iconOf(node);
    default:
        return {};
    }
}

QIcon FolderTreeModel::iconOf(const Node& node) const
{
    // One look-up for every plain folder: the theme is slow to ask.
    if (!m_folderIcon)
        m_folderIcon = m_icons.icon(QFileIconProvider::Folder);
    if (node.iconName.isEmpty())
        return *m_folderIcon;
    // A name the theme lacks falls back to the plain folder icon.
    return QIcon::fromTheme(node.iconName, *m_folderIcon);
}

bool FolderTreeModel::hasChildren(const QModelIndex& parent) const
{
    const Node& node = *nodeOf(parent);
    if (node.listed)
        return !node.children.empty();
    // The disk is asked once per folder and the answer kept, until the real listing replaces it.
    if (!node.holdsFolders)
        node.holdsFolders = holdsFolder(node.path);
    return *node.holdsFolders;
}

bool FolderTreeModel::canFetchMore(const QModelIndex& parent) const
{
    return !nodeOf(parent)->listed;
}

void FolderTreeModel::fetchMore(const QModelIndex& parent)
{
    Node& node = *nodeOf(parent);
    if (node.listed)
        return;
    // Set before any signal goes out, so a view that asks hasChildren in response gets the listed
    // answer. It also stays set for an empty result, which is not read again.
    node.listed = true;
    const QStringList names =
        QDir(node.path).entryList(kFolders, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    if (names.isEmpty()) {
        // Opened empty: whatever was guessed before, it shows no button now.
        if (node.holdsFolders.value_or(false))
            Q_EMIT dataChanged(parent, parent);
        return;
    }
    // The last row is inclusive: three names announce rows 0 to 2. An empty list would give -1,
    // hence the return above.
    beginInsertRows(parent, 0, int(names.size()) - 1);
    for (const QString& name : names) {
        auto child = std::make_unique<Node>();
        // The root already ends in a slash; joining it like the others would give "//usr".
        child->path = node.path == QStringLiteral("/") ? u'/' + name : node.path + u'/' + name;
        child->name = name;
        child->parent = &node;
        child->row = int(node.children.size());
        node.children.push_back(std::move(child));
    }
    endInsertRows();
}

QList<platform::UserFolder> desktopStartFolders()
{
    QList<platform::UserFolder> folders = platform::userFolders();
    const QString root = QDir::rootPath();
    // The root is added only if no entry has exactly that path, so it does not appear twice.
    if (std::none_of(folders.cbegin(), folders.cend(),
                     [&root](const platform::UserFolder& folder) { return folder.path == root; }))
        folders.append({root, QStringLiteral("drive-harddisk")});
    return folders;
}

} // namespace dialogs
