// The Smith chart's layout: labels are placed so that none covers another or
// a marker, the circle fills the smaller side of the pane less the room for
// its scale, and the scale reads: a normal size, dark on light.

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>

#include "app/bands/coverage_pane.h"
#include "app/bands/smith_chart.h"
#include "tests/support/random.h"
#include "tests/ui/text_recorder.h"

namespace tuner::test {
namespace {

struct PlacementCase {
    const char* name;
    std::vector<std::vector<QRectF>> choices;
    std::vector<QRectF> obstacles;
    std::vector<int> chosen;  // the choice each label takes, -1 for none
};

TEST(PlaceLabels, EachTakesItsFirstChoiceClearOfBoundsObstaclesAndEarlierLabels) {
    const QRectF bounds(0, 0, 100, 100);
    const QRectF a(10, 10, 30, 10), b(50, 10, 30, 10), c(10, 40, 30, 10);
    const QRectF outside(90, 10, 30, 10);
    const std::vector<PlacementCase> cases = {
        {"the first choice where it is free", {{a, b}}, {}, {0}},
        {"past a choice that leaves the bounds", {{outside, b}}, {}, {1}},
        {"past a choice on an obstacle", {{a, b}}, {QRectF(35, 15, 10, 10)}, {1}},
        {"a later label yields to an earlier one", {{a}, {a.translated(5, 5), c}}, {}, {0, 1}},
        {"touching edges are no overlap", {{a}, {a.translated(30, 0)}}, {}, {0, 0}},
        {"none where nothing fits", {{a}, {a, a.translated(2, 0)}}, {}, {0, -1}},
        {"no choices at all", {{}}, {}, {-1}},
    };
    for (const PlacementCase& t : cases) {
        const std::vector<std::optional<QRectF>> placed =
            placeLabels(t.choices, t.obstacles, bounds);
        ASSERT_EQ(placed.size(), t.chosen.size()) << t.name;
        for (std::size_t k = 0; k < placed.size(); ++k) {
            if (t.chosen[k] < 0) {
                EXPECT_FALSE(placed[k].has_value()) << t.name << ", label " << k;
            } else {
                ASSERT_TRUE(placed[k].has_value()) << t.name << ", label " << k;
                EXPECT_EQ(*placed[k], t.choices[k][static_cast<std::size_t>(t.chosen[k])])
                    << t.name << ", label " << k;
            }
        }
    }
}

// Crowds of points with names of all lengths: whatever is placed lies in the
// bounds and overlaps neither another label nor any marker; a name is
// shortened before it is left out, never below its shortest width.
TEST(PlaceLabels, CrowdedPointsGetNamesThatCoverNoOtherNameOrMarker) {
    Random random(20240611);
    const QRectF bounds(0, 0, 400, 300);
    const double radius = 6.0;
    for (int round = 0; round < 50; ++round) {
        const int n = random.integer(2, 25);
        std::vector<QPointF> points;
        std::vector<QRectF> markers;
        for (int k = 0; k < n; ++k) {
            points.emplace_back(random.between(150, 250), random.between(100, 200));
            markers.emplace_back(points.back() - QPointF(radius, radius),
                                 QSizeF(2 * radius, 2 * radius));
        }
        std::vector<std::vector<QRectF>> choices;
        for (const QPointF& p : points)
            choices.push_back(
                labelChoicesAround(p, QSizeF(random.between(20, 110), 14), radius, 16));
        const std::vector<std::optional<QRectF>> placed = placeLabels(choices, markers, bounds);
        int shown = 0;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            if (!placed[i]) continue;
            ++shown;
            EXPECT_TRUE(bounds.contains(*placed[i]));
            EXPECT_GE(placed[i]->width(), 16.0);
            for (const QRectF& m : markers) EXPECT_FALSE(m.intersects(*placed[i])) << round;
            for (std::size_t j = i + 1; j < placed.size(); ++j) {
                if (placed[j]) {
                    EXPECT_FALSE(placed[i]->intersects(*placed[j])) << round;
                }
            }
        }
        EXPECT_GT(shown, 0) << round;
    }
}

// WCAG's contrast ratio of two colours.
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A pane as wide as the band analysis gives it, and one taller than wide:
// the circle takes the smaller side but for the room its scale needs; the
// scale's values are all there, at a normal size and dark on the chart.
TEST(SmithChart, TheCircleFillsThePaneAndItsScaleReads) {
    for (const QSize size : {QSize(750, 470), QSize(420, 700)}) {
        CoveragePane pane;
        pane.resize(size);
        pane.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
        SmithChart& chart = *pane.chart();
        const double smaller = std::min(chart.width(), chart.height());
        const double scaleRoom = 2.0 * (chart.fontMetrics().horizontalAdvance("+j250") + 12.0);
        EXPECT_GE(chart.chartRect().width(), smaller - scaleRoom)
            << size.width() << " x " << size.height();
        EXPECT_TRUE(QRectF(chart.rect()).contains(chart.chartRect()));

        // Every value of the scale is laid out, none over another.
        const std::vector<SmithChart::PlacedLabel>& labels = chart.labels();
        EXPECT_EQ(labels.size(), 16u);
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(labels[i].rect.intersects(labels[j].rect))
                    << labels[i].text.toStdString() << " / " << labels[j].text.toStdString();

        const QColor base = chart.palette().color(QPalette::Base);
        int scaleTexts = 0;
        for (const DrawnText& t : textsPainted(chart)) {
            if (t.text != "+j50" && t.text != "-j250" && t.text != "100") continue;
            ++scaleTexts;
            const QFontInfo info(t.font);
            EXPECT_GE(info.pixelSize(), 12) << t.text.toStdString();
            EXPECT_GE(contrast(t.colour, base), 7.0) << t.text.toStdString();
        }
        EXPECT_EQ(scaleTexts, 3);
    }
}

// Loads close together on the chart: their names go where they fit, none
// over another name, a marker or the scale; a name that fits nowhere whole is
// shortened, and one that does not fit even so is left out.
TEST(SmithChart, CrowdedLoadNamesNeverPrintOverEachOtherOrTheScale) {
    SmithChart chart;
    chart.resize(520, 420);
    // Eight loads some twenty pixels apart, three on nearly one point and one
    // on the resistance scale's 100.
    const char* names[] = {"dipol 20 m",
                           "vertical 40 m",
                           "G5RV prin RG-213",
                           "long wire 80 m",
                           "beam",
                           "inverted V 30 m",
                           "windom 10..80 m",
                           "loop orizontal",
                           "a",
                           "b",
                           "antena de pe balcon",
                           "pe axa"};
    const std::complex<double> at[] = {{30, -30}, {45, -30}, {65, -30}, {90, -30},
                                       {30, 20},  {45, 20},  {65, 20},  {90, 20},
                                       {150, 60}, {151, 60}, {150, 61}, {100, 0}};
    std::vector<SmithLoadPoint> loads;
    for (std::size_t k = 0; k < std::size(names); ++k) loads.push_back({names[k], at[k]});
    chart.setLoadPoints(loads);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));

    std::vector<QRectF> markers;
    for (const SmithLoadPoint& l : loads) {
        const std::complex<double> z = l.impedance;
        const QPointF p = chart.toWidget((z - 50.0) / (z + 50.0));
        markers.emplace_back(p - QPointF(6, 6), QSizeF(12, 12));
    }
    const std::vector<SmithChart::PlacedLabel>& labels = chart.labels();
    int shownNames = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_TRUE(QRectF(chart.rect()).contains(labels[i].rect));
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(labels[i].rect.intersects(labels[j].rect))
                << labels[i].text.toStdString() << " / " << labels[j].text.toStdString();
        if (!labels[i].load) continue;
        ++shownNames;
        for (const QRectF& m : markers)
            EXPECT_FALSE(m.intersects(labels[i].rect)) << labels[i].text.toStdString();
        // The whole name, or its beginning with an ellipsis.
        const QString& text = labels[i].text;
        const bool whole = std::any_of(std::begin(names), std::end(names),
                                       [&](const char* n) { return text == n; });
        EXPECT_TRUE(whole || text.endsWith(QChar(0x2026))) << text.toStdString();
    }
    EXPECT_GE(shownNames, 9);  // the eight apart, and of the three together at least one
    EXPECT_LE(shownNames, static_cast<int>(loads.size()));
}

}  // namespace
}  // namespace tuner::test
