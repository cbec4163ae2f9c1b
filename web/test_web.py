#!/usr/bin/python3
"""The browser build played in headless Chromium through chromedriver.

Serves BUILD/site on the loopback address, opens it as a phone would (a touch
screen held upright) and checks, reading the game through its exported dump:
the download's progress, the consent dialog and the loading scene, a tap on
Play, touch swipes changing lanes, mouse drags each pressed where no move went
before (the second far from where the first ended), a crash, the run's record
verified by the desktop build (the game beside SCORES_PROGRAM's build) and a desktop run's record
verified in the page (?verify=1), the run's score posted through the
browser's fetch to the score service (SCORES_PROGRAM, started on loopback and
allowing only this page's origin) and its boards read back, the game's HTTP
client holding to the desktop's rules (a small peer here: statuses, bodies,
limits, timeouts, no redirects, cancels), the profile (coins,
the consent answer, the service account) kept across a reload, and then a
damaged and a missing IndexedDB each giving a fresh profile with a notice
instead of a blank page; that last page is opened under another name for the
same server (localhost), an origin the service does not allow, so its boards
must read offline. A private (incognito) window, in German, says that progress
will not be kept, where the normal visit showed nothing and asked the browser
to keep the site's storage. No request of a page load may be answered 404
(the icons are there; site.json is fetched only when the page names one).
The page speaks the language of its notices (its lang, its direction and
what its close and start-again buttons are called), in English, Arabic and
German, and follows the game when the player picks French in the game.
Screenshots go to OUT_DIR; the figures measured (download size, time to the
first frame, frame rate) are printed at the end.

usage: test_web.py BUILD_DIR OUT_DIR SCORES_PROGRAM
"""
import base64
import http.server
import json
import os
import threading
import pathlib
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

PHONE = {"width": 412, "height": 869, "pixelRatio": 2.0, "touch": True, "mobile": True}
passed, failed = 0, 0


def check(ok, what):
    global passed, failed
    if ok:
        passed += 1
        print(f"  ok    {what}", flush=True)
    else:
        failed += 1
        print(f"  FAIL  {what}", flush=True)
    return ok


class Page:
    def __init__(self, url, out, profile, language="en-US", extra=()):
        o = webdriver.ChromeOptions()
        o.binary_location = "/usr/bin/chromium"
        for a in ("--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                  "--autoplay-policy=no-user-gesture-required", "--disable-gpu-sandbox", f"--user-data-dir={profile}",
                  f"--lang={language}", *extra):
            o.add_argument(a)
        o.add_experimental_option("prefs", {"intl.accept_languages": language})
        o.add_experimental_option("mobileEmulation", {"deviceMetrics": PHONE})
        o.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=o)
        # The game's own lines (stdout and stderr go to the console), kept for the report.
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            window.zvConsole = [];
            for (const k of ["log", "warn", "error"]) {
              const f = console[k];
              console[k] = (...a) => { window.zvConsole.push(a.join(" ")); f.apply(console, a); };
            }"""})
        self.url, self.out, self.shots = url, out, []

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def open(self, query=""):
        self.driver.get(self.url + query)

    def wait(self, what, test, seconds=60.0):
        end = time.time() + seconds
        while time.time() < end:
            try:
                value = test()
                if value:
                    return value
            except Exception:  # the module may not be there yet
                pass
            time.sleep(0.05)
        print(f"        (waited {seconds:.0f} s for {what})")
        return None

    def dump(self):
        return json.loads(self.js("return UTF8ToString(Module._zv_dump())"))

    def shot(self, name):
        path = os.path.join(self.out, name)
        self.driver.save_screenshot(path)
        self.shots.append(path)

    # A point of the canvas given as fractions of its size, in page pixels.
    def at(self, fx, fy):
        r = self.js("const r = document.getElementById('canvas').getBoundingClientRect();"
                    "return [r.left, r.top, r.width, r.height]")
        return r[0] + fx * r[2], r[1] + fy * r[3]

    def touch(self, kind, x=None, y=None):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def tap(self, fx, fy):
        x, y = self.at(fx, fy)
        self.touch("touchStart", x, y)
        time.sleep(0.08)
        self.touch("touchEnd")

    # Where the named button is, as fractions of the canvas ({} when it is not up).
    def button(self, name):
        return json.loads(self.js("return Module.ccall('zv_button', 'string', ['string'], [arguments[0]])", name))

    def settled_button(self, name, seconds):
        """Where the button is once it has stopped moving (a dialog grows as it opens)."""
        where = self.wait(f"button {name}", lambda: self.button(name), seconds)
        end = time.time() + seconds
        while where and time.time() < end:
            time.sleep(0.2)
            again = self.button(name)
            if again == where:
                break
            where = again
        return where

    def tap_button(self, name, seconds=20):
        where = self.settled_button(name, seconds)
        if not where:
            return False
        self.tap(where["x"], where["y"])
        return True

    def click_button(self, name, seconds=20):
        """The mouse's way to the same tap."""
        where = self.settled_button(name, seconds)
        if not where:
            return False
        x, y = self.at(where["x"], where["y"])
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
                "type": kind, "x": x, "y": y, "button": "left" if kind != "mouseMoved" else "none", "clickCount": 1})
            time.sleep(0.08)
        return True

    def swipe(self, dx, dy):
        x0, y0 = self.at(0.5, 0.6)
        w = self.js("return document.getElementById('canvas').getBoundingClientRect().width")
        self.touch("touchStart", x0, y0)
        for i in range(1, 6):
            time.sleep(0.02)
            self.touch("touchMove", x0 + dx * w * 0.35 * i / 5, y0 + dy * w * 0.35 * i / 5)
        self.touch("touchEnd")

    def drag(self, fx0, fy0, fx1, fy1):
        """A mouse drag pressed at its start with no move there first, as a pen or a
        touch screen's mouse may give."""
        (x0, y0), (x1, y1) = self.at(fx0, fy0), self.at(fx1, fy1)
        mouse = lambda kind, x, y, buttons: self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
            "type": kind, "x": x, "y": y, "button": "left", "buttons": buttons, "clickCount": 1})
        mouse("mousePressed", x0, y0, 1)
        for i in range(1, 6):
            time.sleep(0.02)
            mouse("mouseMoved", x0 + (x1 - x0) * i / 5, y0 + (y1 - y0) * i / 5, 1)
        mouse("mouseReleased", x1, y1, 0)

    def key(self, name):
        codes = {"Escape": 27}
        for kind in ("keyDown", "keyUp"):
            self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
                "type": kind, "key": name, "code": name, "windowsVirtualKeyCode": codes[name]})

    def game_lines(self):
        try:
            return self.js("return window.zvConsole || []")
        except Exception:
            return []

    def close(self):
        self.driver.quit()


def page_language(page):
    """The language the page says it speaks, its direction, and what its two buttons are called."""
    return page.js("const r = document.documentElement;"
                   "return [r.lang, r.dir, document.getElementById('notice-close').getAttribute('aria-label'),"
                   " document.getElementById('again').getAttribute('aria-label')]")


def wait_for_first_frame(page):
    return page.wait("the first frame", lambda: page.js("return window.zvTimes && window.zvTimes.firstFrame"), 90)


def boot_to_menu(page):
    """From the first frame through the consent dialog (when it shows) and the loading scene's tap."""
    if page.dump()["dialog"] == "AdsConsent":
        page.tap_button("ButtonConsentYes")
    ready = page.wait("the loading scene's tap", lambda: page.dump()["loadReady"], 60)
    page.tap(0.5, 0.5)
    menu = page.wait("the menu", lambda: page.dump()["page"] == "ContainMainGame" and page.dump()["statusGame"] == "menu", 60)
    return bool(ready and menu)


class Peer(http.server.BaseHTTPRequestHandler):
    """What the game's HTTP client meets on the web, for the page's origin only."""
    origin = ""

    def answer(self, status, body, extra=()):
        data = body.encode()
        self.send_response(status)
        self.send_header("Access-Control-Allow-Origin", self.origin)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(data)))
        for k, v in extra:
            self.send_header(k, v)
        self.end_headers()
        try:
            self.wfile.write(data)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the page gave up on it: a timeout or a cancel

    def do_OPTIONS(self):
        self.answer(204, "", [("Access-Control-Allow-Methods", "GET, POST, PUT"),
                              ("Access-Control-Allow-Headers", "X-Test, Content-Type")])

    def do_GET(self):
        if self.path == "/hello":
            self.answer(200, "hi")
        elif self.path == "/fail":
            self.answer(500, '{"error":"broken"}')
        elif self.path == "/slow":
            time.sleep(1.5)
            self.answer(200, "late")
        elif self.path == "/large":
            self.answer(200, "x" * 20000)
        elif self.path == "/redirect":
            self.answer(302, "", [("Location", "/hello")])
        else:
            self.answer(404, "")

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0))).decode()
        self.answer(200, self.headers.get("X-Test", "") + ":" + body)

    def do_PUT(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0))).decode()
        self.answer(200, "put:" + body)

    def log_message(self, *args):
        pass


class ServedLog:
    """The page server's log of requests ("STATUS PATH" lines), read from a mark on."""

    def __init__(self, path):
        self.path = path
        open(path, "w").close()

    def lines(self):
        with open(self.path) as f:
            return f.read().splitlines()

    def mark(self):
        return len(self.lines())

    def since(self, mark):
        return self.lines()[mark:]


def check_no_404(page, served, mark, what, icon=True):
    """Every request since the mark answered, once the page has asked for its icon
    (a reload has it already)."""
    if icon:
        page.wait("the icon's request", lambda: any(" /favicon.ico" in l or " /icon.png" in l for l in served.since(mark)), 10)
    got = served.since(mark)
    missing = [l for l in got if l.startswith("404")]
    check(got and not missing, f"no request of {what} is answered 404 ({len(got)} requests: {sorted(set(got))})")
    return got


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def service_get(path):
    with urllib.request.urlopen(SCORES + path, timeout=10) as answer:
        return json.load(answer)


SCORES = ""  # the score service's address
GAME = ""  # the desktop build's game


def main():
    global SCORES
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    global GAME
    build, out, scores_program = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3]
    # The desktop game beside the service's build verifies the browser's records.
    GAME = str(pathlib.Path(scores_program).resolve().parent.parent / "zorvane")
    os.makedirs(out, exist_ok=True)
    for old in pathlib.Path(out).glob("web-*.png"):
        old.unlink()  # a shot that is not taken again must not pass for this run's
    site = build / "site"
    figures = {}
    with tempfile.TemporaryDirectory() as data:
        port = free_port()
        service = subprocess.Popen([scores_program, "--db", os.path.join(data, "scores.sqlite"), "--port", "0",
                                    "--allow-origin", f"http://127.0.0.1:{port}", "--unverified"], stdout=subprocess.PIPE, text=True)
        server = None
        try:
            SCORES = service.stdout.readline().split()[3]
            served = ServedLog(os.path.join(data, "served.log"))
            server = subprocess.Popen(["/usr/bin/python3", str(pathlib.Path(__file__).parent / "serve.py"), str(site),
                                       str(port), "--scores", SCORES, "--log", served.path], stdout=subprocess.PIPE, text=True)
            url = server.stdout.readline().split()[-1]
            print(f"test-web: page at {url}, score service at {SCORES}")
            Peer.origin = f"http://127.0.0.1:{port}"
            peer = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Peer)
            threading.Thread(target=peer.serve_forever, daemon=True).start()
            with tempfile.TemporaryDirectory() as profile:
                page = Page(url, out, profile)
                try:
                    run_play_and_reload(page, figures, served)
                    run_http_rules(page, f"http://127.0.0.1:{peer.server_address[1]}")
                    run_damaged_profile(page)
                finally:
                    page.close()
            with tempfile.TemporaryDirectory() as profile:
                run_desktop_record_in_browser(url, out, profile, figures)
            with tempfile.TemporaryDirectory() as profile:
                page = Page(url.replace("127.0.0.1", "localhost"), out, profile, language="ar")
                try:
                    run_without_indexeddb(page)
                finally:
                    page.close()
            # A private window, from a page server that names no site settings (./web.sh without --scores).
            plain_log = ServedLog(os.path.join(data, "plain.log"))
            plain = subprocess.Popen(["/usr/bin/python3", str(pathlib.Path(__file__).parent / "serve.py"), str(site),
                                      "0", "--log", plain_log.path], stdout=subprocess.PIPE, text=True)
            try:
                plain_url = plain.stdout.readline().split()[-1]
                with tempfile.TemporaryDirectory() as profile:
                    # Chromium reports one fixed quota in every window, which tells a
                    # page nothing; with that switched off it reports the real one, as
                    # other browsers and its own earlier versions do.
                    page = Page(plain_url, out, profile, language="de",
                                extra=("--incognito", "--disable-features=StaticStorageQuota,IncognitoStaticStorageQuota"))
                    try:
                        run_private_window(page, plain_log)
                    finally:
                        page.close()
            finally:
                plain.terminate()
                plain.wait()
        finally:
            for p in (server, service):
                if p:
                    p.terminate()
                    p.wait()
    sizes = (site / "sizes.txt").read_text().strip().splitlines()[-1].split()
    figures["download (gzip)"] = f"{int(sizes[2]) / 1e6:.2f} MB ({int(sizes[1]) / 1e6:.2f} MB uncompressed)"
    print("test-web: figures")
    for k, v in figures.items():
        print(f"  {k}: {v}")
    print(f"test-web: screenshots in {out}")
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


def run_desktop_record_in_browser(url, out, profile, figures):
    """A run recorded by the desktop build replays to the same result in the browser build."""
    print("test-web: a desktop run's record verified in the browser")
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "desktop-run.zvr")
        made = subprocess.run([GAME, "--headless", "--seed", "11", "--fresh", "--data-dir", folder, "--seconds", "300",
                               "--record", path], capture_output=True, text=True, timeout=120,
                              env=dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null"))
        ran = made.stdout.strip().splitlines()[-1] if made.stdout.strip() else made.stderr.strip()
        check(made.returncode == 0 and os.path.exists(path), f"the desktop build records an autopilot run ({ran})")
        if not os.path.exists(path):
            return
        record = open(path, "rb").read()
    page = Page(url, out, profile)
    try:
        page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
            "source": f"window.zvVerifyRecord = {json.dumps(base64.b64encode(record).decode())};"})
        started = time.time()
        page.open("?verify=1")
        ended = page.wait("the replay's outcome", lambda: any(
            l.startswith(("the same run", "they part", "zorvane:")) for l in page.game_lines()), 120)
        lines = [l for l in page.game_lines() if l.startswith(("recorded:", "replayed:", "the same run", "they part", "zorvane:"))]
        said = " | ".join(lines)
        check(ended and any(l.startswith("the same run") for l in lines),
              f"the desktop's record of a run verifies in the browser build ({said})")
        figures["the run's record (made on the desktop)"] = (f"{len(record)} bytes; browser verify in "
                                                             f"{time.time() - started:.1f} s: {said}")
    finally:
        page.close()


def run_play_and_reload(page, figures, served):
    print("test-web: first visit (fresh profile)")
    mark = served.mark()
    page.open("?stats=1")
    # The progress bar moves through the download, then the game's own frames replace it.
    page.wait("the download", lambda: page.js("return window.zvTimes.downloaded"), 60)
    check(page.js("return window.zvProgress") == 1, "the download's progress reaches 100 %")
    t_first = wait_for_first_frame(page)
    check(t_first, "the game draws its first frame")
    check(page.js("return document.getElementById('loading').style.display") == "none", "the loading screen gives way to the game")
    d = page.dump()
    check(d["page"] == "Loading" and d["dialog"] == "AdsConsent", "the consent dialog is up on the loading scene")
    page.shot("web-01-consent.png")
    storage = page.wait("the storage check", lambda: page.js("return window.zvStorage && window.zvStorage.done && window.zvStorage"), 10) or {}
    notice = page.js("return document.getElementById('notice').style.display")
    check(storage.get("asked") and not storage.get("memoryOnly") and notice != "block",
          f"a normal window shows no notice and asks the browser to keep the site's storage ({storage})")
    got = check_no_404(page, served, mark, "the first visit")
    check(any(l == "200 /site.json" for l in got), "the page reads the site settings it names (site.json)")
    check(page.tap_button("ButtonConsentYes"), "a tap answers the consent dialog")
    ready = page.wait("the loading scene's tap", lambda: page.dump()["loadReady"], 60)
    check(ready, "the loading scene waits for its tap")
    t_ready = page.js("return performance.now()")
    page.shot("web-02-loading.png")
    page.tap(0.5, 0.5)
    check(page.wait("the menu", lambda: page.dump()["page"] == "ContainMainGame" and page.dump()["statusGame"] == "menu"),
          "a tap opens the main menu")
    spoken = page_language(page)
    check(spoken == ["en", "ltr", "Close", "Start again"], f"the page speaks English with the game ({spoken})")
    figures["first frame (the consent dialog, already interactive)"] = (
        f"{t_first:.0f} ms after navigation (downloads done at {page.js('return window.zvTimes.downloaded'):.0f} ms)")
    time.sleep(1.0)
    page.shot("web-03-menu.png")
    audio = page.js("return typeof AL !== 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx.state : 'none'")
    check(audio == "running", f"sound plays through Web Audio (context {audio})")

    check(page.tap_button("ButtonPlay"), "a tap on Play")
    check(page.wait("the run", lambda: page.dump()["statusGame"] == "play", 20), "the run starts")
    time.sleep(2.5)  # the intro: the runner takes its place
    # The first run teaches the four swipes one by one: left, right, up, down.
    lanes = []
    for dx in (-1, 1):
        page.swipe(dx, 0)
        time.sleep(0.8)
        lanes.append(page.dump()["hero"].get("lane"))
    check(lanes == [-1, 0], f"touch swipes move the runner left and back (lanes {lanes})")
    page.swipe(0, -1)
    check(page.wait("a jump", lambda: page.dump()["statusHero"] == "jump", 2), "a swipe up jumps")
    page.wait("the landing", lambda: page.dump()["statusHero"] == "run", 5)
    # A roll plays one of the down clips (43..46 in the runner's clip numbers). The
    # lesson may not have asked for it yet at a slow frame rate: up to three tries.
    rolled = None
    for _ in range(3):
        page.swipe(0, 1)
        rolled = page.wait("a roll", lambda: 43 <= page.dump()["mesAniRunNow"] <= 46, 2)
        if rolled:
            break
    check(rolled, "a swipe down rolls")
    page.wait("the run again", lambda: page.dump()["statusHero"] == "run", 5)
    # Mouse drags, each pressed with no move before it: right from the left, then
    # left from far right of where the first ended. Each must go from its press.
    lanes = []
    for fx0, fx1 in ((0.3, 0.65), (0.9, 0.55)):
        page.drag(fx0, 0.6, fx1, 0.6)
        time.sleep(0.8)
        lanes.append(page.dump()["hero"].get("lane"))
    check(lanes == [1, 0], f"mouse drags move the runner from where they are pressed: right, then left (lanes {lanes})")
    page.shot("web-04-run.png")
    # Frames per second of the run so far, counted by the page itself.
    frames = page.js("""return new Promise(done => { let n = 0; const t0 = performance.now();
        const step = () => { n++; if (performance.now() - t0 < 3000) requestAnimationFrame(step);
        else done(n * 1000 / (performance.now() - t0)); }; requestAnimationFrame(step); });""")
    figures["frames per second during the run"] = f"{frames:.1f}"

    # Left alone the runner soon hits something.
    crashed = page.wait("a crash", lambda: page.dump()["statusGame"] == "over", 120)
    check(crashed, "the runner crashes")
    page.shot("web-05-crash.png")
    bonus = page.wait("the end of the run", lambda: page.dump()["dialog"] == "BonusFirstBox", 40)
    check(bonus, "the first-loss bonus follows the crash")
    stats = page.js("return UTF8ToString(Module._zv_frame_stats())")
    figures["frame timing (game's own)"] = stats.replace("\n", " | ")
    run_score = round(page.dump()["scorePlayer"])
    page.tap_button("ButtonCloseBonus")
    # A new high score shows its page first; then the rankings, then home.
    if page.tap_button("ButtonTapContinue", 10):
        time.sleep(1.5)
    # The run went to the score service through the browser's fetch, and the
    # rankings page reads the boards back from it.
    posted = page.wait("the score's post", lambda: page.dump()["scores"]["lastPost"]["ok"], 20)
    scores = page.dump()["scores"]
    check(posted and scores["registered"] and scores["lastPost"]["worldRank"] == 1,
          f"the run's score reached the service: registered, world rank 1 ({scores['lastPost']})")
    top = service_get("/v1/top")["entries"]
    check(len(top) == 1 and top[0]["score"] == scores["lastPost"]["best"] == run_score,
          f"the service keeps the run's score ({[e['score'] for e in top]}, the run {run_score})")
    world = page.wait("the world board", lambda: page.dump()["scores"]["boards"]["world"]["state"] == "ready", 20)
    check(world and page.dump()["scores"]["boards"]["world"]["entries"] == 1,
          f"the rankings page reads the world board back ({page.dump()['scores']['boards']['world']})")
    time.sleep(1.0)
    page.shot("web-06-rankings-online.png")
    if page.tap_button("ButtonGoHome", 10):
        time.sleep(1.5)
    home = page.wait("the menu", lambda: page.dump()["page"] == "ContainMainGame" and page.dump()["statusGame"] == "menu", 20)
    check(home, "back on the menu after the run")
    # The run's record, made by the browser build, verifies on the desktop build.
    record = base64.b64decode(page.js("return UTF8ToString(Module._zv_last_record())"))
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "browser-run.zvr")
        with open(path, "wb") as f:
            f.write(record)
        verify = subprocess.run([GAME, "--verify", path], capture_output=True, text=True, timeout=120,
                                env=dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null"))
    said = (verify.stdout + verify.stderr).strip().replace("\n", " | ")
    check(verify.returncode == 0, f"the browser's record of the run verifies on the desktop build ({said})")
    figures["the run's record (made in the browser)"] = f"{len(record)} bytes; desktop --verify: {said}"
    coins = page.dump()["totalCoin"]
    check(coins >= 5000, f"the run's coins and the bonus are counted ({coins})")
    # Escape is the back key: on the menu it asks whether to quit.
    page.key("Escape")
    time.sleep(0.8)
    asked = page.dump()["dialogs"]
    check(len(asked) > 0, f"Escape (the back key) opens a dialog on the menu ({asked})")
    page.shot("web-07-back-key.png")
    # The language picker names every language in its own script: each must draw from the font subsets.
    if check(page.tap_button("ButtonLanguage", 5), "the settings' language button"):
        time.sleep(1.0)
        page.shot("web-08-languages.png")
        # Picking French in the game makes the page French too; then back to English.
        if check(page.tap_button("ItemFR", 5), "the picker's French entry"):
            spoken = page.wait("the page in French", lambda: page_language(page)[0] == "fr" and page_language(page), 5)
            check(spoken and spoken[2:] == ["Fermer", "Recommencer"] and page.dump()["indexLanguage"] == 2,
                  f"the page follows the game's language: lang and button labels in French ({spoken})")
            time.sleep(1.0)
            if page.tap_button("ButtonLanguage", 5):
                time.sleep(1.0)
                page.tap_button("Item", 5)
            check(page.wait("the page in English", lambda: page_language(page)[0] == "en", 5),
                  "and back to English with the game")
        else:
            page.key("Escape")
        time.sleep(0.8)
    page.key("Escape")
    time.sleep(0.8)
    check(page.wait("the copy to IndexedDB", lambda: page.js("return (window.zvSyncs || 0) > 0"), 10),
          "the profile was copied to IndexedDB")
    files = page.js("return FS.readdir('/profile').filter(n => n[0] != '.').map(n => n + ' ' + FS.stat('/profile/' + n).size)")
    figures["profile folder after a run (copied whole to IndexedDB at each commit)"] = ", ".join(files) + " bytes"
    check(not any(f.startswith("profile.sqlite-") for f in files),
          f"no journal beside the store to copy after every commit ({files})")
    figures["copies to IndexedDB during the first visit"] = str(page.js("return window.zvSyncs"))
    time.sleep(1.0)

    print("test-web: reload (the same browser profile)")
    mark = served.mark()
    page.open("")
    check(wait_for_first_frame(page), "the reloaded page draws")
    page.wait("the loading scene", lambda: page.dump()["page"] == "Loading", 20)
    time.sleep(0.5)
    t_ready = page.wait("the loading scene's tap", lambda: page.dump()["loadReady"] and page.js("return performance.now()"), 60)
    if t_ready:
        figures["second visit: loading scene ready for its tap"] = f"{t_ready:.0f} ms after navigation"
    d = page.dump()
    check(d["dialog"] != "AdsConsent", "the consent answer was kept: no dialog this time")
    check(d["totalCoin"] == coins, f"the coins were kept ({d['totalCoin']} of {coins})")
    check(page.js("return document.getElementById('notice').style.display") != "block", "no notice on a good profile")
    check_no_404(page, served, mark, "the reload", icon=False)
    ok = boot_to_menu(page)
    check(ok, "the kept profile plays on to the menu")
    d = page.dump()
    check(d["scores"]["registered"] and d["scores"]["friendCode"] == scores["friendCode"] != "",
          f"the service account was kept (friend code {d['scores']['friendCode']})")
    time.sleep(1.0)
    page.shot("web-09-reloaded-menu.png")


def run_http_rules(page, peer):
    """The game's HTTP client in the browser keeps the desktop's rules."""
    print("test-web: the HTTP client's rules in the browser")
    cases = [
        ("a plain GET", "GET", "/hello", "", "", 65536, 10000, 200, True, "hi", ""),
        ("a POST with a header and a body", "POST", "/echo", "X-Test: 7\nContent-Type: application/json", '{"a":1}',
         65536, 10000, 200, True, '7:{"a":1}', ""),
        ("a PUT", "PUT", "/echo", "Content-Type: text/plain", "b", 65536, 10000, 200, True, "put:b", ""),
        ("a server error is an answer, not a success", "GET", "/fail", "", "", 65536, 10000, 500, False,
         '{"error":"broken"}', ""),
        ("an answer over the limit fails", "GET", "/large", "", "", 4096, 10000, 0, False, "", "too large"),
        ("a timeout fails", "GET", "/slow", "", "", 65536, 300, 0, False, "", "timed out"),
        ("a redirect is not followed", "GET", "/redirect", "", "", 65536, 10000, 0, False, "", "no answer"),
        ("a refused connection fails", "GET", "http://127.0.0.1:1/hello", "", "", 65536, 10000, 0, False, "", "no answer"),
        ("another scheme is refused", "GET", "file:///etc/passwd", "", "", 65536, 10000, 0, False, "", "only http"),
    ]
    try_request = "return Module.ccall('zv_http_try', 'number', ['string','string','string','string','number','number'], arguments)"
    result = lambda call: json.loads(page.js("return Module.ccall('zv_http_result', 'string', ['number'], [arguments[0]])", call))
    for what, method, path, headers, body, limit, timeout, status, ok, text, error in cases:
        url = path if "://" in path else peer + path
        call = page.js(try_request, method, url, headers, body, limit, timeout)
        r = page.wait(what, lambda: result(call) if "calls" in result(call) else None, 15) or {}
        good = (r.get("status") == status and r.get("ok") == ok and r.get("body") == text and r.get("calls") == 1
                and (error in r.get("error", "") if error else r.get("error") == ""))
        check(good, f"{what} ({r})")
    # A cancelled request never calls back; the next one does.
    slow = page.js(try_request, "GET", peer + "/slow", "", "", 65536, 10000)
    page.js("Module.ccall('zv_http_cancel', null, ['number'], [arguments[0]])", slow)
    after = page.js(try_request, "GET", peer + "/hello", "", "", 65536, 10000)
    page.wait("the request after the cancelled one", lambda: "calls" in result(after), 10)
    time.sleep(2.0)
    check("calls" not in result(slow) and result(after).get("calls") == 1,
          f"a cancelled request never calls back ({result(slow)}, the next: {result(after).get('body')})")


# Overwrites the profile's files in IndexedDB (the store and its journal) with
# bytes that are no SQLite file.
DAMAGE = """
const done = arguments[arguments.length - 1];
const open = indexedDB.open('/profile');
open.onsuccess = () => {
  const db = open.result;
  const tx = db.transaction(['FILE_DATA'], 'readwrite');
  const store = tx.objectStore('FILE_DATA');
  const names = [];
  store.openCursor().onsuccess = (e) => {
    const c = e.target.result;
    if (!c) return;
    if (/\.sqlite(-wal)?$/.test(String(c.key))) {
      const v = c.value;
      v.contents = new Uint8Array(4096).fill(0x5a);
      v.timestamp = new Date();
      c.update(v);
      names.push(c.key);
    }
    c.continue();
  };
  tx.oncomplete = () => done(names);
  tx.onerror = () => done('error ' + tx.error);
};
open.onerror = () => done('open failed');
"""


def run_damaged_profile(page):
    print("test-web: a damaged profile in IndexedDB")
    page.driver.get(page.url + "not-the-game")  # the same origin, with no game running to copy over it
    time.sleep(1.5)  # the last copy of the page that was left finishes first
    damaged = page.driver.execute_async_script(DAMAGE)
    check(isinstance(damaged, list) and len(damaged) >= 1, f"the profile's files were overwritten ({damaged})")
    page.open("")
    check(wait_for_first_frame(page), "the page still starts")
    time.sleep(0.5)
    d = page.dump()
    check(d["dialog"] == "AdsConsent" and d["totalCoin"] == 0, "a fresh profile is used (consent asked again, no coins)")
    said = [line for line in page.game_lines() if "damaged" in line]
    check(said, f"the game says it kept the damaged file aside ({said[0][:90] if said else 'nothing said'})")
    notice = page.js("const n = document.getElementById('notice');"
                     "return [n.style.display, n.dataset.kinds, document.getElementById('notice-text').textContent]")
    check(notice[0] == "block" and "fresh" in (notice[1] or ""), f"a notice says so ({notice[2][:70]}...)")
    page.shot("web-10-damaged-profile.png")


def run_without_indexeddb(page):
    print("test-web: a browser without IndexedDB, in Arabic")
    page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
        "source": "Object.defineProperty(window, 'indexedDB', { get: () => undefined });"})
    page.open("")
    check(wait_for_first_frame(page), "the page still starts")
    notice = page.js("const n = document.getElementById('notice'), t = document.getElementById('notice-text');"
                     "return [n.style.display, n.dataset.kinds, t.dir, t.textContent]")
    check(notice[0] == "block" and "unsaved" in (notice[1] or ""), f"a notice says progress is not kept ({notice[1]})")
    check(notice[2] == "rtl" and "المتصفح" in notice[3], "the page's notice is in the browser's language, right to left")
    spoken = page_language(page)
    check(spoken == ["ar", "rtl", "إغلاق", "ابدأ من جديد"],
          f"the page says it is Arabic, right to left, and names its buttons in Arabic ({spoken})")
    ok = boot_to_menu(page)
    check(ok, "the game plays on to the menu")
    check(page.dump()["indexLanguage"] == 6, f"the game speaks the browser's language (index {page.dump()['indexLanguage']})")
    page.shot("web-11-no-indexeddb.png")
    # This page's origin (localhost) is not one the service allows: the browser
    # keeps its answers from the game, which reads the boards as offline.
    world = page.wait("the world board", lambda: page.dump()["scores"]["boards"]["world"]["state"] == "offline", 20)
    d = page.dump()["scores"]
    check(world and not d["registered"] and len(service_get("/v1/top")["entries"]) == 1,
          f"a page from an origin the service does not allow gets nothing from it (boards {d['boards']['world']})")
    # A desktop window (wider than tall): the game is a centred 9:16 strip, drawn at the strip's size.
    page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                {"width": 1280, "height": 800, "deviceScaleFactor": 1, "mobile": False})
    time.sleep(1.5)
    r = page.js("const c = document.getElementById('canvas'), r = c.getBoundingClientRect();"
                "return [r.left, r.width, r.height, c.width, c.height]")
    check(abs(r[1] - 450) <= 1 and abs(r[0] - 415) <= 1 and r[2] == 800 and r[3:] == [450, 800],
          f"a desktop window letterboxes the game (strip at {r[0]:.0f}, {r[1]:.0f} x {r[2]:.0f}, drawn {r[3]} x {r[4]})")
    page.shot("web-12-desktop.png")
    # Quitting from the settings (with the mouse this time): a tab cannot close
    # itself, so the page offers to start again.
    page.key("Escape")
    check(page.click_button("ButtonQuitGame", 5), "a mouse click on the settings' quit button")
    check(page.wait("the end", lambda: page.js("return window.zvEnded === true"), 5), "the page shows its start-again button")
    page.shot("web-13-quit.png")


def run_private_window(page, served):
    print("test-web: a private window, in German")
    mark = served.mark()
    page.open("")
    check(wait_for_first_frame(page), "the page starts")
    storage = page.wait("the storage check", lambda: page.js("return window.zvStorage && window.zvStorage.done && window.zvStorage"), 10) or {}
    notice = page.js("const n = document.getElementById('notice'), t = document.getElementById('notice-text');"
                     "return [n.style.display, n.dataset.kinds, t.textContent]")
    check(storage.get("memoryOnly") and not storage.get("asked"),
          f"the page finds the storage kept in memory only ({storage})")
    check(notice[0] == "block" and "unsaved" in (notice[1] or "") and "Browser speichert" in notice[2],
          f"a notice says progress will not be kept, in the browser's language ({notice[2][:60]}...)")
    spoken = page_language(page)
    check(spoken[0] == "de" and spoken[2] == "Schließen", f"the page says it is German, its close button too ({spoken})")
    page.shot("web-14-private-window.png")
    got = check_no_404(page, served, mark, "the page without site settings")
    check(not any("/site.json" in l for l in got), "a page that names no site settings does not ask for site.json")
    check(boot_to_menu(page), "the game plays on to the menu")
    time.sleep(1.0)
    page.shot("web-15-private-window-menu.png")


if __name__ == "__main__":
    sys.exit(main())
