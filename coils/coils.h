#pragma once
// The coil model: self-inductances (Wheeler), winding resistances, mutual
// inductances, and the texts that show them. Every operation that can fail
// raises FloatError at the operation where it fails.

#include <string>

#include "common/canvas.h"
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
void computeSelfInductances(TCircuitState& state);

// The caption of the row label of coil k (1..5) for the inductance in henry.
std::string inductanceCaption(int k, double inductance);

// L12, L23 and the six mutual inductances, in their fixed order.
void computeMutualInductances(TCircuitState& state);

// The heading and six lines of mutual inductances at (355, 90), (380, 110..185).
// Each line first gives back to the background what a longer line of an
// earlier run left beyond it, up to the plot's frame.
void drawMutualInductances(ICanvas& canvas, const TCircuitState& state);

// R1..R5 into state.windingR.
void computeWindingResistances(TCircuitState& state);

// "R1=   6.40 miliOhm" and so on for coil k (1..5), resistance in ohm.
std::string resistanceText(int k, double resistance);

// The five resistance lines at (255, 60), (255, 108) ... (255, 252). Each
// first gives back to the background what a longer line of an earlier run
// left, up to the mutual inductances' column or the plot's frame.
void drawWindingResistances(ICanvas& canvas, const TCircuitState& state);

}  // namespace tuner
