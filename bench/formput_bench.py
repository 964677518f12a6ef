#!/usr/bin/env python3
"""Uploads the same screenshot and webcam image (the two files of the form; the thumbnail never
travels in it) RUNS times over loopback HTTPS into the development service, with formput and with
`curl -F` posting the same fields and files, each as a whole process, and prints the time ratio and
formput's peak memory against the size of the files.

Usage: python3 bench/formput_bench.py [build folder]   (default: build/release)
"""

import os
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request

RUNS = 50
# (label, screenshot bytes, webcam bytes): a dual full-HD screenshot as the client writes it, and
# a large dual 4K one.
SIZES = [
    ("dual full HD", 1_200_000, 45_000),
    ("dual 4K", 6_000_000, 45_000),
]
SEED = """[user]
id = 12
name = bench@example.com
password = pw
projects = 34

[project]
id = 34
name = Bench
"""
FILE_ID = "12_1765700400"
FIELDS = [
    ("action", "uploadscreen"), ("crc32", "filecrc32_TODO"), ("logtime", "1765700400"),
    ("mytime", "1765700455"), ("projectid", "34"), ("screenrecordid", FILE_ID),
    ("serversig", "serversig_TODO"), ("userid", "12"),
]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start_service(build, workdir):
    http, https = free_port(), free_port()
    seed = os.path.join(workdir, "seed.ini")
    with open(seed, "w") as f:
        f.write(SEED)
    db = os.path.join(workdir, "service.db")
    service = subprocess.Popen(
        [os.path.join(build, "bin", "txdevservice"), "--http", str(http), "--https", str(https),
         "--seed", seed, "--db", db],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(200):
        try:
            urllib.request.urlopen(f"http://127.0.0.1:{http}/devservice/ready", timeout=1)
            return service, f"https://127.0.0.1:{https}/upload", db + ".cert.pem"
        except OSError:
            time.sleep(0.05)
    service.terminate()
    raise RuntimeError("the development service did not start")


def run_once(command, env):
    """The run's wall time in ms."""
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    _, status, _ = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError(f"{command[0]} failed")
    return elapsed * 1000.0


def peak_mib(command, env, workdir):
    """The program's peak resident memory in MiB. Measured through GNU time: a child forked from
    this Python process would report Python's own size, which the kernel keeps across exec."""
    out = os.path.join(workdir, "time.out")
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", out] + command, env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(out) as f:
        return int(f.read().split()[-1]) / 1024.0


def formput_command(formput, address, screenshot, webcam, folder):
    values = dict(FIELDS)
    return [formput, FILE_ID, address, screenshot, webcam, values["userid"], values["projectid"],
            values["logtime"], values["mytime"], values["serversig"], values["crc32"],
            os.path.join(folder, "trace.log"), folder, "90", "0"]


def curl_command(address, cert, screenshot, webcam):
    command = ["curl", "-sS", "-f", "-o", "/dev/null", "--cacert", cert, "-H", "Expect:"]
    for name, value in FIELDS:
        command += ["--form-string", f"{name}={value}"]
    command += ["-F", f"userfile1=@{screenshot};type=application/octet-stream",
                "-F", f"userfile2=@{webcam};type=application/octet-stream", address]
    return command


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/release")
    formput = os.path.join(build, "bin", "formput")
    if not os.access(formput, os.X_OK) or shutil.which("curl") is None:
        sys.exit(f"{formput} or curl not found: build it first (cmake --preset release && "
                 "cmake --build --preset release --target formput txdevservice)")
    workdir = tempfile.mkdtemp(prefix="tx-formput-bench.")
    env = {k: v for k, v in os.environ.items() if "proxy" not in k.lower()}
    ok = True
    service, address, cert = start_service(build, workdir)
    env["SSL_CERT_FILE"] = cert
    try:
        for label, screen_size, webcam_size in SIZES:
            screenshot = os.path.join(workdir, "screen_1765700400.jpg")
            webcam = os.path.join(workdir, "video_1765700400.jpg")
            for path, size in ((screenshot, screen_size), (webcam, webcam_size)):
                with open(path, "wb") as f:
                    f.write(os.urandom(size))
            files_mb = (screen_size + webcam_size) / 2**20
            ours = formput_command(formput, address, screenshot, webcam, workdir)
            theirs = curl_command(address, cert, screenshot, webcam)
            empty = formput_command(formput, address, "", "", workdir)
            status = os.path.join(workdir, "success_1765700400.log")
            for command in (ours, theirs, empty):  # warm the caches; each must be stored
                run_once(command, env)
            if not os.path.exists(status):
                raise RuntimeError("formput left no status file")
            results = {"formput": [], "curl": []}
            for _ in range(RUNS):  # interleaved, so that both see the same machine
                results["formput"].append(run_once(ours, env))
                results["curl"].append(run_once(theirs, env))
            baseline = max(peak_mib(empty, env, workdir) for _ in range(5))
            f_peak = max(peak_mib(ours, env, workdir) for _ in range(5))
            c_peak = max(peak_mib(theirs, env, workdir) for _ in range(5))
            f_ms = sum(results["formput"])
            c_ms = sum(results["curl"])
            print(f"\n{label}: screenshot {screen_size / 2**20:.2f} MiB + webcam "
                  f"{webcam_size / 2**10:.0f} KiB = {files_mb:.2f} MiB, {RUNS} uploads each")
            print(f"{'program':<8} {'total ms':>9} {'median ms':>10} {'peak MiB':>9}")
            for name, total, peak in (("formput", f_ms, f_peak), ("curl -F", c_ms, c_peak)):
                runs = results["formput" if name == "formput" else "curl"]
                print(f"{name:<8} {total:9.0f} {statistics.median(runs):10.1f} "
                      f"{peak:9.1f}")
            extra = f_peak - baseline
            print(f"formput / curl time: {f_ms / c_ms:.2f}; formput without files peaks at "
                  f"{baseline:.1f} MiB, so the upload adds {extra:.1f} MiB = "
                  f"{extra / files_mb:.2f} x the files")
            checks = [
                (f"no slower than curl ({f_ms / c_ms:.2f} x its time)", f_ms <= c_ms * 1.0),
                (f"memory the upload adds under 3 x the files ({extra / files_mb:.2f} x)",
                 extra < 3 * files_mb),
                (f"whole peak under 3 x the files ({f_peak / files_mb:.2f} x)",
                 f_peak < 3 * files_mb),
            ]
            for text, passed in checks:
                print(f"  {'met' if passed else 'MISSED'}: {text}")
                ok &= passed
    finally:
        service.terminate()
        service.wait()
        shutil.rmtree(workdir, ignore_errors=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
