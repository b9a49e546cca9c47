#pragma once
// A paint device that keeps the texts drawn on it (with their font and pen)
// instead of pixels: QWidget::render onto it lists every text a window and
// its children paint, whether it comes from a property or a paintEvent.

#include <QColor>
#include <QFont>
#include <QPaintDevice>
#include <QPointF>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

class QWidget;

namespace tuner::test {

struct DrawnText {
    QString text;
    QFont font;
    QColor colour;
    QPointF at;  // the baseline's start, in the device's coordinates
};

class TextRecorder : public QPaintDevice {
  public:
    explicit TextRecorder(QSize size);
    ~TextRecorder() override;
    TextRecorder(const TextRecorder&) = delete;
    TextRecorder& operator=(const TextRecorder&) = delete;

    QPaintEngine* paintEngine() const override;
    const std::vector<DrawnText>& texts() const;

  protected:
    int metric(PaintDeviceMetric metric) const override;

  private:
    class Engine;
    QSize size_;
    std::unique_ptr<Engine> engine_;
};

// The texts `widget` and its children paint as they are now.
std::vector<DrawnText> textsPainted(QWidget& widget);

}  // namespace tuner::test
