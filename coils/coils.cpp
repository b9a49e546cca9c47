#include "coils/coils.h"

#include <cstddef>
#include <numbers>

#include "common/fp.h"

namespace tuner {

namespace {

constexpr double kInchesPerCm = 0.3937;
// m², of the 1.5 mm wire (kWireDiameter); written out, as pi d^2 / 4 rounds
// one unit in the last place away from it.
constexpr double kWireCrossSection = 1.7671458676442588e-6;
constexpr double kSeriesPrefactor = 0.00987;  // series in cm gives microhenry
constexpr double kMicro = 1e6;

// x raised to a small whole power by repeated checked products, left to right.
double power(double x, int exponent) {
    double r = x;
    for (int i = 1; i < exponent; ++i) r = fp::mul(r, x);
    return r;
}

// The prefactor of a series coupling: 0.00987 × a⁴ × nF × nP / lF / lP.
double seriesPrefactor(double a, double nF, double nP, double lF, double lP) {
    double m = fp::mul(kSeriesPrefactor, power(a, 4));
    m = fp::mul(m, nF);
    m = fp::mul(m, nP);
    m = fp::div(m, lF);
    return fp::div(m, lP);
}

}  // namespace

double selfInductance(double diameter, double turns, double coilLength) {
    double numerator = fp::mul(kInchesPerCm, diameter);
    numerator = fp::div(numerator, 2.0);
    numerator = fp::mul(numerator, diameter);
    numerator = fp::div(numerator, 2.0);
    numerator = fp::mul(numerator, turns);
    numerator = fp::mul(numerator, turns);

    double denominator = fp::mul(9.0, diameter);
    denominator = fp::div(denominator, 2.0);
    denominator = fp::add(denominator, fp::mul(10.0, coilLength));

    const double microHenry = fp::div(numerator, denominator);
    return fp::div(microHenry, kMicro);
}

double windingResistance(double diameter, double turns) {
    double r = fp::mul(std::numbers::pi, diameter);
    r = fp::mul(r, turns);
    r = fp::div(r, 100.0);  // wire length in metres
    r = fp::div(r, kWireCrossSection);
    return fp::mul(r, kCopperResistivity);
}

double couplingSum(double s, double lF, double a, double lP) {
    // Each step is its own statement so that the operations run, and fail, in
    // exactly this order.
    const double halfField = fp::div(lF, 2.0);
    const double x1 = fp::sub(s, halfField);  // to the near end of the field coil
    const double x2 = fp::add(s, halfField);  // to the far end

    const double a2 = fp::mul(a, a);
    const double x1sq = fp::mul(x1, x1);
    const double x2sq = fp::mul(x2, x2);
    const double r1 = fp::sqrt(fp::add(x1sq, a2));
    const double r2 = fp::sqrt(fp::add(x2sq, a2));

    // T1 = (2 / a²) × (x2 / r2 − x1 / r1)
    const double t1Factor = fp::div(2.0, a2);
    const double t1Far = fp::div(x2, r2);
    const double t1Near = fp::div(x1, r1);
    const double t1 = fp::mul(t1Factor, fp::sub(t1Far, t1Near));

    // T2 = ½ × (x1 / r1⁵ − x2 / r2⁵)
    const double t2Near = fp::div(x1, power(r1, 5));
    const double t2Far = fp::div(x2, power(r2, 5));
    const double t2 = fp::mul(0.5, fp::sub(t2Near, t2Far));

    // P2 = (a² × lP / 2) × (3 − lP² / a²)
    const double lP2 = fp::mul(lP, lP);
    const double p2Factor = fp::div(fp::mul(a2, lP), 2.0);
    const double p2 = fp::mul(p2Factor, fp::sub(3.0, fp::div(lP2, a2)));

    // T3 = −(a² / 8) × [(x1 / r1⁹)(3 − 4x1² / a²) − (x2 / r2⁹)(3 − 4x2² / a²)]
    const double t3Factor = -fp::div(a2, 8.0);
    const double nearRatio = fp::div(x1, power(r1, 9));
    const double nearTerm = fp::mul(nearRatio, fp::sub(3.0, fp::div(fp::mul(4.0, x1sq), a2)));
    const double farRatio = fp::div(x2, power(r2, 9));
    const double farTerm = fp::mul(farRatio, fp::sub(3.0, fp::div(fp::mul(4.0, x2sq), a2)));
    const double t3 = fp::mul(t3Factor, fp::sub(nearTerm, farTerm));

    // P3 = (a⁴ × lP / 2) × (2.5 − 2.5 × lP² / a² + lP⁴ / (6 × a⁴))
    const double a4 = power(a, 4);
    const double p3Factor = fp::div(fp::mul(a4, lP), 2.0);
    double bracket = fp::sub(2.5, fp::div(fp::mul(2.5, lP2), a2));
    const double lP4 = power(lP, 4);
    bracket = fp::add(bracket, fp::div(lP4, fp::mul(6.0, a4)));
    const double p3 = fp::mul(p3Factor, bracket);

    double sum = fp::mul(t1, lP);
    sum = fp::add(sum, fp::mul(t2, p2));
    return fp::add(sum, fp::mul(t3, p3));
}

void computeSelfInductances(TunerNetwork& state) {
    for (TCoil& c : state.coils) c.inductance = selfInductance(c.diameter, c.turns, c.coilLength);
}

void computeMutualInductances(TunerNetwork& state) {
    const TCoil& c1 = state.coil(1);
    const TCoil& c2 = state.coil(2);
    const TCoil& c3 = state.coil(3);
    const TCoil& c4 = state.coil(4);

    // L1, L2 and L3 are sections of one winding: they all take the diameter of L1.
    const double d = c1.diameter;
    double turns = fp::add(c1.turns, c2.turns);
    double length = fp::add(c1.coilLength, c2.coilLength);
    state.L12 = selfInductance(d, turns, length);
    turns = fp::add(c2.turns, c3.turns);
    length = fp::add(c2.coilLength, c3.coilLength);
    state.L23 = selfInductance(d, turns, length);

    // Neighbouring sections: half of what the joined winding has beyond the two.
    state.M12 = fp::div(fp::sub(fp::sub(state.L12, c1.inductance), c2.inductance), 2.0);
    state.M23 = fp::div(fp::sub(fp::sub(state.L23, c2.inductance), c3.inductance), 2.0);

    // The link coil lies along L3: complete coupling.
    state.M34 = fp::sqrt(fp::mul(c3.inductance, c4.inductance));

    const double a = fp::div(d, 2.0);

    // L1 to L3: centres half of L1, all of L2 and half of L3 apart.
    double s = fp::add(fp::div(c1.coilLength, 2.0), c2.coilLength);
    s = fp::add(s, fp::div(c3.coilLength, 2.0));
    const double s13 = couplingSum(s, c1.coilLength, a, c3.coilLength);
    state.M13 = fp::div(
        fp::mul(seriesPrefactor(a, c1.turns, c3.turns, c1.coilLength, c3.coilLength), s13), kMicro);

    // L1 to L4 reuses the L1-L3 series; only the prefactor takes the link coil's size.
    const double a4 = fp::div(c4.diameter, 2.0);
    state.M14 =
        fp::div(fp::mul(seriesPrefactor(a4, c1.turns, c4.turns, c1.coilLength, c4.coilLength), s13),
                kMicro);

    // L2 to L4: the link coil is centred on L3.
    s = fp::div(c2.coilLength, 2.0);
    s = fp::add(s, fp::div(c4.coilLength, 2.0));
    const double s24 = couplingSum(s, c2.coilLength, a, c4.coilLength);
    state.M24 = fp::div(
        fp::mul(seriesPrefactor(a, c2.turns, c4.turns, c2.coilLength, c4.coilLength), s24), kMicro);
}

void computeWindingResistances(TunerNetwork& state) {
    for (std::size_t i = 0; i < state.coils.size(); ++i)
        state.windingR[i] = windingResistance(state.coils[i].diameter, state.coils[i].turns);
}

}  // namespace tuner
