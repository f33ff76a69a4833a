// The column functions timed against the scalar export they stand for,
// called in a loop over the same 2^20 inputs: temprix_tojul_fixed and
// _column against TOJUL, temprix_tojulian_array and _fromjulian_array
// against _TOJULIAN and _FROMJULIAN, temprix_todate_column against TODATE.
// Keeps the column layouts it builds from the inputs.
#pragma once

#include <vector>

#include "comparisons.h"
#include "inputs.h"

namespace temprix_bench {

// Registers the column benchmarks and returns their pairs (each side's
// time is that of one pass over all kInputCount elements).
std::vector<Pair> register_column_comparisons(const Inputs &in);

// Checks that each column function gives the scalar export's result for
// every element of every input set; prints one line per function and
// returns true when all agree.
bool check_column_agreement(const Inputs &in);

}  // namespace temprix_bench
