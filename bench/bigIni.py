#!/usr/bin/env python3
# The cost of a settings file of 10 MB with a million keys the plug-in does not know: the ini
# checker's time, serve's start to its address, and the size and time of its answers.
# usage: bench/bigIni.py OARLUME_SIM WORKDIR; prints one JSON object.
import json, os, subprocess, sys, time, urllib.request

sim, work = sys.argv[1], sys.argv[2]
path = os.path.join(work, "bigIni.ini")
with open(os.path.join(os.path.dirname(__file__), "..", "Oarlume.ini"), "rb") as f:
    shipped = f.read()
with open(path, "wb") as f:
    f.write(shipped + b"".join(b"k%d=1\n" % (1000000 + key) for key in range(1000000)))

figures = {}
began = time.monotonic()
subprocess.run([sim, "ini", path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
figures["ini_s"] = time.monotonic() - began

began = time.monotonic()
server = subprocess.Popen([sim, "serve", "--ini", path, "--port", "0"], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True)
try:
    address = server.stdout.readline().strip()
    figures["serve_start_s"] = time.monotonic() - began
    with urllib.request.urlopen(address + "api/settings", timeout=120) as answer:
        settings = answer.read()
    figures["settings_bytes"] = len(settings)
    # Every write and ride carries the run's token, which only the page's own origin can read.
    token = json.loads(settings)["token"]
    change = {"changes": [{"section": "MEDIUM", "key": "STAMINA_DRAIN", "raw": 5}],
              "scenario": "tour"}
    request = urllib.request.Request(address + "api/preview", json.dumps(change).encode(),
                                     {"Content-Type": "application/json", "X-Oarlume-Token": token})
    began = time.monotonic()
    with urllib.request.urlopen(request, timeout=300) as answer:
        figures["preview_bytes"] = len(answer.read())
    figures["preview_s"] = time.monotonic() - began
finally:
    server.terminate()
    server.wait()
print(json.dumps(figures))
