// The coverage pane and the link suggestion under the offscreen platform:
// the pane computes the default design's map on its worker and paints the
// region, a newer frequency replaces an older one, the hover read-out names
// the setting inside the region, and the link bar suggests and applies n4.

#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <QPushButton>

#include <cstdlib>

#include "app/coverage_pane.h"
#include "app/link_suggestion.h"
#include "app/smith_chart.h"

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
    EXPECT_EQ(bar.text(), QString("Legatura: n4 = %1 adapteaza %2 din 3 randuri")
                              .arg(want.bestN4)
                              .arg(want.bestCount));
    auto* apply = bar.findChild<QPushButton*>();
    ASSERT_NE(apply, nullptr);
    ASSERT_TRUE(apply->isEnabled());
    QTest::mouseClick(apply, Qt::LeftButton);
    ASSERT_EQ(applied.count(), 1);
    EXPECT_EQ(applied.at(0).at(0).toInt(), want.bestN4);
}

}  // namespace
}  // namespace tuner::test
