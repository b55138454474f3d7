/* libnumera: fast Fourier transforms, digital filters and correlation,
 * sparse direct solvers, and a parallel dense LU behind LAPACK's drivers.
 *
 * Include this header for everything, or the area headers one by one.
 * Link with `pkg-config --libs numera` or CMake's find_package(numera)
 * and the target numera::numera. */
#ifndef NUMERA_NUMERA_H
#define NUMERA_NUMERA_H

#include <numera/fft/fft.h>
#include <numera/filter/filter.h>
#include <numera/lu/lu.h>
#include <numera/sparse/sparse.h>
#include <numera/sparse/skyline/skyline.h>

#endif
