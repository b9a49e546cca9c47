#include "app/window/design_layout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyleFactory>
#include <QWidget>

namespace tuner {

namespace {

// The layout was drawn at 96 pixels per inch.
constexpr double kDesignDpi = 96.0;

// Liberation Sans, standing in for MS Sans Serif, is about 5 % wider in its
// letters; the labels' runs of blanks must still lie under their entries, so
// the default font is set that much tighter, with the blanks kept at width.
constexpr double kLetterSpacingPercent = 95.0;
constexpr double kWordSpacingPixels = 0.3;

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

int designPixels(double points) {
    return qRound(points * kDesignDpi / 72.0);
}

// The window's default font, and every font a control sets for itself, at its
// design pixel size.
void pinFontsToDesignPixels(QWidget& form) {
    QFont base = form.font();
    base.setPixelSize(designPixels(base.pointSizeF()));
    base.setLetterSpacing(QFont::PercentageSpacing, kLetterSpacingPercent);
    base.setWordSpacing(kWordSpacingPixels);
    form.setFont(base);
    for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->testAttribute(Qt::WA_SetFont)) continue;
        QFont font = child->font();
        if (font.pixelSize() > 0 || font.pointSizeF() <= 0) continue;
        font.setPixelSize(designPixels(font.pointSizeF()));
        child->setFont(font);
    }
}

// Labels are as wide as their text. The design sizes fit the original font;
// where the substitute needs more room the label grows rather than cut its text.
void fitLabelsToText(QWidget& form, const QWidget* picture) {
    for (QLabel* label : form.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label == picture) continue;
        const int needed = label->sizeHint().width();
        if (needed > label->width()) label->resize(needed, label->height());
    }
}

void fitRadioCaptions(QWidget& form) {
    // Parented to the window, the style outlives the buttons that use it.
    auto* style = new DesignRadioStyle;
    style->setParent(&form);
    for (QRadioButton* radio : form.findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        radio->setStyle(style);
}

// Buttons fill their whole rectangle with the window's button-face colour,
// as on the platform the window was designed for: the drawing surface lies
// under the controls, and the style paints neither a radio button's
// background nor a push button's margin around its bevel.
void makeButtonsOpaque(QWidget& form) {
    for (QAbstractButton* button :
         form.findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        button->setBackgroundRole(QPalette::Window);
        button->setAutoFillBackground(true);
    }
}

}  // namespace

void applyDesignLayout(QWidget& form, const QWidget* picture) {
    pinFontsToDesignPixels(form);
    fitLabelsToText(form, picture);
    fitRadioCaptions(form);
    makeButtonsOpaque(form);
}

}  // namespace tuner
