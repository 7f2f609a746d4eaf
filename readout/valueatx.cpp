#include "readout/valueatx.h"

#include "chart/seriessearch.h"

double ValueAtX(const kp::Series& series, double x)
{
    // By binary search on X-ordered points, by the scan in index order where set-X broke the order.
    const int i = kp::firstAtOrAfter(series, x);
    return i < 0 ? 0 : series.y(i);
}
