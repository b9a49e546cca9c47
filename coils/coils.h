#pragma once
// The coil model: self-inductances (Wheeler), winding resistances and mutual
// inductances (report/coil_report.h shows them). Every operation that can fail
// raises FloatError at the operation where it fails.

#include "common/fp.h"  // FloatError, raised by the computations below
#include "common/state.h"

namespace tuner {

// Wheeler's formula in centimetres; result in henry.
double selfInductance(double diameter, double turns, double coilLength);

// Copper resistance of a winding of `turns` turns of diameter `diameter` cm; ohm.
double windingResistance(double diameter, double turns);

// The three-term series for two coils on one axis (all lengths in cm).
double couplingSum(double s, double lF, double a, double lP);

// Computes L1..L5 into state.coils[].inductance, all five before returning.
void computeSelfInductances(TunerNetwork& state);

// L12, L23 and the six mutual inductances, in their fixed order.
void computeMutualInductances(TunerNetwork& state);

// R1..R5 into state.windingR.
void computeWindingResistances(TunerNetwork& state);

}  // namespace tuner
