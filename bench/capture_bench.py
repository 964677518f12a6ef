#!/usr/bin/env python3
"""Times a whole-screen capture to JPEG by the client's engine against scrot, maim and ImageMagick
import, each as a whole process on the same private X server, and prints the ratios.

Usage: python3 bench/capture_bench.py [build folder]   (default: build/release)
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SIZES = [
    # (width, height, monitors as (w, h, x, y))
    (3840, 1080, [(1920, 1080, 0, 0), (1920, 1080, 1920, 0)]),
    (7680, 2160, [(3840, 2160, 0, 0), (3840, 2160, 3840, 0)]),
]
RUNS = 7


def start_display(width, height, monitors, workdir):
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
         "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=open(os.path.join(workdir, "xvfb.log"), "w"))
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):  # the server writes the number, then a line end
        chunk = os.read(read_end, 32)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    number = number.decode().strip()
    env = dict(os.environ, DISPLAY=f":{number}")
    for _ in range(50):  # the server may take a moment to accept its first client
        if subprocess.run(["xrandr", "-q"], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0:
            break
        time.sleep(0.1)
    for i, (w, h, x, y) in enumerate(monitors):
        subprocess.run(["xrandr", "--setmonitor", f"M{i}", f"{w}/508x{h}/286+{x}+{y}",
                        "screen" if i == 0 else "none"], env=env, check=True,
                       stdout=subprocess.DEVNULL)
    return server, env


def run_once(command, env):
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError(f"{command[0]} failed")
    return elapsed * 1000.0, usage.ru_maxrss / 1024.0


def measure(command, env):
    run_once(command, env)  # warm the caches
    results = [run_once(command, env) for _ in range(RUNS)]
    return statistics.median(t for t, _ in results), max(m for _, m in results)


def in_process(bench, mode, env):
    out = subprocess.run([bench, mode, "20"], env=env, check=True, capture_output=True, text=True)
    return float(out.stdout.strip())


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/release"
    bench = os.path.abspath(os.path.join(build, "bin", "capture_bench"))
    if not os.access(bench, os.X_OK):
        sys.exit(f"{bench} not found: build it first (cmake --preset release && "
                 "cmake --build --preset release --target capture_bench)")
    workdir = tempfile.mkdtemp(prefix="tx-bench.")
    out = os.path.join(workdir, "shot.jpg")
    tools = [
        ("ours", [bench, "shot", out]),
        ("scrot", ["scrot", "-o", "-q", "75", out]),
        ("maim", ["maim", "-f", "jpg", out]),
        ("import", ["import", "-window", "root", "-quality", "75", out]),
    ]
    ok = True
    try:
        for width, height, monitors in SIZES:
            server, env = start_display(width, height, monitors, workdir)
            try:
                subprocess.run([bench, "paint"], env=env, check=True)
                raw_mb = width * height * 4 / 2**20
                print(f"\n{width} x {height} ({len(monitors)} monitors), raw image {raw_mb:.1f} MiB,"
                      f" median of {RUNS} runs")
                print(f"{'program':<8} {'ms':>9} {'x ours':>8} {'peak MiB':>9} {'x raw':>7}")
                timings = {}
                for name, command in tools:
                    if shutil.which(command[0]) is None and not os.access(command[0], os.X_OK):
                        print(f"{name:<8} not installed")
                        continue
                    ms, peak = measure(command, env)
                    timings[name] = (ms, peak)
                ours_ms, ours_peak = timings["ours"]
                for name, (ms, peak) in timings.items():
                    print(f"{name:<8} {ms:9.1f} {ms / ours_ms:8.2f} {peak:9.1f} {peak / raw_mb:7.2f}")
                others = [ms for name, (ms, _) in timings.items() if name != "ours"]
                speedup = min(others) / ours_ms if others else float("nan")
                floor = in_process(bench, "floor", env)
                engine = in_process(bench, "loop", env)
                print(f"in one process: capture + JPEG {engine:.1f} ms, "
                      f"XShmGetImage + tjCompress2 alone {floor:.1f} ms, ratio {engine / floor:.2f}")
                checks = [
                    (f"at least 5 x faster than the fastest other program ({speedup:.2f} x)",
                     speedup >= 5),
                    (f"peak memory under 2.5 x the raw image ({ours_peak / raw_mb:.2f} x)",
                     ours_peak < 2.5 * raw_mb),
                    (f"within 1.5 x of the floor ({engine / floor:.2f} x)", engine <= 1.5 * floor),
                ]
                for text, passed in checks:
                    print(f"  {'met' if passed else 'MISSED'}: {text}")
                    ok &= passed
            finally:
                server.terminate()
                server.wait()
    finally:
            shutil.rmtree(workdir, ignore_errors=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
