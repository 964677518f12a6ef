#!/usr/bin/env python3
"""Times the direct storage uploader against curl's own Signature V4 (--aws-sigv4): the same
screenshot, thumbnail and webcam image put RUNS times into the development service over loopback
HTTPS, each run a whole process (bucketput for the slot; one curl with the three uploads joined by
--next). Prints the time ratio and bucketput's peak memory against the size of the files.

Usage: python3 bench/bucketput_bench.py [build folder]   (default: build/release)
"""

import hashlib
import os
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

RUNS = 50
ACCESS_KEY_ID = "TXBENCHACCESSKEY0001"
SECRET_KEY = "bench/secret/key/0000000000000000000000"
TOKEN_KEY = "a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718"
TOKEN_IV = "0f1e2d3c4b5a6978"
LOG_TIME = "1781000400"
BUCKETS = ("tx-shots-0", "tx-shots-1", "tx-shots-2")


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def start_service(build, work):
    seed = os.path.join(work, "seed.ini")
    with open(seed, "w", encoding="utf-8") as out:
        out.write(f"[service]\nstorage_access_key_id = {ACCESS_KEY_ID}\n"
                  f"storage_secret_key = {SECRET_KEY}\n[user]\nid = 12\nname = bench\n")
    http, https = free_port(), free_port()
    service = subprocess.Popen(
        [os.path.join(build, "bin", "txdevservice"), "--http", str(http), "--https", str(https),
         "--seed", seed, "--db", os.path.join(work, "service.db")],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(200):
        try:
            with urllib.request.urlopen(f"http://127.0.0.1:{http}/devservice/ready") as reply:
                if reply.read() == b"ok":
                    return service, f"https://127.0.0.1:{https}", os.path.join(work, "service.db.cert.pem")
        except OSError:
            time.sleep(0.05)
    service.terminate()
    raise RuntimeError("the development service did not start")


def make_images(images):
    """A screenshot of two 1920 x 1080 monitors, its 128 x 102 thumbnail and a webcam image."""
    screen = os.path.join(images, f"screen_{LOG_TIME}.jpg")
    subprocess.run(["convert", "-size", "3840x1080", "plasma:fractal", "-seed", "7",
                    "-quality", "80", screen], check=True)
    subprocess.run(["convert", screen, "-resize", "128x102!", "-quality", "80",
                    os.path.join(images, f"screen_{LOG_TIME}_thumb.jpg")], check=True)
    subprocess.run(["convert", "-size", "640x480", "plasma:", "-quality", "80",
                    os.path.join(images, f"video_{LOG_TIME}.jpg")], check=True)
    return [os.path.join(images, name) for name in
            (f"screen_{LOG_TIME}.jpg", f"screen_{LOG_TIME}_thumb.jpg", f"video_{LOG_TIME}.jpg")]


def token(work):
    plain = f"{ACCESS_KEY_ID}+++++{SECRET_KEY}=====".encode()
    plain += b"=" * (-len(plain) % 8)
    return subprocess.run(["openssl", "enc", "-des-ede3-cbc", "-nopad", "-K", TOKEN_KEY,
                           "-iv", TOKEN_IV], input=plain, stdout=subprocess.PIPE,
                          check=True).stdout.hex()


def run_once(command, env, stdin=None, work="/tmp"):
    """Wall time and peak memory (KiB) of one run. GNU time starts the program, so that the peak
    is the program's own and not that of this Python process, whose pages a child starts with."""
    usage = os.path.join(work, "usage")
    start = time.perf_counter()
    process = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", usage, *command], env=env,
                               stdin=subprocess.PIPE if stdin else None,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if stdin:
        process.stdin.write(stdin)
        process.stdin.close()
    status = process.wait()
    elapsed = time.perf_counter() - start
    if status != 0:
        raise RuntimeError(f"{command[0]} failed")
    with open(usage, encoding="utf-8") as out:
        return elapsed, int(out.read().split()[-1])


def curl_command(endpoint, certificate, files, screen_id):
    keys = (f"{BUCKETS[1]}/screen_{screen_id}.jpg", f"{BUCKETS[2]}/screen_thumb_{screen_id}.jpg",
            f"{BUCKETS[2]}/video_{screen_id}.jpg")
    command = ["curl"]
    for index, (path, key) in enumerate(zip(files, keys)):
        with open(path, "rb") as image:
            digest = hashlib.sha256(image.read()).hexdigest()
        if index:
            command.append("--next")
        command += ["-sS", "--fail", "--cacert", certificate, "--aws-sigv4", "aws:amz:us-east-1:s3",
                    "--user", f"{ACCESS_KEY_ID}:{SECRET_KEY}", "-H", "Content-Type: image/jpeg",
                    "-H", f"x-amz-content-sha256: {digest}", "-T", path, f"{endpoint}/{key}"]
    return command


def stored_objects(database):
    import sqlite3
    with sqlite3.connect(database) as db:
        return {(bucket, key): data for bucket, key, data in
                db.execute("SELECT bucket, key, bytes FROM objects")}


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/release")
    bucketput = os.path.join(build, "bin", "bucketput")
    with tempfile.TemporaryDirectory(prefix="tx-bucketput-bench.") as work:
        images = os.path.join(work, "snaps_repo")
        logs = os.path.join(work, "data")
        os.makedirs(images)
        os.makedirs(logs)
        files = make_images(images)
        sizes = [os.path.getsize(path) for path in files]
        size = sum(sizes)
        service, endpoint, certificate = start_service(build, work)
        try:
            env = dict(os.environ, TEMBRIX_STORAGE_ENDPOINT=endpoint,
                       TEMBRIX_STORAGE_CA_FILE=certificate, TEMBRIX_STORAGE_TOKEN_KEY=TOKEN_KEY,
                       TEMBRIX_STORAGE_TOKEN_IV=TOKEN_IV, no_proxy="127.0.0.1", NO_PROXY="127.0.0.1")
            secret = (token(work) + "\n").encode()
            # One untimed run of each warms the caches and proves both store the objects.
            arguments = ["-", "auth", *BUCKETS, "12", "warm", LOG_TIME, "0x0", "1", "0", images, logs]
            run_once([bucketput, *arguments], env, secret, work)
            run_once(curl_command(endpoint, certificate, files, "curlwarm"), env, None, work)
            stored = stored_objects(os.path.join(work, "service.db"))
            for index, prefix in enumerate(("screen_", "screen_thumb_", "video_")):
                for screen_id in ("warm", "curlwarm"):
                    bucket = BUCKETS[1] if index == 0 else BUCKETS[2]
                    with open(files[index], "rb") as image:
                        if stored.get((bucket, f"{prefix}{screen_id}.jpg")) != image.read():
                            raise RuntimeError(f"{prefix}{screen_id}.jpg was not stored whole")
            os.remove(os.path.join(images, f"success_{LOG_TIME}.log"))

            ours, theirs, peak, curl_peak = 0.0, 0.0, 0, 0
            for run in range(RUNS):
                arguments[6] = str(run)
                elapsed, rss = run_once([bucketput, *arguments], env, secret, work)
                ours += elapsed
                peak = max(peak, rss)
                elapsed, rss = run_once(curl_command(endpoint, certificate, files, f"curl{run}"),
                                        env, None, work)
                theirs += elapsed
                curl_peak = max(curl_peak, rss)
            # The fixed cost of the process: a run that stops at its arguments, and the same slot
            # with three tiny images, so that what the images themselves cost shows.
            _, baseline = run_once([bucketput], env, None, work)
            tiny = os.path.join(work, "tiny")
            os.makedirs(tiny)
            for path in files:
                subprocess.run(["convert", "-size", "8x8", "xc:gray", "-quality", "80",
                                os.path.join(tiny, os.path.basename(path))], check=True)
            arguments[6], arguments[11] = "tiny", tiny
            _, tiny_peak = run_once([bucketput, *arguments], env, secret, work)
        finally:
            service.terminate()
            service.wait()
    print(f"files: {size / 1024:.0f} KiB a slot (screenshot, thumbnail, webcam image: "
          f"{', '.join(f'{s / 1024:.0f}' for s in sizes)} KiB)")
    print(f"{RUNS} slots over loopback HTTPS, each a whole process:")
    print(f"  bucketput          {ours * 1000 / RUNS:7.1f} ms a slot")
    print(f"  curl --aws-sigv4   {theirs * 1000 / RUNS:7.1f} ms a slot")
    print(f"  time ratio bucketput / curl: {ours / theirs:.2f} (target: 1.00 or less)")
    print(f"  bucketput peak memory: {peak / 1024:.1f} MiB in all (curl: {curl_peak / 1024:.1f} MiB;"
          f" a run that stops at its arguments: {baseline / 1024:.1f} MiB)")
    print(f"  what the images cost (peak above the same slot with three tiny images): "
          f"{max(peak - tiny_peak, 0)} KiB = {max(peak - tiny_peak, 0) * 1024 / size:.2f} x the files"
          f" (target: under 3 x)")


if __name__ == "__main__":
    main()
