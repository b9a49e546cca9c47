#pragma once
// The view of the workbench's table, as a spreadsheet behaves:
// - the name column stays in view while the table scrolls sideways (a second
//   view over the same model and selection, showing that column alone, lies
//   over the first column);
// - rows scroll whole, and the row numbers' header is as wide as the widest
//   number, so that no number is ever shown cut;
// - an editor opened by Tab, Enter, F2, a double click or a typed key selects
//   the cell's whole text, so that typing replaces it, and nothing that
//   arrives while it is open (new figures, a recalculation) rewrites it;
// - a value the table refuses stays in its editor with the reason beside it
//   until it is mended or the editing is cancelled (Escape);
// - Ctrl+C copies the current cell's exact value.

#include <QTableView>

namespace tuner {

class FrozenColumnView;

class LoadTableView : public QTableView {
    Q_OBJECT

  public:
    explicit LoadTableView(QWidget* parent = nullptr);
    ~LoadTableView() override;

    void setModel(QAbstractItemModel* model) override;
    void setSelectionModel(QItemSelectionModel* selectionModel) override;
    // The view over the name column.
    QTableView& frozenColumn();

    // Moves to the next (or previous) cell as Tab (Shift+Tab) does and edits
    // it where it can be edited.
    void editNeighbour(bool next);

  protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

  private:
    friend class FrozenColumnView;
    void placeFrozenColumn();
    void fitRowNumbers();

    FrozenColumnView* frozen_ = nullptr;
};

}  // namespace tuner
