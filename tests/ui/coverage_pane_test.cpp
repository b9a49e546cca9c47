// The coverage pane and the link suggestion under the offscreen platform:
// the pane computes the default design's map on its worker (only while it
// shows) and paints the region, a newer frequency replaces an older one, the
// map being replaced shows greyed under the progress without anything
// moving, the hover read-out names the setting inside the region, and the
// link bar suggests and applies n4.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>

#include "app/bands/coverage_pane.h"
#include "app/bands/link_suggestion.h"
#include "app/bands/smith_chart.h"

namespace tuner::test {
namespace {

bool waitFor(QSignalSpy& spy, int count = 1) {
    for (int k = 0; k < 300 && spy.count() < count; ++k) spy.wait(100);
    return spy.count() >= count;
}

// Pixels of the shading: strongly coloured, unlike the grid's greys and the
// white background.
int shadedPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.saturation() > 120 && c.value() > 100) ++n;
        }
    return n;
}

// The chart's pixels within `area` (its own coordinates), with the progress
// bar over it left out.
QImage region(SmithChart& chart, const QRect& area) {
    QImage image = chart.grab(area).toImage();
    for (QWidget* child : chart.findChildren<QWidget*>())
        if (child->isVisible()) {
            QPainter p(&image);
            p.fillRect(child->geometry().translated(-area.topLeft()), Qt::white);
        }
    return image;
}

TEST(CoveragePane, ComputesAndPaintsTheRegionOfTheDefaultDesign) {
    CoveragePane pane;
    pane.resize(560, 660);
    QSignalSpy ready(&pane, &CoveragePane::mapReady);
    pane.setLoadPoints({{"dipol 20 m", 14.25, 200, 0}, {"alt", 7.1, 60, -20}});
    pane.show();
    ASSERT_TRUE(waitFor(ready));
    ASSERT_NE(pane.map(), nullptr);
    EXPECT_EQ(pane.map()->frequencyMhz, 14.25);
    EXPECT_GT(pane.map()->matchedCount, 100);
    EXPECT_FALSE(pane.busy());

    const QImage before = pane.chart()->grab().toImage();
    EXPECT_GT(shadedPixels(before), 5000);
    // The guide's picture, where asked for.
    if (const char* dir = std::getenv("TUNER_SCREENSHOT_DIR")) {
        EXPECT_TRUE(pane.chart()->grab().save(QString(dir) + "/coverage-map.png"));
    }

    // The read-out inside the region names the setting; outside it does not.
    SmithChart& chart = *pane.chart();
    const CoveragePoint* inside = nullptr;
    const CoveragePoint* outside = nullptr;
    for (const CoveragePoint& p : pane.map()->points) {
        if (std::abs(p.gamma) > 0.8) continue;
        if (p.matched && inside == nullptr && chart.map()->at(p.ku + 1, p.kv) != nullptr &&
            chart.map()->at(p.ku + 1, p.kv)->matched)
            inside = &p;
        if (!p.matched && outside == nullptr) outside = &p;
    }
    ASSERT_NE(inside, nullptr);
    ASSERT_NE(outside, nullptr);
    QSignalSpy hovered(&chart, &SmithChart::hovered);
    QTest::mouseMove(&chart, chart.toWidget(inside->gamma).toPoint());
    ASSERT_TRUE(waitFor(hovered));
    EXPECT_TRUE(hovered.last().at(0).toString().contains("C1 = "))
        << hovered.last().at(0).toString().toStdString();
    QTest::mouseMove(&chart, chart.toWidget(outside->gamma).toPoint());
    ASSERT_TRUE(waitFor(hovered, 2));
    EXPECT_TRUE(hovered.last().at(0).toString().contains("in afara"));
}

TEST(CoveragePane, ANewerFrequencyReplacesTheOlderComputation) {
    CoveragePane pane;
    QSignalSpy ready(&pane, &CoveragePane::mapReady);
    pane.show();
    ASSERT_TRUE(waitFor(ready));
    ready.clear();
    pane.setFrequency(7.1);
    pane.setFrequency(28.5);  // at once: the 7.1 MHz map never arrives
    ASSERT_TRUE(waitFor(ready));
    QTest::qWait(300);
    EXPECT_EQ(ready.count(), 1);
    ASSERT_NE(pane.map(), nullptr);
    EXPECT_EQ(pane.map()->frequencyMhz, 28.5);

    // A frequency that gives no map says so and shows none.
    ready.clear();
    pane.setFrequency(0.0);
    ASSERT_TRUE(waitFor(ready));
    EXPECT_EQ(pane.map(), nullptr);
}

// A pane that is not shown computes nothing, whatever it is given; once it
// shows, it maps its present inputs. Hidden in the middle of a computation it
// stops, and takes the computation up again when it shows.
TEST(CoveragePane, ComputesOnlyWhileItShows) {
    CoveragePane pane;
    pane.resize(600, 500);
    QSignalSpy ready(&pane, &CoveragePane::mapReady);
    EXPECT_FALSE(pane.busy());
    pane.setInputs(defaultDesign(), 7.1);
    pane.setFrequency(7.15);
    QTest::qWait(200);
    EXPECT_FALSE(pane.busy());
    EXPECT_EQ(ready.count(), 0);
    EXPECT_EQ(pane.map(), nullptr);
    EXPECT_TRUE(pane.outOfDate());

    pane.show();
    ASSERT_TRUE(waitFor(ready));
    ASSERT_NE(pane.map(), nullptr);
    EXPECT_EQ(pane.map()->frequencyMhz, 7.15);
    EXPECT_FALSE(pane.outOfDate());

    pane.setFrequency(21.0);
    EXPECT_TRUE(pane.busy());
    pane.hide();
    EXPECT_FALSE(pane.busy());
    QTest::qWait(300);
    EXPECT_EQ(ready.count(), 1);
    EXPECT_EQ(pane.map()->frequencyMhz, 7.15);
    EXPECT_TRUE(pane.outOfDate());
    pane.show();
    ASSERT_TRUE(waitFor(ready, 2));
    EXPECT_EQ(pane.map()->frequencyMhz, 21.0);
    EXPECT_EQ(ready.count(), 2);
}

// Greys of the greyed map: no colour, lighter than the grid's lines.
int greyPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.saturation() == 0 && c.value() > 140 && c.value() < 245) ++n;
        }
    return n;
}

// While a new map is computed the old one stays, greyed, with the progress
// over it; neither the progress nor the new map moves the chart.
TEST(CoveragePane, AMapBeingReplacedIsGreyedUnderTheProgressAndNothingMoves) {
    CoveragePane pane;
    pane.resize(700, 520);
    QSignalSpy ready(&pane, &CoveragePane::mapReady);
    pane.setLoadPoints({{"dipol 20 m", 14.25, 200, 0}, {"dipol 20 m", 14.3, 200, 0}});
    pane.show();
    ASSERT_TRUE(waitFor(ready));
    SmithChart& chart = *pane.chart();
    const QRect chartAt = chart.geometry();
    const QRect circle = chart.chartRect().toAlignedRect();
    EXPECT_GT(shadedPixels(region(chart, circle)), 5000);
    EXPECT_FALSE(pane.progress()->isVisible());

    pane.setFrequency(14.3);
    // At once, before the new map can arrive.
    ASSERT_TRUE(pane.busy());
    EXPECT_TRUE(pane.progress()->isVisible());
    EXPECT_TRUE(chart.rect().contains(pane.progress()->geometry()));
    EXPECT_FALSE(circle.intersects(pane.progress()->geometry()));
    EXPECT_EQ(chart.geometry(), chartAt);
    EXPECT_EQ(chart.loadPoints().size(), 1u);  // the markers are of the new frequency
    const QImage during = region(chart, circle);
    EXPECT_LT(shadedPixels(during), 100);
    EXPECT_GT(greyPixels(during), 5000);

    ASSERT_TRUE(waitFor(ready, 2));
    EXPECT_EQ(pane.map()->frequencyMhz, 14.3);
    EXPECT_FALSE(pane.progress()->isVisible());
    EXPECT_EQ(chart.geometry(), chartAt);
    EXPECT_GT(shadedPixels(region(chart, circle)), 5000);
}

TEST(LinkSuggestionBar, SuggestsTheN4ThatMatchesMostRowsAndAppliesIt) {
    LinkSuggestionBar bar;
    QSignalSpy ready(&bar, &LinkSuggestionBar::suggestionReady);
    QSignalSpy applied(&bar, &LinkSuggestionBar::applyLinkTurns);
    const std::vector<LinkLoad> loads = {{7.1, 60, -20}, {28.5, 30, 10}, {3.65, 12, 300}};
    bar.setLoads(loads);
    ASSERT_TRUE(waitFor(ready));
    const LinkSuggestion want = suggestLinkTurns(defaultDesign(), loads);
    ASSERT_GT(want.bestN4, 0);
    EXPECT_EQ(bar.suggestion().bestN4, want.bestN4);
    EXPECT_EQ(bar.text(), QString("Legatura: n4 = %1 adapteaza %2 din 3 antene")
                              .arg(want.bestN4)
                              .arg(want.bestAntennas));
    auto* apply = bar.findChild<QPushButton*>();
    ASSERT_NE(apply, nullptr);
    ASSERT_TRUE(apply->isEnabled());
    QTest::mouseClick(apply, Qt::LeftButton);
    ASSERT_EQ(applied.count(), 1);
    EXPECT_EQ(applied.at(0).at(0).toInt(), want.bestN4);
}

}  // namespace
}  // namespace tuner::test
