#pragma once
// The designs of a search as CSV, for `tuner --optimize`.

#include <string>

#include "search/search.h"

namespace tuner {

// A header, then one line per design, best first:
//   rank,n1,n2,n3,n4,n5,l1_mm,l2_mm,l3_mm,l4_mm,l5_mm,antennas_matched,
//   antennas,rows_matched,rows,worst_efficiency_pct,max_loss_w,max_vpeak_v,
//   switch_positions,capacitor_choice
// capacitor_choice counts the space's choices from 1 and is empty where the
// space offers none. Numbers with "." and 10 significant digits; a figure not known is empty.
std::string searchCsvText(const SearchResult& result);

}  // namespace tuner
