/*
 * A paint device whose engine keeps each text item drawn on it, with the pen colour in use, and
 * throws away all other drawing. textsPainted renders a widget and its children onto a recorder
 * sized like the widget and returns the texts gathered. The device reports that size at 96 dpi and
 * a pixel ratio of 1.
 */
#include "tests/ui/text_recorder.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <QWidget>

namespace tuner::test {

class TextRecorder::Engine : public QPaintEngine {
  public:
    // Every feature, so that the painter hands texts over as texts rather
    // than as the paths of their letters.
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    // The painter reports pen changes here before it draws, so pen_ holds the colour that
    // drawTextItem records for each text.
    void updateState(const QPaintEngineState& changed) override {
        if (changed.state() & QPaintEngine::DirtyPen) pen_ = changed.pen();
        if (changed.state() & QPaintEngine::DirtyFont) font_ = changed.font();
    }
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        texts.push_back({item.text(), item.font(), pen_.color(), at});
    }
    // Nothing else is kept.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}

    std::vector<DrawnText> texts;

  private:
    QPen pen_;
    QFont font_;
};

TextRecorder::TextRecorder(QSize size) : size_(size), engine_(std::make_unique<Engine>()) {}

TextRecorder::~TextRecorder() = default;

QPaintEngine* TextRecorder::paintEngine() const {
    return engine_.get();
}

const std::vector<DrawnText>& TextRecorder::texts() const {
    return engine_->texts;
}

int TextRecorder::metric(PaintDeviceMetric metric) const {
    switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            // Millimetres at 96 dpi: 25.4 mm per inch over 96 pixels is 254/960 mm per pixel, so a
            // width of 640 gives 162560 / 960, truncated to 169.
            return size_.width() * 254 / 960;
        case PdmHeightMM:
            return size_.height() * 254 / 960;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
    }
}

// The recorder lives only for this call, so the texts are returned by value.
std::vector<DrawnText> textsPainted(QWidget& widget) {
    TextRecorder recorder(widget.size());
    widget.render(&recorder);
    return recorder.texts();
}

}  // namespace tuner::test
