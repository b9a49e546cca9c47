#pragma once
// The main window: the controls of form1.ui, the drawing surface under them,
// and the calculation they drive. Every handler forwards to the Calculator;
// an error that ends a handler is shown in the standard error box and the
// window stays usable.

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "app/qt_canvas.h"
#include "app/qt_controls.h"
#include "run/calculator.h"

namespace Ui {
class TForm1;
}

namespace tuner {

class TForm1 : public QWidget {
    Q_OBJECT

  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    const Calculator& calculator() const { return *calculator_; }
    const TCircuitState& calcState() const { return calculator_->calcState(); }
    const TViewState& viewState() const { return calculator_->viewState(); }
    QtCanvas& canvas() { return *canvas_; }

    // Receives the text of an error that ended a handler. The default shows
    // the standard error box; tests put their own here.
    using ErrorReporter = std::function<void(const QString&)>;
    void setErrorReporter(ErrorReporter reporter) { reportError_ = std::move(reporter); }

  public slots:
    void Button1Click();
    void Button2MouseDown();
    void Button3MouseDown();
    void Button4MouseDown();
    void Button5MouseDown();
    void Button6MouseDown();
    void Button7MouseDown();
    void Button8MouseDown();
    void Button9MouseDown();
    void Button10MouseDown();
    void Button11MouseDown();
    void Button12MouseDown();
    void RadioButton1MouseDown();
    void RadioButton2MouseDown();
    void RadioButton3MouseDown();
    void RadioButton4MouseDown();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private slots:
    // Redraws the schematic and resamples the drawing surface when the
    // window's pixel ratio is not the one they were made for.
    void followPixelRatio();

  private:
    using MouseDownHandler = void (TForm1::*)();

    void pinFontsToDesignPixels();
    void fitLabelsToText();
    void fitRadioCaptions();
    void bindViewControls();
    void viewControlPressed(ViewControl control);
    // Runs one handler's work; shows the error that ends it, if any. Either
    // way what was drawn is handed to the screen.
    template <class Work>
    void runHandler(Work&& work);

    std::unique_ptr<Ui::TForm1> ui_;
    std::unique_ptr<QtCanvas> canvas_;
    std::unique_ptr<QtControls> controls_;
    std::unique_ptr<Calculator> calculator_;
    ErrorReporter reportError_;
    std::array<std::pair<QObject*, MouseDownHandler>, 15> mouseDownHandlers_{};
    bool lastHandlerFailed_ = false;
    qreal schematicRatio_ = 0.0;  // the pixel ratio Image1's picture was drawn at
};

}  // namespace tuner
