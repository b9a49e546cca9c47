#include "app/form1.h"

#include <QEvent>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QShowEvent>
#include <QWindow>
#include <algorithm>
#include <exception>

#include "app/design_layout.h"
#include "app/schematic.h"
#include "ui_form1.h"

namespace tuner {

namespace {

const QSize kClientArea(1023, 703);

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::TForm1>()) {
    ui_->setupUi(this);
    applyDesignLayout(*this, ui_->Image1);

    canvas_ = std::make_unique<QtCanvas>(kClientArea, devicePixelRatioF(), font());
    followPixelRatio();
    controls_ = std::make_unique<QtControls>(*this);
    calculator_ = std::make_unique<Calculator>(*controls_, *canvas_);
    resize(kClientArea);
    move(1, 1);

    reportError_ = [this](const QString& text) {
        QMessageBox::critical(this, windowTitle(), text);
    };
    connect(ui_->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);

    // The handlers Button2MouseDown .. Button12MouseDown and
    // RadioButton1MouseDown .. RadioButton4MouseDown: a mouse press of any
    // button on the control, once per press (a fast second press arrives as a
    // double click). The keyboard reaches none of them: their click signals
    // are not connected.
    viewControls_ = {{
        {ui_->Button2, ViewControl::RotateUp},
        {ui_->Button3, ViewControl::RotateDown},
        {ui_->Button4, ViewControl::RotateRight},
        {ui_->Button5, ViewControl::RotateLeft},
        {ui_->Button6, ViewControl::MoveUp},
        {ui_->Button7, ViewControl::MoveDown},
        {ui_->Button8, ViewControl::MoveLeft},
        {ui_->Button9, ViewControl::MoveRight},
        {ui_->Button10, ViewControl::ZoomIn},
        {ui_->Button11, ViewControl::ZoomOut},
        {ui_->Button12, ViewControl::InitialView},
        {ui_->RadioButton1, ViewControl::QuantityReI},
        {ui_->RadioButton2, ViewControl::QuantityImI},
        {ui_->RadioButton3, ViewControl::QuantityReZ},
        {ui_->RadioButton4, ViewControl::QuantityImZ},
    }};
    for (const ViewControlBinding& binding : viewControls_)
        binding.widget->installEventFilter(this);
}

TForm1::~TForm1() = default;

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        const auto bound = std::ranges::find(viewControls_, watched, &ViewControlBinding::widget);
        if (bound != viewControls_.end()) {
            const ViewControl control = bound->control;
            runHandler([this, control] { calculator_->viewControlPressed(control); });
            // After an error box the press is spent: the control must not
            // take it up as the start of a click.
            return lastHandlerFailed_;
        }
    }
    return QWidget::eventFilter(watched, event);
}

template <class Work>
void TForm1::runHandler(Work&& work) {
    QString error;
    try {
        work();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = QStringLiteral("Unknown error");
    }
    canvas_->finish();
    update(canvas_->takeChanged());
    lastHandlerFailed_ = !error.isNull();
    if (lastHandlerFailed_ && reportError_) reportError_(error);
}

void TForm1::Button1Click() {
    runHandler([this] { calculator_->Button1Click(); });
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
