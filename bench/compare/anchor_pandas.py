# SPDX-License-Identifier: GPL-3.0-or-later
# The Python anchors, timed in-process (interpreter start-up excluded):
#   read  REPS FILE...          pandas.read_csv into an integer matrix (missing -> 9999)
#   write REPS FILE OUT         numpy.savetxt(fmt='%5d', delimiter='') of FILE's matrix in
#                               the engine data file's orientation (one line per column)
# Prints "NAME SECONDS" lines, SECONDS the median of REPS runs.
import os
import statistics
import sys
import time

import numpy as np
import pandas as pd


def matrix(path):
    sep = "," if path.endswith(".csv") else "\t"
    frame = pd.read_csv(path, sep=sep, header=None)
    return frame.fillna(9999).to_numpy(dtype=np.int16)


def median_seconds(reps, action):
    times = []
    for _ in range(reps):
        t0 = time.perf_counter()
        action()
        times.append(time.perf_counter() - t0)
    return statistics.median(times)


def main():
    mode, reps = sys.argv[1], int(sys.argv[2])
    if mode == "read":
        for path in sys.argv[3:]:
            matrix(path)  # once to warm the page cache and the library
            print(os.path.basename(path), median_seconds(reps, lambda: matrix(path)))
    elif mode == "write":
        path, out = sys.argv[3], sys.argv[4]
        lines = np.ascontiguousarray(matrix(path).T)
        print(os.path.basename(path),
              median_seconds(reps, lambda: np.savetxt(out, lines, fmt="%5d", delimiter="",
                                                      newline="\r\n")))
    else:
        sys.exit("usage: anchor_pandas.py read|write REPS FILE [OUT]")


main()
