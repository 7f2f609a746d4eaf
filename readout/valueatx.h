// The value a followed curve has at an X: what a readout marker is set to.
#pragma once

#include "chart/series.h"

// The Y of the first point, in index order, whose X is not less than x; 0 when there is none.
// A point without a value (a gap) holds NaN, and gives it.
double ValueAtX(const kp::Series& series, double x);
