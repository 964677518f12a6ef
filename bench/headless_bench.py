"""Samples a running process once a second: its CPU time and resident memory.

    python3 bench/headless_bench.py PIDFILE SECONDS

Waits for PIDFILE to name the process, skips its first 20 seconds (start-up and login), then
prints the average CPU use over SECONDS as a share of one core, and the resident memory: the
median and the largest sample, and the median of the samples outside the seconds around a
screenshot (a capture briefly holds the images).
"""

import os
import statistics
import sys
import time

WARM_UP = 20


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def resident_mib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def main():
    pidfile, seconds = sys.argv[1], int(sys.argv[2])
    for _ in range(600):
        if os.path.getsize(pidfile) > 0:
            break
        time.sleep(0.1)
    pid = int(open(pidfile).read())
    time.sleep(WARM_UP)
    start_cpu, start = cpu_seconds(pid), time.monotonic()
    samples = []
    last_cpu = start_cpu
    while time.monotonic() - start < seconds:
        time.sleep(1)
        cpu = cpu_seconds(pid)
        samples.append((resident_mib(pid), cpu - last_cpu))
        last_cpu = cpu
    elapsed = time.monotonic() - start
    used = last_cpu - start_cpu
    resident = [r for r, _ in samples]
    # A second that used more than 50 ms of CPU time was a capture or an upload.
    quiet = [r for r, c in samples if c < 0.05] or resident
    print(f"headless client over {elapsed:.0f} s: CPU {100 * used / elapsed:.3f} % of one core "
          f"({used:.2f} s)")
    print(f"resident memory: median {statistics.median(resident):.1f} MiB, "
          f"largest {max(resident):.1f} MiB, between screenshots {statistics.median(quiet):.1f} MiB")


if __name__ == "__main__":
    main()
