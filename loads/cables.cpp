#include "loads/cables.h"

#include <array>
#include <cmath>
#include <numbers>

namespace tuner {

namespace {

constexpr double kFeetPerMetre = 1.0 / 0.3048;
// dB of a neper: 20 log10(e).
constexpr double kDbPerNeper = 20.0 / std::numbers::ln10;

// k1, k2 (dB per 100 m) of the loss curve through two published points, the
// loss per 100 ft at 10 MHz and at 100 MHz: k1 sqrt(10) + k2 10 = a10 and
// k1 10 + k2 100 = a100, per 100 ft, then scaled to 100 m.
constexpr CableSpec fitted(std::string_view name, double z0, double vf, double at10MhzPer100Ft,
                           double at100MhzPer100Ft) {
    constexpr double sqrt10 = 3.1622776601683795;
    const double k1 = (10.0 * at10MhzPer100Ft - at100MhzPer100Ft) / (10.0 * sqrt10 - 10.0);
    const double k2 = (at10MhzPer100Ft - k1 * sqrt10) / 10.0;
    return {name, z0, vf, k1 * kFeetPerMetre, k2 * kFeetPerMetre};
}

// Nominal figures, typical of the type rather than of one make: impedance,
// velocity factor and matched loss per 100 ft at 10 and at 100 MHz.
// The coaxial cables are the manufacturers' data sheets for the common
// makes (Belden 8240 for RG-58, 8267 for RG-213, 9258 for RG-8X); the
// balanced lines are the transmission-line table of the ARRL Antenna Book
// (300 ohm twin lead, 450 ohm window line of the Wireman 551 kind, 600 ohm
// open wire of #12 wire). A balanced line's loss grows when it is wet.
constexpr std::array<CableSpec, 6> kCables = {
    fitted("RG-58", 50.0, 0.66, 1.4, 4.9),
    fitted("RG-213", 50.0, 0.66, 0.6, 1.9),
    fitted("RG-8X", 50.0, 0.82, 1.0, 3.7),
    fitted("300 ohm twin lead", 300.0, 0.80, 0.3, 1.1),
    fitted("450 ohm ladder line", 450.0, 0.91, 0.1, 0.4),
    fitted("600 ohm open wire", 600.0, 0.95, 0.06, 0.2),
};

}  // namespace

std::span<const CableSpec> knownCables() {
    return kCables;
}

const CableSpec* cableNamed(std::string_view name) {
    for (const CableSpec& c : kCables)
        if (c.name == name) return &c;
    return nullptr;
}

FeedLine lineOf(const CableSpec& cable, double lengthM) {
    FeedLine line;
    line.cable = std::string(cable.name);
    line.impedanceOhm = cable.impedanceOhm;
    line.velocityFactor = cable.velocityFactor;
    line.lengthM = lengthM;
    line.lossK1 = cable.lossK1;
    line.lossK2 = cable.lossK2;
    return line;
}

double matchedLossDbPer100m(double lossK1, double lossK2, double frequencyMhz) {
    return lossK1 * std::sqrt(frequencyMhz) + lossK2 * frequencyMhz;
}

namespace {

// g l: the attenuation and the phase along the whole line.
std::complex<double> gammaLength(const FeedLine& line, double frequencyMhz) {
    const double alphaPerM =
        matchedLossDbPer100m(line.lossK1, line.lossK2, frequencyMhz) / 100.0 / kDbPerNeper;
    const double betaPerM =
        2.0 * std::numbers::pi * frequencyMhz * 1e6 / (line.velocityFactor * kSpeedOfLight);
    return {alphaPerM * line.lengthM, betaPerM * line.lengthM};
}

}  // namespace

std::complex<double> impedanceAtTuner(const FeedLine& line, double frequencyMhz,
                                      std::complex<double> load) {
    if (line.lengthM == 0.0) return load;
    const double z0 = line.impedanceOhm;
    const std::complex<double> t = std::tanh(gammaLength(line, frequencyMhz));
    return z0 * (load + z0 * t) / (z0 + load * t);
}

LineLoss lineLoss(const FeedLine& line, double frequencyMhz, std::complex<double> load) {
    LineLoss loss;
    loss.matchedDb =
        matchedLossDbPer100m(line.lossK1, line.lossK2, frequencyMhz) * line.lengthM / 100.0;
    // The voltage and current at the line's input for 1 A into the load:
    // V = ZL cosh(gl) + Z0 sinh(gl), I = ZL / Z0 sinh(gl) + cosh(gl).
    const std::complex<double> gl = gammaLength(line, frequencyMhz);
    const std::complex<double> ch = std::cosh(gl), sh = std::sinh(gl);
    const double z0 = line.impedanceOhm;
    const std::complex<double> v = load * ch + z0 * sh;
    const std::complex<double> i = load / z0 * sh + ch;
    const double intoLine = (v * std::conj(i)).real();
    const double intoLoad = load.real();
    loss.deliveredFraction = intoLoad / intoLine;
    loss.totalDb = 10.0 * std::log10(intoLine / intoLoad);
    return loss;
}

}  // namespace tuner
