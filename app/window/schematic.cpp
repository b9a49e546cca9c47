#include "app/window/schematic.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <initializer_list>

namespace tuner {

namespace {

// Where the parts sit. The ground line runs along the bottom, the input on
// the left, the antenna on the right; the tapped coil L1-L2-L3 stands in the
// middle with C2 and C3 to its left and L4 coupled to L3 on its right.
constexpr int kGroundY = 285;
constexpr int kTopWireY = 10;
constexpr int kInputX = 56;     // input terminals
constexpr int kInputY = 80;     // upper input wire, level of the C1 tap
constexpr int kCoilLeft = 244;  // left side of the tall coil, where its wires join
constexpr int kCoilWidth = 24;
constexpr int kCoilTop = 30;
constexpr int kTap2Y = 140;  // L2-L3 tap
constexpr int kCoilBottom = 240;
constexpr int kC1X = 150;
constexpr int kC2X = 112;
constexpr int kC3X = 190;
constexpr int kLinkLeft = 290;  // L4
constexpr int kAntennaX = 392;

class Sketch {
  public:
    explicit Sketch(QPainter& p) : p_(p) {}

    void wire(std::initializer_list<QPointF> points) {
        const QPolygonF line(points);
        p_.drawPolyline(line);
    }
    void dot(QPointF at) {
        p_.setBrush(Qt::black);
        p_.drawEllipse(at, 2.5, 2.5);
        p_.setBrush(Qt::NoBrush);
    }
    // A terminal: a small circle crossed by a slash.
    void terminal(QPointF at) {
        p_.setBrush(Qt::white);
        p_.drawEllipse(at, 4, 4);
        p_.setBrush(Qt::NoBrush);
        p_.drawLine(at + QPointF(-4, 4), at + QPointF(4, -4));
    }
    // A filled arrow head with its tip at `tip`, pointing along `direction`.
    void arrowHead(QPointF tip, QPointF direction, double length = 7, double halfWidth = 3) {
        const double norm = std::hypot(direction.x(), direction.y());
        const QPointF along = direction / norm;
        const QPointF across(-along.y(), along.x());
        const QPointF base = tip - along * length;
        p_.setBrush(Qt::black);
        p_.drawPolygon(QPolygonF({tip, base + across * halfWidth, base - across * halfWidth}));
        p_.setBrush(Qt::NoBrush);
    }
    void arrow(QPointF from, QPointF to) {
        p_.drawLine(from, to);
        arrowHead(to, to - from);
    }
    void doubleArrow(QPointF a, QPointF b) {
        p_.drawLine(a, b);
        arrowHead(a, a - b);
        arrowHead(b, b - a);
    }
    // A capacitor on a vertical wire (horizontal plates) or on a horizontal one.
    void capacitorOnVertical(double x, double y) {
        p_.drawLine(QPointF(x - 11, y), QPointF(x + 11, y));
        p_.drawLine(QPointF(x - 11, y + 7), QPointF(x + 11, y + 7));
    }
    void capacitorOnHorizontal(double x, double y) {
        p_.drawLine(QPointF(x, y - 11), QPointF(x, y + 11));
        p_.drawLine(QPointF(x + 7, y - 11), QPointF(x + 7, y + 11));
    }
    // A coil standing upright: `turns` loops between top and bottom.
    void verticalCoil(double left, double top, double bottom, int turns) {
        const double pitch = (bottom - top) / turns;
        for (int k = 0; k < turns; ++k)
            p_.drawEllipse(QRectF(left, top + k * pitch - 2, kCoilWidth, pitch + 4));
    }
    // A coil lying on a horizontal wire.
    void horizontalCoil(double left, double right, double y, int turns) {
        const double pitch = (right - left) / turns;
        for (int k = 0; k < turns; ++k)
            p_.drawEllipse(QRectF(left + k * pitch - 2, y - 9, pitch + 4, 18));
    }
    void text(QPointF baseline, const QString& s) { p_.drawText(baseline, s); }
    // Text running bottom to top, centred on `centre`, its baseline at centre.x().
    void textUp(QPointF centre, const QString& s) {
        const double width = QFontMetricsF(p_.font()).horizontalAdvance(s);
        p_.save();
        p_.translate(centre.x(), centre.y() + width / 2);
        p_.rotate(-90);
        p_.drawText(QPointF(0, 0), s);
        p_.restore();
    }
    // A dimension line with arrow heads at both ends.
    void dimension(QPointF a, QPointF b) {
        p_.drawLine(a, b);
        arrowHead(a, a - b, 5, 2);
        arrowHead(b, b - a, 5, 2);
    }

  private:
    QPainter& p_;
};

QFont schematicFont(int pixels, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoAntialias);  // a two-colour picture
    return font;
}

void drawInput(QPainter& p, Sketch& s) {
    const QPointF upper(kInputX, kInputY);
    const QPointF lower(kInputX, kGroundY);
    const double middle = (kInputY + kGroundY) / 2.0;

    p.setFont(schematicFont(11, false));
    s.textUp(QPointF(13, middle), QStringLiteral("Aici se leaga la emitator"));
    p.setFont(schematicFont(12, true));
    s.textUp(QPointF(29, middle), QStringLiteral("U=70V"));
    s.textUp(QPointF(43, middle), QStringLiteral("pt. 100W"));
    p.setFont(schematicFont(11, false));

    s.terminal(upper);
    s.terminal(lower);
    // Z between the terminals, I on the upper wire.
    s.doubleArrow(QPointF(kInputX + 14, kInputY + 12), QPointF(kInputX + 14, kGroundY - 12));
    s.text(QPointF(kInputX + 19, middle + 4), QStringLiteral("Z"));
    s.arrowHead(QPointF(94, kInputY), QPointF(1, 0), 9, 4);
    s.text(QPointF(86, kInputY - 7), QStringLiteral("I"));
}

void drawTappedCoil(QPainter& p, Sketch& s) {
    const double right = kCoilLeft + kCoilWidth;
    s.verticalCoil(kCoilLeft, kCoilTop, kInputY, 4);
    s.verticalCoil(kCoilLeft, kInputY, kTap2Y, 5);
    s.verticalCoil(kCoilLeft, kTap2Y, kCoilBottom, 8);
    s.text(QPointF(222, 58), QStringLiteral("L1"));
    s.text(QPointF(222, 116), QStringLiteral("L2"));
    s.text(QPointF(222, 196), QStringLiteral("L3"));

    // D across the top of the coil, l from its top to the C1 tap.
    p.drawLine(QPointF(kCoilLeft, kCoilTop - 10), QPointF(kCoilLeft, kCoilTop - 4));
    p.drawLine(QPointF(right, kCoilTop - 10), QPointF(right, kCoilTop - 4));
    s.dimension(QPointF(kCoilLeft, kCoilTop - 8), QPointF(right, kCoilTop - 8));
    s.text(QPointF(kCoilLeft + 8, kCoilTop - 12), QStringLiteral("D"));
    p.drawLine(QPointF(right + 2, kCoilTop - 2), QPointF(right + 12, kCoilTop - 2));
    p.drawLine(QPointF(right + 2, kInputY), QPointF(right + 12, kInputY));
    s.dimension(QPointF(right + 9, kCoilTop - 2), QPointF(right + 9, kInputY));
    s.text(QPointF(right + 13, (kCoilTop + kInputY) / 2.0 + 4), QStringLiteral("l"));

    s.text(QPointF(right + 14, 94), QStringLiteral("Conductor"));
    s.text(QPointF(right + 14, 106), QStringLiteral("din cupru"));
    s.text(QPointF(right + 14, 118), QString::fromUtf8("\u03A6=1,5 mm"));

    s.dot(QPointF(kCoilLeft, kInputY));
    s.dot(QPointF(kCoilLeft, kTap2Y));
}

void drawCapacitors(QPainter& p, Sketch& s) {
    // C1 from the upper input wire to the L1-L2 tap; the wire hops over C2's.
    s.wire({QPointF(kInputX + 4, kInputY), QPointF(kC2X - 5, kInputY)});
    QPainterPath hop(QPointF(kC2X - 5, kInputY));
    hop.arcTo(QRectF(kC2X - 5, kInputY - 5, 10, 10), 180, -180);
    p.drawPath(hop);
    s.wire({QPointF(kC2X + 5, kInputY), QPointF(kC1X, kInputY)});
    s.capacitorOnHorizontal(kC1X, kInputY);
    s.wire({QPointF(kC1X + 7, kInputY), QPointF(kCoilLeft, kInputY)});
    s.arrow(QPointF(kC1X - 10, kInputY + 15), QPointF(kC1X + 17, kInputY - 15));
    s.text(QPointF(kC1X - 22, kInputY - 14), QStringLiteral("C1"));

    // C2 from the top of L1 to ground.
    const double c2Plate = 150;
    s.wire({QPointF(kCoilLeft, kCoilTop), QPointF(kCoilLeft - 12, kCoilTop),
            QPointF(kCoilLeft - 12, kTopWireY), QPointF(kC2X, kTopWireY), QPointF(kC2X, c2Plate)});
    s.capacitorOnVertical(kC2X, c2Plate);
    s.wire({QPointF(kC2X, c2Plate + 7), QPointF(kC2X, kGroundY)});
    const QPointF c2Tip(kC2X + 14, c2Plate - 10);
    s.arrow(QPointF(kC2X - 14, c2Plate + 18), c2Tip);
    s.text(QPointF(kC2X + 14, c2Plate + 22), QStringLiteral("C2"));

    // C3 from the L2-L3 tap to ground.
    const double c3Plate = 200;
    s.wire({QPointF(kCoilLeft, kTap2Y), QPointF(kC3X, kTap2Y), QPointF(kC3X, c3Plate)});
    s.capacitorOnVertical(kC3X, c3Plate);
    s.wire({QPointF(kC3X, c3Plate + 7), QPointF(kC3X, kGroundY)});
    const QPointF c3Tip(kC3X + 14, c3Plate - 10);
    s.arrow(QPointF(kC3X - 14, c3Plate + 18), c3Tip);
    s.text(QPointF(kC3X + 14, c3Plate + 28), QStringLiteral("C3"));

    // C2 and C3 are ganged.
    p.save();
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.drawLine(c2Tip, c3Tip);
    p.restore();
}

void drawGround(Sketch& s) {
    s.wire({QPointF(kInputX + 4, kGroundY), QPointF(kCoilLeft, kGroundY),
            QPointF(kCoilLeft, kCoilBottom)});
    s.dot(QPointF(kC2X, kGroundY));
    s.dot(QPointF(kC3X, kGroundY));
    s.dot(QPointF(kCoilLeft, kGroundY));
}

void drawAntennaSide(QPainter& p, Sketch& s) {
    const double linkRight = kLinkLeft + kCoilWidth;
    s.verticalCoil(kLinkLeft, kTap2Y, kCoilBottom, 6);
    s.text(QPointF(linkRight + 5, 196), QStringLiteral("L4"));

    // Upper end through L5 to the upper antenna terminal, lower end to the lower one.
    const double l5Left = 332;
    const double l5Right = 368;
    s.wire({QPointF(linkRight - 12, kTap2Y - 2), QPointF(linkRight - 12, kTap2Y - 8),
            QPointF(l5Left, kTap2Y - 8)});
    s.horizontalCoil(l5Left, l5Right, kTap2Y - 8, 5);
    s.text(QPointF(l5Left + 10, kTap2Y - 22), QStringLiteral("L5"));
    const QPointF upper(kAntennaX, kTap2Y - 8);
    const QPointF lower(kAntennaX, kCoilBottom + 12);
    s.wire({QPointF(l5Right, kTap2Y - 8), upper - QPointF(4, 0)});
    s.wire({QPointF(linkRight - 12, kCoilBottom + 2), QPointF(linkRight - 12, lower.y()),
            lower - QPointF(4, 0)});
    s.terminal(upper);
    s.terminal(lower);

    // The antenna: a resistor box between the terminals, named along the edge.
    const QRectF box(kAntennaX - 6, 168, 12, 44);
    s.wire({upper + QPointF(0, 4), QPointF(kAntennaX, box.top())});
    p.drawRect(box);
    s.wire({QPointF(kAntennaX, box.bottom()), lower - QPointF(0, 4)});
    s.textUp(QPointF(412, (upper.y() + lower.y()) / 2),
             QStringLiteral("Antena de impedanta Z=R+jX"));
}

}  // namespace

QImage drawSchematic(qreal devicePixelRatio) {
    const int w = static_cast<int>(std::ceil(kSchematicWidth * devicePixelRatio));
    const int h = static_cast<int>(std::ceil(kSchematicHeight * devicePixelRatio));
    QImage image(w, h, QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setPen(QPen(Qt::black, 1));
        Sketch s(p);
        drawInput(p, s);
        drawTappedCoil(p, s);
        drawCapacitors(p, s);
        drawGround(s);
        drawAntennaSide(p, s);
    }
    return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

}  // namespace tuner
