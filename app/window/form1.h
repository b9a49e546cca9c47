#pragma once
// The main window: the controls of form1.ui, the drawing surface under them,
// and the calculation they drive. Every handler forwards to the Calculator;
// an error that ends a handler is shown in the standard error box and the
// window stays usable.

#include <QRegion>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/files/design_files.h"
#include "app/files/design_session.h"
#include "app/window/qt_canvas.h"
#include "app/window/qt_controls.h"
#include "plot/plot.h"
#include "run/calculator.h"

class QMenu;

namespace Ui {
class TForm1;
}

namespace tuner {

class FormEntrySource;
class WorkbenchWindow;

class TForm1 : public QWidget {
    Q_OBJECT

  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    const TCircuitState& calcState() const { return calculator_->calcState(); }
    const TViewState& viewState() const { return calculator_->viewState(); }
    QtCanvas& canvas() { return *canvas_; }

    // Receives the text of an error that ended a handler. The default shows
    // the standard error box; tests put their own here.
    using ErrorReporter = std::function<void(const QString&)>;
    void setErrorReporter(ErrorReporter reporter) { reportError_ = std::move(reporter); }

    // The menu a right-click on the plot opens: copy the plotted grid as a
    // table, copy the plot as an image. Both are enabled once there is a
    // plot; the table only while the last run completed.
    QMenu& plotMenu() { return *plotMenu_; }
    // The menu a right-click elsewhere on the window opens (not on an entry,
    // a button or a radio button): the design files and the guide, which
    // the plot's menu shows under its copy items.
    QMenu& windowMenu() { return *windowMenu_; }

    // The design this window and the band analysis show: its document, file,
    // modified state and undo stack.
    DesignSession& session() { return *session_; }
    // Opening and saving design files, the recent designs.
    DesignFiles& designFiles() { return *designFiles_; }
    // The entries as the design and the band analysis reach them.
    FormEntrySource& entrySource() { return *entries_; }
    // The run behind START CALCULE: its match and the band it drew.
    const Calculator& calculator() const { return *calculator_; }

  public slots:
    void Button1Click();
    // The plotted quantity's grid as tab-separated text, and the plot frame's
    // picture, onto the clipboard.
    void copyPlotTable();
    void copyPlotImage();
    // Opens (or raises) the "Analiza pe benzi" window on this window's
    // entries (Ctrl+B).
    void openWorkbench();

  protected:
    // The mouse-down handlers of the view controls; also keeps the keyboard
    // from moving a radio button's check mark.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // A new palette gives the surface's undrawn pixels the new window colour.
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The mouse on the plot: the left button drags to rotate, the wheel
    // zooms, a right click on the surface (not on a control) opens plotMenu().
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Asks before unsaved changes to a design file or to the band analysis
    // are lost.
    void closeEvent(QCloseEvent* event) override;

  private slots:
    // Redraws the schematic and resamples the drawing surface when the
    // window's pixel ratio is not the one they were made for.
    void followPixelRatio();
    // The design's power into the matching band.
    void showBandPower();

  private:
    // Runs one handler's work; shows the error that ends it, if any, and
    // says whether there was one. Either way the window repaints what the
    // handler drew, and only that.
    template <class Work>
    bool runHandler(Work&& work);
    QRegion visibleChange(QRegion changed) const;

    std::unique_ptr<Ui::TForm1> ui_;
    std::unique_ptr<QtCanvas> canvas_;
    std::unique_ptr<QtControls> controls_;
    std::unique_ptr<Calculator> calculator_;
    // The entries as everything outside the window reaches them, and the
    // design they are part of.
    std::unique_ptr<FormEntrySource> entries_;
    std::unique_ptr<DesignSession> session_;
    ErrorReporter reportError_;
    // Each view control's widget and what a press on it does.
    struct ViewControlBinding {
        QObject* widget;
        ViewControl control;
    };
    std::array<ViewControlBinding, kViewControls.size()> viewControls_{};
    std::unique_ptr<QMenu> plotMenu_;
    std::unique_ptr<QMenu> windowMenu_;
    QAction* copyTableAction_ = nullptr;
    QAction* copyImageAction_ = nullptr;
    QAction* workbenchAction_ = nullptr;  // "Analiza pe benzi...", Ctrl+B
    std::unique_ptr<DesignFiles> designFiles_;
    // The controls that fill their rectangles: the surface under them never shows.
    std::vector<const QWidget*> opaqueControls_;
    qreal schematicRatio_ = 0.0;            // the pixel ratio Image1's picture was drawn at
    WorkbenchWindow* workbench_ = nullptr;  // made on first use; a window of its own
};

}  // namespace tuner
