// The SWR chart's frequency axis: ticks at round numbers (a step of 1, 2 or
// 5 x 10^n) for any range, and a span of +-1, 2, 5 or 10 % around the row's
// frequency chosen in its box or with the wheel, zooming into the computed
// curve with the hover read-out following.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <limits>

#include "app/bands/swr_chart.h"
#include "loads/row.h"
#include "loads/table.h"
#include "tests/ui/text_recorder.h"

namespace tuner::test {
namespace {

struct TicksCase {
    double lo, hi;
    int maxTicks;
    double step;
    std::vector<double> values;
    int decimals;
};

TEST(NiceTicks, TheSmallestRoundStepThatGivesFewEnoughTicks) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<TicksCase> cases = {
        // 40 m +-10 %: not 6.390, 6.532, ... but every 0.2 MHz.
        {6.39, 7.81, 10, 0.2, {6.4, 6.6, 6.8, 7.0, 7.2, 7.4, 7.6, 7.8}, 1},
        // +-5 %, with room for many: 7.00, 7.05, ...
        {6.745,
         7.455,
         16,
         0.05,
         {6.75, 6.8, 6.85, 6.9, 6.95, 7.0, 7.05, 7.1, 7.15, 7.2, 7.25, 7.3, 7.35, 7.4, 7.45},
         2},
        {6.745, 7.455, 8, 0.1, {6.8, 6.9, 7.0, 7.1, 7.2, 7.3, 7.4}, 1},
        // +-1 %.
        {7.029, 7.171, 8, 0.02, {7.04, 7.06, 7.08, 7.1, 7.12, 7.14, 7.16}, 2},
        {3.384, 3.966, 6, 0.1, {3.4, 3.5, 3.6, 3.7, 3.8, 3.9}, 1},
        // Ends on ticks count; a step of 5.
        {0.0, 1.0, 5, 0.5, {0.0, 0.5, 1.0}, 1},
        {1400.0, 15300.0, 6, 5000.0, {5000.0, 10000.0, 15000.0}, 0},
        {-0.3, 0.3, 4, 0.2, {-0.2, 0.0, 0.2}, 1},
        // Nothing to mark.
        {1.0, 1.0, 5, 0.0, {}, 0},
        {2.0, 1.0, 5, 0.0, {}, 0},
        {nan, 1.0, 5, 0.0, {}, 0},
        {0.0, inf, 5, 0.0, {}, 0},
        {0.0, 1.0, 0, 0.0, {}, 0},
    };
    // Ranges far from the axis's usual ones end too, with ticks inside.
    for (const auto& [lo, hi] : {std::pair{1e300, 1e300 * (1 + 1e-15)}, std::pair{-1e308, 1e307},
                                 std::pair{0.0, 1e-320}, std::pair{1e-300, 3e-300}}) {
        const AxisTicks got = niceTicks(lo, hi, 6);
        EXPECT_LE(got.values.size(), 6u) << lo << " .. " << hi;
        for (const double v : got.values) {
            EXPECT_GE(v, lo);
            EXPECT_LE(v, hi);
        }
    }
    for (const TicksCase& t : cases) {
        const AxisTicks got = niceTicks(t.lo, t.hi, t.maxTicks);
        EXPECT_DOUBLE_EQ(got.step, t.step) << t.lo << " .. " << t.hi << " / " << t.maxTicks;
        EXPECT_EQ(got.decimals, t.decimals) << t.lo << " .. " << t.hi;
        // Each tick the double nearest its decimal text: 7.05 is 7.05.
        EXPECT_EQ(got.values, t.values) << t.lo << " .. " << t.hi << " / " << t.maxTicks;
    }
}

class SwrSpan : public ::testing::Test {
  protected:
    void SetUp() override {
        load = defaultLoads(defaultDesign())[2];  // 40 m
        const RowAnalysis a = analyzeRow(defaultDesign(), load);
        ASSERT_TRUE(a.match.has_value());
        curve = swrOverFrequency(defaultDesign(), load, a.match->c1, a.match->c2);
        ASSERT_TRUE(curve.ok);
        chart.resize(640, 320);
        chart.setCurve(curve, QStringLiteral("40 m"), false);
        chart.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    }
    void wheel(int delta) {
        const QPointF at(chart.width() / 2.0, chart.height() / 2.0);
        QWheelEvent event(at, chart.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&chart, &event);
    }
    // The frequency the read-out names at x.
    double readFrequency(int x) const {
        const QString text = chart.readoutAt(x);
        return text.section(QLatin1Char(' '), 2, 2).toDouble();
    }

    LoadSpec load;
    SwrCurve curve;
    SwrChart chart;
};

TEST_F(SwrSpan, EachSpanShowsTheRowsFrequencyPlusMinusItWithRoundTicks) {
    const double f0 = load.frequencyMhz;
    for (const double pct : SwrChart::kSpansPct) {
        chart.setSpanPercent(pct);
        EXPECT_EQ(chart.spanBox()->currentData().toDouble(), pct);
        EXPECT_NEAR(chart.lowMhz(), f0 * (1 - pct / 100), 1e-9) << pct;
        EXPECT_NEAR(chart.highMhz(), f0 * (1 + pct / 100), 1e-9) << pct;

        // Round ticks, drawn as their values.
        const AxisTicks& ticks = chart.frequencyTicks();
        ASSERT_GE(ticks.values.size(), 3u) << pct;
        const double mantissa = ticks.step / std::pow(10.0, std::floor(std::log10(ticks.step)));
        EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 ||
                    std::fabs(mantissa - 5) < 1e-9)
            << ticks.step;
        QStringList painted;
        for (const DrawnText& t : textsPainted(chart)) painted << t.text;
        for (const double v : ticks.values) {
            EXPECT_GE(v, chart.lowMhz());
            EXPECT_LE(v, chart.highMhz());
            EXPECT_NEAR(v / ticks.step, std::round(v / ticks.step), 1e-9) << v;
            EXPECT_TRUE(painted.contains(QString::number(v, 'f', ticks.decimals)))
                << QString::number(v, 'f', ticks.decimals).toStdString() << " at +-" << pct;
        }

        // The read-out follows the zoom: the row's frequency in the middle,
        // the ends at the ends (within one computed step).
        const double sample = curve.points[1].frequencyMhz - curve.points[0].frequencyMhz;
        EXPECT_NEAR(readFrequency(static_cast<int>(std::lround(chart.xOf(f0)))), f0, sample);
        const double pixel = (chart.highMhz() - chart.lowMhz()) / 500;
        const int left = static_cast<int>(std::ceil(chart.xOf(chart.lowMhz())));
        const int right = static_cast<int>(std::floor(chart.xOf(chart.highMhz())));
        EXPECT_NEAR(readFrequency(left), chart.lowMhz(), sample + pixel) << pct;
        EXPECT_NEAR(readFrequency(right), chart.highMhz(), sample + pixel) << pct;
        EXPECT_EQ(chart.readoutAt(left - 2), QString()) << pct;
    }
    // The bandwidths stay those of the whole curve.
    EXPECT_TRUE(chart.bandwidthText().contains(QStringLiteral("kHz")));
}

TEST_F(SwrSpan, TheWheelNarrowsAndWidensTheSpanAndTheBoxFollows) {
    EXPECT_EQ(chart.spanPercent(), 10.0);  // as the curve is computed
    const std::vector<std::pair<int, double>> steps = {
        {120, 5.0}, {120, 2.0},  {60, 2.0},    {60, 1.0},
        {120, 1.0}, {-120, 2.0}, {-360, 10.0}, {-120, 10.0},
    };
    for (const auto& [delta, pct] : steps) {
        wheel(delta);
        EXPECT_EQ(chart.spanPercent(), pct) << delta;
        EXPECT_EQ(chart.spanBox()->currentData().toDouble(), pct);
        EXPECT_NEAR(chart.highMhz() - chart.lowMhz(), 2 * load.frequencyMhz * pct / 100, 1e-9);
    }
    // The span stays when another curve comes.
    chart.setSpanPercent(2.0);
    chart.setCurve(curve, QStringLiteral("40 m"), true);
    EXPECT_EQ(chart.spanPercent(), 2.0);
    EXPECT_NEAR(chart.lowMhz(), load.frequencyMhz * 0.98, 1e-9);
}

}  // namespace
}  // namespace tuner::test
