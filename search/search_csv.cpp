/*
 * Builds the CSV text of a search's result: a fixed header, then one line per design in the order
 * of result.designs, ranked from 1, with the five coils' turns and lengths, the match counts, the
 * figures, the switch positions and the capacitor choice.
 */
#include "search/search_csv.h"

#include "loads/table.h"

namespace tuner {

std::string searchCsvText(const SearchResult& result) {
    std::string out =
        "rank,n1,n2,n3,n4,n5,l1_mm,l2_mm,l3_mm,l4_mm,l5_mm,antennas_matched,antennas,"
        "rows_matched,rows,worst_efficiency_pct,max_loss_w,max_vpeak_v,switch_positions,"
        "capacitor_choice\n";
    int rank = 0;
    for (const SearchDesign& d : result.designs) {
        out += std::to_string(++rank);
        // All five turns come first, then all five lengths, each in the coils' order, as the
        // header's n1..n5 and l1_mm..l5_mm.
        for (const CoilGeometry& c : d.winding.coils) out += ',' + csvNumber(c.turns);
        for (const CoilGeometry& c : d.winding.coils) out += ',' + csvNumber(c.lengthMm);
        out += ',' + std::to_string(d.antennasMatched) + ',' + std::to_string(d.antennas);
        out += ',' + std::to_string(d.rowsMatched) + ',' + std::to_string(d.rowCount);
        // The trailing comma opens the capacitor_choice field, so every line has the header's 20
        // fields even when that field stays empty.
        out += ',' + csvNumber(d.worstEfficiencyPct) + ',' + csvNumber(d.maxLossW) + ',' +
               csvNumber(d.maxPeakV) + ',' + std::to_string(d.switchPositions) + ',';
        // The capacitor choice of the search space, counted from 1; empty
        // where the space offers none (the design's own capacitors).
        if (d.capacitorChoice >= 0) out += std::to_string(d.capacitorChoice + 1);
        out += '\n';
    }
    return out;
}

}  // namespace tuner
