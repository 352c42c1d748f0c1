#!/usr/bin/env python3
"""Runs scripts/bench-summary on a small results folder: each figure beside its aim, the skipped
benchmarks, the peers' ratios and the count of figures outside their aims.

    bench_summary_test.py PATH_OF_BENCH_SUMMARY
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None


def entry(name, real_time=1.0, time_unit="ms", **counters):
    benchmark = {"name": name, "run_type": "iteration", "iterations": 5, "real_time": real_time,
                 "cpu_time": real_time, "time_unit": time_unit, "repetitions": 1, "threads": 1}
    benchmark.update(counters)
    return benchmark


# Per program: its benchmarks, then what it printed.
RESULTS = {
    "ColdStartBench": ([
        entry("BM_ColdStart", real_time=63.6, aim_s=0.5, within_aim=1),
        entry("BM_ColdStartToTown", first_frame_s=0.097, shown_s=0.148, paced_shown_s=9.49, aim_s=0.5,
              within_aim=1),
        {"name": "BM_FirstPresentAuto", "run_type": "iteration", "error_occurred": True,
         "error_message": "no display (run under xvfb-run)"},
    ],  # In colour, the table's last reset leads the first ratio line.
     "\x1b[0;32mBM_FirstPresentSdlPeer \x1b[m\x1b[0;33m 80.0 ms\x1b[m\n"
     "\x1b[mratio BM_FirstPresentAuto / BM_FirstPresentSdlPeer = 2.50  aim <= 2.00  within_aim 0  (peer: SDL2)\n"),
    "LevelSimulationBench": ([
        entry("StressLevel", times_real_time=18.0, cpu_times_real_time=30.0, p99_ms=1.5, cpu_p99_ms=1.0,
              mean_ms=0.5, aim_times_real_time=20, aim_p99_ms=2, within_aim=0),
    ], ""),
    "PlayThroughMemoryBench": ([
        entry("BM_PlayThroughPeakMemory", town_mb=77.8, peak_mb=96.3, credits_mb=96.3, aim_mb=150, within_aim=1),
        entry("BM_SdlPicturesPeakMemoryContext", peak_mb=195.0, pictures=424),
    ], ""),
    "LevelFrameBench": ([
        entry("LevelFrame", board_frame_ms=0.5, ms_per_frame=2.1, cpu_ms_per_frame=2.0, aim_ms=5, within_aim=1),
        dict(entry("LevelFrame_mean", ms_per_frame=9.0, aim_ms=5, within_aim=0), run_type="aggregate",
             aggregate_name="mean"),
    ], "ratio Ours / Peer = 0.80  aim <= 1.00  within_aim 1  (peer: SDL2)\nratio A / B = 3.8  no aim  (the floor)\n"),
    "IdleCpuBench": ([
        entry("stillScreen/Direct3D9", ours_cpu_ms_per_frame=1.0, peer_cpu_ms_per_frame=2.0, cpu_ratio=0.5, aim=1.5,
              within_aim=1),
    ], ""),
}


class BenchSummary(unittest.TestCase):
    def summary(self):
        with tempfile.TemporaryDirectory() as folder:
            for program, (benchmarks, log) in RESULTS.items():
                with open(os.path.join(folder, program + ".json"), "w", encoding="utf-8") as out:
                    json.dump({"context": {}, "benchmarks": benchmarks}, out)
                with open(os.path.join(folder, program + ".log"), "w", encoding="utf-8") as out:
                    out.write(log)
            # A program that wrote no results (it skipped itself) is passed over.
            with open(os.path.join(folder, "D3DDrawImageBench.log"), "w", encoding="utf-8") as out:
                out.write("D3DDrawImageBench: the Direct3D 9 window did not start; skipped\n")
            done = subprocess.run([sys.executable, SCRIPT, folder], capture_output=True, text=True, check=True)
            return done.stdout.splitlines()

    def test_each_figure_stands_beside_its_aim(self):
        lines = self.summary()
        expected = [
            "ColdStartBench  BM_ColdStart  time 63.6 ms  aim_s 0.5  within_aim 1",
            "ColdStartBench  BM_ColdStartToTown  first_frame_s 0.097  aim_s 0.5  within_aim 1",
            "IdleCpuBench  stillScreen/Direct3D9  cpu_ratio 0.5  aim 1.5  within_aim 1",
            "LevelFrameBench  LevelFrame  ms_per_frame 2.1  aim_ms 5  within_aim 1",
            "LevelSimulationBench  StressLevel  p99_ms 1.5  aim_p99_ms 2  times_real_time 18  "
            "aim_times_real_time 20  within_aim 0",
            "PlayThroughMemoryBench  BM_PlayThroughPeakMemory  peak_mb 96.3  aim_mb 150  within_aim 1",
        ]
        for line in expected:
            self.assertIn(line, lines)

    def test_skipped_benchmarks_and_ratios_are_listed_and_the_misses_counted(self):
        lines = self.summary()
        self.assertIn("ColdStartBench  BM_FirstPresentAuto  skipped: no display (run under xvfb-run)", lines)
        self.assertIn("ColdStartBench  ratio BM_FirstPresentAuto / BM_FirstPresentSdlPeer = 2.50  aim <= 2.00  "
                      "within_aim 0  (peer: SDL2)", lines)
        self.assertIn("LevelFrameBench  ratio Ours / Peer = 0.80  aim <= 1.00  within_aim 1  (peer: SDL2)", lines)
        # Without an aim, neither a benchmark nor a ratio is a figure of the summary; nor is an
        # aggregate but the median.
        self.assertFalse(any("SdlPicturesPeakMemoryContext" in line for line in lines))
        self.assertFalse(any("no aim" in line for line in lines))
        self.assertFalse(any("LevelFrame_mean" in line for line in lines))
        self.assertEqual(lines[-1], "figures outside their aims: 2")


if __name__ == "__main__":
    SCRIPT = sys.argv.pop(1)
    unittest.main()
