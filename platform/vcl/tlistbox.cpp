/*
 * Tells the user's picks apart from rows set in code by watching input events instead of selection
 * signals. Each event goes to QListWidget first, so the selection is up to date when onClick runs.
 */
#include "platform/vcl/tlistbox.h"

#include <QMouseEvent>

#include <utility>

namespace platform {

TListBox::TListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

int TListBox::ItemIndex() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.constFirst());
}

QItemSelectionModel::SelectionFlags TListBox::selectionCommand(const QModelIndex& index,
                                                               const QEvent* event) const
{
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    // Ctrl on the selected row would clear it; selecting the row afresh keeps one selected.
    if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    return command;
}

void TListBox::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    // Only the press decides: the release may come elsewhere, and a press on empty space runs
    // nothing.
    m_pressedOnRow = indexAt(event->position().toPoint()).isValid();
}

void TListBox::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    // Qt makes a pressed row current before it selects it; by the release both are done.
    if (std::exchange(m_pressedOnRow, false))
        onClick.runFromUser(this);
}

void TListBox::keyPressEvent(QKeyEvent* event)
{
    // Down on the last row leaves the index as it was, so onClick stays quiet.
    const int before = ItemIndex();
    QListWidget::keyPressEvent(event);
    if (ItemIndex() != before)
        onClick.runFromUser(this);
}

} // namespace platform
