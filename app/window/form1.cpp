#include "app/window/form1.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QShowEvent>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <exception>

#include "app/bands/workbench_window.h"
#include "app/support/translations.h"
#include "app/window/design_layout.h"
#include "app/window/form_entry_source.h"
#include "app/window/schematic.h"
#include "model/entries.h"
#include "plot/quantity.h"
#include "run/grid_table.h"
#include "ui_form1.h"

namespace tuner {

namespace {

const QSize kClientArea(1023, 703);

// Keys with which a focused radio button would move or set the check mark
// without a mouse press, and so without drawing the quantity it shows.
bool movesCheckMark(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Space:
        case Qt::Key_Select:
            return true;
        default:
            return false;
    }
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::TForm1>()) {
    ui_->setupUi(this);
    // F1's topic in the guide.
    setProperty("guideTopic", QStringLiteral("The entries"));
    controls_ = std::make_unique<QtControls>(*this);
    // The entries' texts as the window opens: the table of entries holds them.
    entries_ = std::make_unique<FormEntrySource>(*this, *controls_);
    entries_->writeEntries(allEntries(defaultEntryTexts()));
    applyDesignLayout(*this, ui_->Image1);
    for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->autoFillBackground()) opaqueControls_.push_back(child);

    // The surface covers the whole client area and is opaque, in the window's
    // colour where nothing was drawn: the window paints it as a plain copy,
    // with no background under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    canvas_ = std::make_unique<QtCanvas>(kClientArea, devicePixelRatioF(), font(),
                                         palette().color(QPalette::Window));
    followPixelRatio();
    calculator_ = std::make_unique<Calculator>(*controls_, *canvas_);
    resize(kClientArea);
    move(1, 1);

    // The box is titled with the program's name, whatever file the window's
    // title names.
    reportError_ = [this](const QString& text) {
        QMessageBox::critical(this, programName(), text);
    };
    connect(ui_->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);

    // The handlers Button2MouseDown .. Button12MouseDown and
    // RadioButton1MouseDown .. RadioButton4MouseDown: a mouse press of any
    // button on the control, once per press (a fast second press arrives as a
    // double click). The keyboard reaches none of them: their click signals
    // are not connected.
    for (std::size_t k = 0; k < kViewControls.size(); ++k) {
        const NamedViewControl& v = kViewControls[k];
        QObject* widget = findChild<QObject*>(
            QString::fromLatin1(v.name.data(), static_cast<qsizetype>(v.name.size())),
            Qt::FindDirectChildrenOnly);
        viewControls_[k] = {widget, v.control};
    }
    for (const ViewControlBinding& binding : viewControls_)
        binding.widget->installEventFilter(this);

    // Not children of the window, whose children are its designed controls.
    plotMenu_ = std::make_unique<QMenu>();
    windowMenu_ = std::make_unique<QMenu>();
    // Beyond the designed window: in English where the system is.
    copyTableAction_ = new QAction(tr("Copiaza tabelul valorilor"), this);
    copyImageAction_ = new QAction(tr("Copiaza imaginea graficului"), this);
    connect(copyTableAction_, &QAction::triggered, this, &TForm1::copyPlotTable);
    connect(copyImageAction_, &QAction::triggered, this, &TForm1::copyPlotImage);

    session_ = std::make_unique<DesignSession>(*entries_);
    session_->addView(*this);
    designFiles_ = std::make_unique<DesignFiles>(*this, *session_, [this](const QString& text) {
        if (reportError_) reportError_(text);
    });
    workbenchAction_ = new QAction(tr("Analiza pe benzi..."), this);
    workbenchAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    workbenchAction_->setShortcutContext(Qt::WindowShortcut);
    connect(workbenchAction_, &QAction::triggered, this, &TForm1::openWorkbench);
    addAction(workbenchAction_);
    // The band's power before the run that follows an opened file.
    connect(session_.get(), &DesignSession::opened, this, &TForm1::showBandPower);
    connect(session_.get(), &DesignSession::powerChanged, this, &TForm1::showBandPower);
    // The band names the row of the band analysis its run shows, if any.
    connect(session_.get(), &DesignSession::shownRowChanged, this, [this] {
        const std::optional<DesignSession::ShownRow>& row = session_->shownRow();
        calculator_->setBandCaption(row ? row->caption.toStdString() : std::string());
    });
}

// The matching band states its figures at the design's power (100 W unless
// the design says otherwise).
void TForm1::showBandPower() {
    const double watts = session_->powerW();
    runHandler([this, watts] { calculator_->setBandPower(watts); });
}

void TForm1::openWorkbench() {
    // A window of its own that closes with this one; it reads the entries
    // and changes them only through its "Aplica".
    if (workbench_ == nullptr) {
        // A view of the same session: the loads, power and ratings of the
        // open design file, its title and its undo stack.
        workbench_ = new WorkbenchWindow(*session_, this);
        // The design's files from the band analysis too, on the same design.
        workbench_->addActions({&designFiles_->openAction(), &designFiles_->saveAction(),
                                &designFiles_->saveAsAction(), &designFiles_->guideAction()});
    }
    workbench_->show();
    workbench_->raise();
    workbench_->activateWindow();
}

TForm1::~TForm1() {
    // The band analysis is a view of the session: it goes first.
    delete workbench_;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease;
    if (!press && !key) return QWidget::eventFilter(watched, event);
    const auto bound = std::ranges::find(viewControls_, watched, &ViewControlBinding::widget);
    if (bound == viewControls_.end()) return QWidget::eventFilter(watched, event);
    auto* radio = qobject_cast<QRadioButton*>(watched);
    if (press) {
        // After a run that failed the controls change nothing, their check
        // marks included: the press is spent.
        if (!calculator_->plotIsCurrent()) return true;
        const ViewControl control = bound->control;
        const bool failed =
            runHandler([this, control] { calculator_->viewControlPressed(control); });
        // The check mark shows the quantity just chosen, whichever button
        // pressed it.
        if (radio != nullptr) radio->setChecked(true);
        // After an error box the press is spent: the control must not take it
        // up as the start of a click.
        return failed;
    }
    // The keyboard chooses no quantity: the check mark stays with the plot.
    if (radio != nullptr) return movesCheckMark(*static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

void TForm1::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        calculator_->plotMousePress(at.x(), at.y());
    }
    QWidget::mousePressEvent(event);
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        runHandler([this, at] { calculator_->plotMouseMove(at.x(), at.y()); });
    }
    QWidget::mouseMoveEvent(event);
}

void TForm1::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) calculator_->plotMouseRelease();
    QWidget::mouseReleaseEvent(event);
}

void TForm1::wheelEvent(QWheelEvent* event) {
    const QPoint at = event->position().toPoint();
    const int delta = event->angleDelta().y();
    runHandler([this, at, delta] { calculator_->plotWheel(at.x(), at.y(), delta); });
    event->accept();
}

// Only a right click on the surface itself opens the menu: the view controls
// lie inside the plot frame and pass the menu event of their own right press
// on to the window, but that press is theirs alone.
void TForm1::contextMenuEvent(QContextMenuEvent* event) {
    // Entries, buttons and radio buttons keep their right click to themselves.
    if (const QWidget* child = childAt(event->pos());
        qobject_cast<const QLineEdit*>(child) || qobject_cast<const QAbstractButton*>(child))
        return;
    if (inPlotFrame(event->pos().x(), event->pos().y())) {
        const bool plotted = plottedQuantity(calculator_->viewState()).has_value();
        // After a run that failed, the grids no longer belong to the entries
        // on show: only the picture, which copies what is on show, can be
        // copied.
        copyTableAction_->setEnabled(plotted && calculator_->plotIsCurrent());
        copyImageAction_->setEnabled(plotted);
        plotMenu_->clear();
        plotMenu_->addAction(copyTableAction_);
        plotMenu_->addAction(copyImageAction_);
        plotMenu_->addSeparator();
        designFiles_->addToMenu(*plotMenu_);
        plotMenu_->addSeparator();
        plotMenu_->addAction(workbenchAction_);
        plotMenu_->popup(event->globalPos());
    } else {
        windowMenu_->clear();
        designFiles_->addToMenu(*windowMenu_);
        windowMenu_->addSeparator();
        windowMenu_->addAction(workbenchAction_);
        windowMenu_->popup(event->globalPos());
    }
    event->accept();
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (designFiles_->mayDiscardChanges())
        QWidget::closeEvent(event);
    else
        event->ignore();
}

void TForm1::copyPlotTable() {
    if (!calculator_->plotIsCurrent()) return;
    const std::string table = plottedGridTable(calculator_->calcState(), calculator_->viewState());
    if (table.empty()) return;
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(table.data(), static_cast<qsizetype>(table.size())));
}

void TForm1::copyPlotImage() {
    if (!plottedQuantity(calculator_->viewState())) return;
    canvas_->finish();
    const QImage& surface = canvas_->image();
    const qreal ratio = surface.devicePixelRatio();
    const QRect frame(QPoint(kPlotFrame.left, kPlotFrame.top),
                      QPoint(kPlotFrame.right - 1, kPlotFrame.bottom - 1));
    const QRect device(qRound(frame.x() * ratio), qRound(frame.y() * ratio),
                       qRound(frame.width() * ratio), qRound(frame.height() * ratio));
    QImage picture = surface.copy(device);
    picture.setDevicePixelRatio(ratio);
    QGuiApplication::clipboard()->setImage(picture);
}

// What of a change on the surface the window shows: not what lies under a
// shown control that fills its rectangle (the buttons), which would repaint
// for nothing.
QRegion TForm1::visibleChange(QRegion changed) const {
    for (const QWidget* button : opaqueControls_)
        if (button->isVisible()) changed -= button->geometry();
    return changed;
}

template <class Work>
bool TForm1::runHandler(Work&& work) {
    QString error;
    try {
        work();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = QStringLiteral("Unknown error");
    }
    canvas_->finish();
    update(visibleChange(canvas_->takeChanged()));
    const bool failed = !error.isNull();
    if (failed && reportError_) reportError_(error);
    return failed;
}

void TForm1::Button1Click() {
    // Every entry whose text the run reads as something other than the
    // number it is not is marked afterwards: never a silent reading.
    const EntryTexts typed = entries_->entryTexts();
    runHandler([this] { calculator_->Button1Click(); });
    entries_->markReadings(typed);
}

// Paints only, and only the region asked for: what a handler changed, or
// everything after a resize or a screen change. The surface is sized in
// resizeEvent and followPixelRatio.
//
// The surface goes on in bands: the toolkit hands an image taller than 95
// rows to its thread pool, and on a machine of two cores handing it over
// costs more than the painting.
void TForm1::paintEvent(QPaintEvent* event) {
    constexpr int kBand = 95;
    QPainter painter(this);
    const QImage& image = canvas_->image();
    const bool oneToOne = image.devicePixelRatio() == 1.0 && devicePixelRatioF() == 1.0;
    for (const QRect& area : event->region()) {
        for (int top = area.top(); top <= area.bottom(); top += kBand) {
            const QRect band(area.left(), top, area.width(),
                             std::min(kBand, area.bottom() + 1 - top));
            if (oneToOne) {
                painter.drawImage(band.topLeft(), image, band);
            } else {
                // Device pixels as the window's own clip rounds them.
                painter.setClipRect(band);
                painter.drawImage(QPoint(0, 0), image);
            }
        }
    }
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange && canvas_) {
        canvas_->setBackground(palette().color(QPalette::Window));
        update();
    }
    QWidget::changeEvent(event);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    if (canvas_) canvas_->ensureSurface(event->size(), devicePixelRatioF());
    QWidget::resizeEvent(event);
}

// The pixel ratio known before the window first shows is the primary
// screen's; the window may open on another screen or move to one later.
void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (QWindow* window = windowHandle())
        connect(window, &QWindow::screenChanged, this, &TForm1::followPixelRatio,
                Qt::UniqueConnection);
    followPixelRatio();
}

void TForm1::followPixelRatio() {
    const qreal ratio = devicePixelRatioF();
    if (ratio == schematicRatio_) return;
    schematicRatio_ = ratio;
    ui_->Image1->setPixmap(QPixmap::fromImage(drawSchematic(ratio)));
    canvas_->ensureSurface(size(), ratio);
    update();
}

}  // namespace tuner
