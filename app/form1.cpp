#include "app/form1.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QRadioButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStyleFactory>
#include <QWindow>

#include "app/schematic.h"
#include "common/fp.h"
#include "ui_form1.h"

namespace tuner {

namespace {

// The layout was drawn at 96 pixels per inch.
constexpr double kDesignDpi = 96.0;

// Liberation Sans, standing in for MS Sans Serif, is about 5 % wider in its
// letters; the labels' runs of blanks must still lie under their entries, so
// the default font is set that much tighter, with the blanks kept at width.
constexpr double kLetterSpacingPercent = 95.0;
constexpr double kWordSpacingPixels = 0.3;

const QSize kClientArea(1023, 703);

// The application's style with the radio buttons' indicator at the 13 pixels
// of the design's platform and two pixels between it and the caption: at the
// design widths the captions need all of the 186 pixels that leaves, which
// the style's own 14-pixel indicator and 6-pixel gap would cut to 181.
class DesignRadioStyle final : public QProxyStyle {
  public:
    DesignRadioStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_RadioButtonLabelSpacing) return 2;
        if (metric == PM_ExclusiveIndicatorWidth || metric == PM_ExclusiveIndicatorHeight)
            return 13;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

void pinToDesignPixels(QWidget& widget) {
    QFont font = widget.font();
    if (font.pixelSize() > 0 || font.pointSizeF() <= 0) return;
    font.setPixelSize(qRound(font.pointSizeF() * kDesignDpi / 72.0));
    widget.setFont(font);
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::TForm1>()) {
    ui_->setupUi(this);
    pinFontsToDesignPixels();
    fitLabelsToText();
    fitRadioCaptions();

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
    bindViewControls();
}

TForm1::~TForm1() = default;

void TForm1::pinFontsToDesignPixels() {
    QFont base = font();
    base.setPixelSize(qRound(base.pointSizeF() * kDesignDpi / 72.0));
    base.setLetterSpacing(QFont::PercentageSpacing, kLetterSpacingPercent);
    base.setWordSpacing(kWordSpacingPixels);
    setFont(base);
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->testAttribute(Qt::WA_SetFont)) pinToDesignPixels(*child);
}

// Labels are as wide as their text. The design sizes fit the original font;
// where the substitute needs more room the label grows rather than cut its text.
void TForm1::fitLabelsToText() {
    for (QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label == ui_->Image1) continue;
        const int needed = label->sizeHint().width();
        if (needed > label->width()) label->resize(needed, label->height());
    }
}

void TForm1::fitRadioCaptions() {
    // Parented to the window, the style outlives the buttons that use it.
    auto* style = new DesignRadioStyle;
    style->setParent(this);
    for (QRadioButton* radio : findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        radio->setStyle(style);
}

// The view controls act on a mouse press of any button, once per press; a
// fast second press arrives as a double click. The keyboard reaches none of
// them: their click signals are not connected.
void TForm1::bindViewControls() {
    mouseDownHandlers_ = {{
        {ui_->Button2, &TForm1::Button2MouseDown},
        {ui_->Button3, &TForm1::Button3MouseDown},
        {ui_->Button4, &TForm1::Button4MouseDown},
        {ui_->Button5, &TForm1::Button5MouseDown},
        {ui_->Button6, &TForm1::Button6MouseDown},
        {ui_->Button7, &TForm1::Button7MouseDown},
        {ui_->Button8, &TForm1::Button8MouseDown},
        {ui_->Button9, &TForm1::Button9MouseDown},
        {ui_->Button10, &TForm1::Button10MouseDown},
        {ui_->Button11, &TForm1::Button11MouseDown},
        {ui_->Button12, &TForm1::Button12MouseDown},
        {ui_->RadioButton1, &TForm1::RadioButton1MouseDown},
        {ui_->RadioButton2, &TForm1::RadioButton2MouseDown},
        {ui_->RadioButton3, &TForm1::RadioButton3MouseDown},
        {ui_->RadioButton4, &TForm1::RadioButton4MouseDown},
    }};
    for (const auto& [control, handler] : mouseDownHandlers_) control->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        for (const auto& [control, handler] : mouseDownHandlers_) {
            if (control != watched) continue;
            (this->*handler)();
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
    } catch (const FloatError& e) {
        error = QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = QStringLiteral("Unknown error");
    }
    canvas_->finish();
    update();
    lastHandlerFailed_ = !error.isNull();
    if (lastHandlerFailed_ && reportError_) reportError_(error);
}

void TForm1::Button1Click() {
    runHandler([this] { calculator_->Button1Click(); });
}

void TForm1::viewControlPressed(ViewControl control) {
    runHandler([this, control] { calculator_->viewControlPressed(control); });
}

void TForm1::Button2MouseDown() {
    viewControlPressed(ViewControl::RotateUp);
}
void TForm1::Button3MouseDown() {
    viewControlPressed(ViewControl::RotateDown);
}
void TForm1::Button4MouseDown() {
    viewControlPressed(ViewControl::RotateRight);
}
void TForm1::Button5MouseDown() {
    viewControlPressed(ViewControl::RotateLeft);
}
void TForm1::Button6MouseDown() {
    viewControlPressed(ViewControl::MoveUp);
}
void TForm1::Button7MouseDown() {
    viewControlPressed(ViewControl::MoveDown);
}
void TForm1::Button8MouseDown() {
    viewControlPressed(ViewControl::MoveLeft);
}
void TForm1::Button9MouseDown() {
    viewControlPressed(ViewControl::MoveRight);
}
void TForm1::Button10MouseDown() {
    viewControlPressed(ViewControl::ZoomIn);
}
void TForm1::Button11MouseDown() {
    viewControlPressed(ViewControl::ZoomOut);
}
void TForm1::Button12MouseDown() {
    viewControlPressed(ViewControl::InitialView);
}
void TForm1::RadioButton1MouseDown() {
    viewControlPressed(ViewControl::QuantityReI);
}
void TForm1::RadioButton2MouseDown() {
    viewControlPressed(ViewControl::QuantityImI);
}
void TForm1::RadioButton3MouseDown() {
    viewControlPressed(ViewControl::QuantityReZ);
}
void TForm1::RadioButton4MouseDown() {
    viewControlPressed(ViewControl::QuantityImZ);
}

void TForm1::paintEvent(QPaintEvent* event) {
    canvas_->finish();
    canvas_->ensureSurface(size(), devicePixelRatioF());
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(QPoint(0, 0), canvas_->image());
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
