#include "app/bands/load_table_view.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>

#include "app/bands/load_table_model.h"

namespace tuner {

namespace {

// Set on an editor once it holds its cell's value: the value is written into
// an editor once, when it opens, and never again while the user types.
constexpr const char* kFilled = "tunerEditorFilled";

bool filledOnce(QWidget* editor) {
    if (editor->property(kFilled).toBool()) return false;
    editor->setProperty(kFilled, true);
    return true;
}

// Set on an editor whose text the table refused, with why: the editor stays
// open with its text and the message beside it until the text is taken or
// the editing is cancelled (Escape).
constexpr const char* kRefused = "tunerEditorRefused";

// The message beside an editor whose text was refused, or none.
void showRefusal(QLineEdit* editor, const QString& why) {
    editor->setProperty(kRefused, why);
    editor->setToolTip(why);
    auto* label = editor->parentWidget()->findChild<QLabel*>(QStringLiteral("cellRefusal"),
                                                             Qt::FindDirectChildrenOnly);
    if (why.isEmpty()) {
        if (label != nullptr) label->hide();
        return;
    }
    if (label == nullptr) {
        label = new QLabel(editor->parentWidget());
        label->setObjectName(QStringLiteral("cellRefusal"));
        label->setPalette(QToolTip::palette());
        label->setAutoFillBackground(true);
        label->setFrameShape(QFrame::Box);
        label->setMargin(2);
        label->setWordWrap(true);
        QObject::connect(editor, &QObject::destroyed, label, &QObject::deleteLater);
    }
    label->setText(why);
    const QWidget* area = editor->parentWidget();
    const int width = std::min(area->width(), std::max(editor->width(), 360));
    label->setFixedWidth(width);
    label->adjustSize();
    // Under the cell, or over it where there is no room below.
    QRect place(editor->geometry().bottomLeft() + QPoint(0, 1), label->size());
    if (place.bottom() > area->height()) place.moveBottom(editor->geometry().top() - 1);
    if (place.right() > area->width()) place.moveRight(area->width() - 1);
    place.moveLeft(std::max(place.left(), 0));
    label->setGeometry(place);
    label->show();
    label->raise();
}

// Every cell but the cable's: a line edit whose whole text is selected when
// it opens, so that typing replaces the old value.
class CellDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        return edit;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (!filledOnce(editor)) return;
        auto* edit = static_cast<QLineEdit*>(editor);
        edit->setText(index.data(Qt::EditRole).toString());
        edit->selectAll();
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        auto* edit = static_cast<QLineEdit*>(editor);
        if (const auto* table = qobject_cast<const LoadTableModel*>(model))
            showRefusal(edit, table->refusalOf(index, edit->text()));
        // A refused text changes nothing; the model says why (the status line).
        model->setData(index, edit->text(), Qt::EditRole);
    }
};

// The Cable column is edited with a list of the cables.
class CableDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* combo = new QComboBox(parent);
        combo->addItems(LoadTableModel::cableChoices());
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (!filledOnce(editor)) return;
        static_cast<QComboBox*>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
    }
};

void configure(QTableView& view) {
    view.setItemDelegate(new CellDelegate(&view));
    view.setItemDelegateForColumn(LoadTableModel::Cable, new CableDelegate(&view));
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
    // Whole rows: a row number is never shown cut (a cut "478" reads "476").
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 6);
}

}  // namespace

// The name column, over the first column of the table. It never takes the
// focus: the keys go to the table, which hands it the editing of a name.
class FrozenColumnView : public QTableView {
  public:
    explicit FrozenColumnView(LoadTableView& table) : QTableView(&table), table_(table) {
        setObjectName(QStringLiteral("frozenNameColumn"));
        configure(*this);
        setFocusPolicy(Qt::NoFocus);
        setFrameShape(QFrame::NoFrame);
        verticalHeader()->hide();
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    bool editCell(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
        return QTableView::edit(index, trigger, event);
    }

  protected:
    // A click on a name leaves the keys with the table.
    void mousePressEvent(QMouseEvent* event) override {
        table_.setFocus();
        QTableView::mousePressEvent(event);
    }
    // Only the name is edited here; any other cell in the table.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
        if (index.isValid() && index.column() != 0) return table_.edit(index, trigger, event);
        return QTableView::edit(index, trigger, event);
    }
    // Tab and Shift+Tab go on in the table; the focus goes back to it.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
        const bool next = hint == QAbstractItemDelegate::EditNextItem;
        const bool previous = hint == QAbstractItemDelegate::EditPreviousItem;
        const bool hadFocus = editor->hasFocus();
        QTableView::closeEditor(editor, next || previous ? QAbstractItemDelegate::NoHint : hint);
        if (hadFocus) table_.setFocus();
        if (next || previous) table_.editNeighbour(next);
    }

  private:
    LoadTableView& table_;
};

LoadTableView::LoadTableView(QWidget* parent) : QTableView(parent) {
    configure(*this);
    frozen_ = new FrozenColumnView(*this);
    viewport()->stackUnder(frozen_);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) {
                if (section != 0) return;
                frozen_->setColumnWidth(0, size);
                placeFrozenColumn();
            });
    // The name column is widened or narrowed on the header that shows.
    connect(frozen_->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) {
                if (section == 0 && size != columnWidth(0)) setColumnWidth(0, size);
            });
    connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(),
            &QAbstractSlider::setValue);
}

LoadTableView::~LoadTableView() = default;

QTableView& LoadTableView::frozenColumn() {
    return *frozen_;
}

void LoadTableView::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    frozen_->setModel(model);
    frozen_->setSelectionModel(selectionModel());
    for (int c = 1; c < model->columnCount(); ++c) frozen_->setColumnHidden(c, true);
    frozen_->setColumnWidth(0, columnWidth(0));
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, &LoadTableView::fitRowNumbers);
    connect(model, &QAbstractItemModel::modelReset, this, &LoadTableView::fitRowNumbers);
    fitRowNumbers();
    placeFrozenColumn();
}

void LoadTableView::setSelectionModel(QItemSelectionModel* selectionModel) {
    QTableView::setSelectionModel(selectionModel);
    if (frozen_ != nullptr && frozen_->model() != nullptr)
        frozen_->setSelectionModel(selectionModel);
}

// Room for the widest row number, whatever the rows on show.
void LoadTableView::fitRowNumbers() {
    const int rows = model() != nullptr ? model()->rowCount() : 0;
    const QString widest(QString::number(std::max(rows, 1)).size(), QLatin1Char('8'));
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, verticalHeader());
    verticalHeader()->setMinimumWidth(verticalHeader()->fontMetrics().horizontalAdvance(widest) +
                                      2 * margin + 8);
}

bool LoadTableView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // The name is edited in the view over its column, where it shows.
    if (index.isValid() && index.column() == 0) return frozen_->editCell(index, trigger, event);
    return QTableView::edit(index, trigger, event);
}

void LoadTableView::editNeighbour(bool next) {
    const QModelIndex index = moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier);
    if (!index.isValid()) return;
    selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (index.flags() & Qt::ItemIsEditable) QAbstractItemView::edit(index);
}

// A cell is shown beside the name column, never under it.
void LoadTableView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid()) return;
    if (index.column() == 0) {
        // Only the row: the name column is always in view.
        const int sideways = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        horizontalScrollBar()->setValue(sideways);
        return;
    }
    QTableView::scrollTo(index, hint);
    const int hidden = columnWidth(0) - visualRect(index).left();
    if (hidden > 0) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
}

void LoadTableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // A refused text stays in its editor, with its message, until it is
    // taken or the editing is cancelled.
    if (hint != QAbstractItemDelegate::RevertModelCache &&
        !editor->property(kRefused).toString().isEmpty()) {
        editor->setFocus();
        return;
    }
    QTableView::closeEditor(editor, hint);
}

void LoadTableView::keyPressEvent(QKeyEvent* event) {
    // The cell's exact value, as its editor shows it, for pasting into
    // other cells.
    if (event == QKeySequence::Copy && currentIndex().isValid()) {
        QGuiApplication::clipboard()->setText(currentIndex().data(Qt::EditRole).toString());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void LoadTableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    placeFrozenColumn();
}

void LoadTableView::updateGeometries() {
    QTableView::updateGeometries();
    placeFrozenColumn();
}

void LoadTableView::placeFrozenColumn() {
    if (frozen_ == nullptr) return;
    frozen_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), columnWidth(0),
                         viewport()->height() + horizontalHeader()->height());
    frozen_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
}

}  // namespace tuner
