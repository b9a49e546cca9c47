// A program on the core alone: two designs analysed on two threads at once,
// printing both matched settings. Exits 1 where either finds no match.

#include <cstdio>
#include <thread>

#include "model/analysis.h"

int main() {
    using namespace tuner;
    TunerDesign second = defaultDesign();
    second.frequencyMhz = 7.1;
    second.antennaR = 60;
    second.antennaX = -20;
    second.coils[3].turns = 2;

    TunerAnalysis a, b;
    std::thread ta([&] { a = analyze(defaultDesign()); });
    std::thread tb([&] { b = analyze(second); });
    ta.join();
    tb.join();
    for (const TunerAnalysis* r : {&a, &b}) {
        if (!r->result.match || !r->result.match->matched) return 1;
        std::printf("%.4g MHz, %g%+gj ohm: C1 = %.2f pF, C2 = C3 = %.2f pF, SWR %.3f\n",
                    r->design.frequencyMhz, r->design.antennaR, r->design.antennaX,
                    r->result.match->c1 * 1e12, r->result.match->c2 * 1e12, r->result.match->swr);
    }
    return 0;
}
