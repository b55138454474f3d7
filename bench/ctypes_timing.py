"""Shared pieces of the ctypes benchmarks of libnumera (bench_filter_*.py):
the library named on the command line, array pointers, and best-of timing.
"""
import ctypes
import sys
import time


def load_library():
    """The libnumera.so given as the first command-line argument."""
    return ctypes.CDLL(sys.argv[1])


def ptr(a):
    """The address of a NumPy array's data, as ctypes passes a pointer."""
    return a.ctypes.data_as(ctypes.c_void_p)


def best(f, reps):
    """The shortest of reps timed calls of f, after one untimed call."""
    f()
    t = []
    for _ in range(reps):
        t0 = time.perf_counter()
        f()
        t.append(time.perf_counter() - t0)
    return min(t)
