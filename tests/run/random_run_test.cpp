// Whole runs on randomly typed entries: typical values, zero, negatives, tiny
// and huge magnitudes, separators in odd places, letters and blanks. Every
// run either completes or ends with a FloatError; after every failing run, a
// run with the default entries leaves exactly the state and the drawing that
// a fresh calculator's first run leaves: nothing of the failure lingers.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/fp.h"
#include "common/state.h"
#include "run/calculator.h"
#include "tests/support/fake_controls.h"
#include "tests/support/random.h"
#include "tests/support/recording_canvas.h"

namespace tuner::test {
namespace {

// Draws the text of one entry.
class EntryTexts {
  public:
    explicit EntryTexts(std::uint64_t seed) : random_(seed) {}

    std::string next(const std::string& typical) {
        switch (pick(12)) {
            case 0:
                return "0";
            case 1:
                return std::string("-").append(typical);
            case 2:
                return std::string("1e-").append(std::to_string(pick(320)));  // tiny, down to zero
            case 3:
                return std::to_string(1 + pick(9)).append("e").append(std::to_string(pick(320)));
            case 4:
                return "";
            case 5:
                return insertAt(typical, pick(typical.size() + 1), pick(2) ? "." : ",");
            case 6:
                return insertAt(typical, pick(typical.size() + 1), kLetters[pick(kLetterCount)]);
            case 7:
                return insertAt(typical, pick(typical.size() + 1), " ");
            case 8:
                return std::to_string(pick(100000)).append(".").append(std::to_string(pick(1000)));
            default:
                return typical;
        }
    }

  private:
    static constexpr int kLetterCount = 6;
    static constexpr const char* kLetters[kLetterCount] = {"a", "E", "e", "\xC2\xB5", "-", "+"};

    std::size_t pick(std::size_t n) {
        return static_cast<std::size_t>(random_.integer(0, static_cast<int>(n) - 1));
    }
    static std::string insertAt(const std::string& text, std::size_t at, const char* what) {
        std::string out = text.substr(0, at);
        out.append(what);
        out.append(text, at);
        return out;
    }

    Random random_;
};

// The parts of the state that a run writes, compared exactly.
void expectSameState(const TCircuitState& a, const TCircuitState& b) {
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(a.coil(k).diameter, b.coil(k).diameter);
        EXPECT_EQ(a.coil(k).coilLength, b.coil(k).coilLength);
        EXPECT_EQ(a.coil(k).turns, b.coil(k).turns);
        EXPECT_EQ(a.coil(k).inductance, b.coil(k).inductance);
    }
    EXPECT_EQ(a.windingR, b.windingR);
    const double scalarsA[] = {a.L12,   a.L23,      a.M12,      a.M13,    a.M14,   a.M23,   a.M24,
                               a.M34,   a.antennaR, a.antennaX, a.freq,   a.omega, a.c1Min, a.c1Max,
                               a.c2Min, a.c2Max,    a.c1Step,   a.c2Step, a.c1,    a.c2,    a.c3};
    const double scalarsB[] = {b.L12,   b.L23,      b.M12,      b.M13,    b.M14,   b.M23,   b.M24,
                               b.M34,   b.antennaR, b.antennaX, b.freq,   b.omega, b.c1Min, b.c1Max,
                               b.c2Min, b.c2Max,    b.c1Step,   b.c2Step, b.c1,    b.c2,    b.c3};
    for (std::size_t k = 0; k < std::size(scalarsA); ++k) EXPECT_EQ(scalarsA[k], scalarsB[k]) << k;
    EXPECT_EQ(a.gridSize, b.gridSize);
    EXPECT_EQ(0, std::memcmp(&a.mesh, &b.mesh, sizeof a.mesh));
    for (auto grid : {&TCircuitState::gridReI, &TCircuitState::gridImI, &TCircuitState::gridReZ,
                      &TCircuitState::gridImZ}) {
        EXPECT_EQ(0, std::memcmp((a.*grid).cells, (b.*grid).cells, sizeof(a.*grid).cells));
        EXPECT_EQ((a.*grid).gridMax, (b.*grid).gridMax);
        EXPECT_EQ((a.*grid).gridMin, (b.*grid).gridMin);
    }
}

void expectSameDrawing(const RecordingCanvas& a, const RecordingCanvas& b) {
    ASSERT_EQ(a.ops.size(), b.ops.size());
    for (std::size_t k = 0; k < a.ops.size(); ++k) {
        const CanvasOp& x = a.ops[k];
        const CanvasOp& y = b.ops[k];
        ASSERT_TRUE(x.kind == y.kind && x.x == y.x && x.y == y.y && x.x2 == y.x2 && x.y2 == y.y2 &&
                    x.text == y.text && x.color == y.color)
            << "operation " << k;
    }
}

TEST(RandomRuns, NothingOfAFailedRunLingers) {
    // What a fresh calculator's first default run leaves.
    FakeControls freshControls;
    RecordingCanvas freshCanvas;
    Calculator fresh(freshControls, freshCanvas);
    fresh.Button1Click();
    ASSERT_TRUE(fresh.match().has_value());

    FakeControls controls;
    RecordingCanvas canvas;
    Calculator calc(controls, canvas);
    EntryTexts texts(20261217);
    int completed = 0, failed = 0;
    for (int run = 0; run < 300; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        controls.entries = defaultEntryTexts();
        // A few entries of each run are drawn; the rest keep their defaults.
        for (int k = 0; k < 4; ++k) {
            const int edit = 1 + (run * 7 + k * 5) % 22;
            controls.entries[edit] = texts.next(defaultEntryTexts().at(edit));
        }
        try {
            calc.Button1Click();
            ++completed;
            continue;
        } catch (const FloatError&) {
            ++failed;
        }
        EXPECT_FALSE(calc.match().has_value());

        controls.entries = defaultEntryTexts();
        canvas.clear();
        ASSERT_NO_THROW(calc.Button1Click());
        expectSameState(calc.calcState(), fresh.calcState());
        expectSameDrawing(canvas, freshCanvas);
        EXPECT_EQ(controls.entries, freshControls.entries);
        EXPECT_EQ(controls.labels, freshControls.labels);
        ASSERT_TRUE(calc.match().has_value());
        EXPECT_EQ(calc.match()->c1, fresh.match()->c1);
        EXPECT_EQ(calc.match()->c2, fresh.match()->c2);
    }
    // The draw covers both outcomes.
    EXPECT_GT(completed, 30);
    EXPECT_GT(failed, 30);
}

}  // namespace
}  // namespace tuner::test
