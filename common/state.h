#pragma once
// Everything one calculation step hands to the next. A plain record of fixed
// size: the window allocates it once, all zero, and every run overwrites it.
// Coils and resistances are stored L1 first (index 0); grid cells and mesh
// rows are numbered from 1 through their accessors.

#include <array>
#include <cstddef>

#include "common/grid_axis.h"

namespace tuner {

// The complex network system of one capacitor setting: six equations in six
// branch currents, held as separate real and imaginary parts. The arrays have
// room for ten unknowns; only rows and columns 1 to 6 are used. Rows and
// columns are numbered from 1, as in the equations; the accessors map them.
struct TMeshSystem {
    static constexpr int kRoom = 10;
    static constexpr int kUsed = 6;

    double coeffRe[kRoom][kRoom];
    double coeffIm[kRoom][kRoom];
    double rhsRe[kRoom];
    double rhsIm[kRoom];

    double& re(int row, int col) { return coeffRe[row - 1][col - 1]; }
    double& im(int row, int col) { return coeffIm[row - 1][col - 1]; }
    double re(int row, int col) const { return coeffRe[row - 1][col - 1]; }
    double im(int row, int col) const { return coeffIm[row - 1][col - 1]; }
    double& bRe(int row) { return rhsRe[row - 1]; }
    double& bIm(int row) { return rhsIm[row - 1]; }
    double bRe(int row) const { return rhsRe[row - 1]; }
    double bIm(int row) const { return rhsIm[row - 1]; }
};

// The transmitter: 70 V, the voltage for 100 W into 50 ohm.
constexpr double sourceVoltage = 70.0;

// The copper winding wire of the schematic: 1.5 mm across.
constexpr double kWireDiameter = 1.5e-3;       // m
constexpr double kCopperResistivity = 1.8e-8;  // ohm m

struct TCoil {
    double diameter = 0.0;    // cm
    double coilLength = 0.0;  // cm
    double turns = 0.0;
    double inductance = 0.0;  // H
};

constexpr int kGridRoom = 60;  // cells per axis held
constexpr int kGridSize = 50;  // cells per axis swept

struct TResultGrid {
    double cells[kGridRoom][kGridRoom];  // [C1 step][C2 step], both from 1
    double gridMax;
    double gridMin;

    double& cell(int i, int j) { return cells[i - 1][j - 1]; }
    double cell(int i, int j) const { return cells[i - 1][j - 1]; }
};

// The network's element values: everything a solution of one capacitor
// setting reads besides the setting itself. Small enough to copy per thread
// or per probe; the solving functions of network/ and match/ take it.
struct TunerNetwork {
    std::array<TCoil, 5> coils;           // L1 .. L5
    std::array<double, 5> windingR;       // ohm, R1 .. R5
    double L12, L23;                      // H
    double M12, M13, M14, M23, M24, M34;  // H
    double antennaR, antennaX;            // ohm
    double freq;                          // Hz
    double omega;                         // rad/s
    double c1Min, c1Max;                  // F
    double c2Min, c2Max;                  // F, also the range of C3

    TCoil& coil(int k) { return coils[static_cast<std::size_t>(k - 1)]; }
    const TCoil& coil(int k) const { return coils[static_cast<std::size_t>(k - 1)]; }
};

// A worker's own network, on cache lines of its own, so that workers side by
// side never write to one line.
struct alignas(64) WorkerNetwork {
    TunerNetwork network{};
};

// What a sweep leaves: its cells per axis, its steps and the four result
// grids with their trackers.
struct SweepGrids {
    int gridSize;
    double c1Step, c2Step;  // F
    TResultGrid gridReI, gridImI, gridReZ, gridImZ;

    // The cells per axis that may be read: gridSize, but never beyond the
    // grids' room.
    int cellsPerAxis() const {
        return gridSize < 0 ? 0 : gridSize < kGridRoom ? gridSize : kGridRoom;
    }
};

// The window's record of one run: the network, the setting being solved with
// the system its solution leaves (the solver's scratch), and the sweep.
struct TCircuitState : TunerNetwork, SweepGrids {
    double c1, c2, c3;  // F, the setting being solved
    TMeshSystem mesh;

    // The axes of the sweep: C1 and C2 = C3 from their first bounds in
    // their steps (farad).
    GridAxis c1Axis() const { return {c1Min, c1Step}; }
    GridAxis c2Axis() const { return {c2Min, c2Step}; }
};

}  // namespace tuner
