#pragma once

#include "platform/vcl/changehandler.h"

#include <QListWidget>

namespace platform {

// A list box whose onClick runs when the user picks a row, once the row is selected: at the
// end of a mouse click on a row (also on the row already selected) and when a key moves the
// selection. Rows set from code run nothing. The user cannot leave the list without a
// selected row: Ctrl with a click or with the space bar selects as a plain click does.
class TListBox : public QListWidget {
public:
    explicit TListBox(QWidget* parent);

    // The selected row, or -1 when none is.
    int ItemIndex() const;

    ChangeHandler onClick;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_pressedOnRow = false;
};

} // namespace platform
