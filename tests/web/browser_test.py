#!/usr/bin/env python3
"""The built page in headless Chromium, driven as a player would.

python3 browser_test.py PAGE_DIR [OUT_DIR]

Serves the page on this machine, starts Chromium (SwiftShader, no GPU), waits for the menu, clicks
through to a trip with real mouse events, drives with real key events, takes screenshots and
checks them, reloads the page and opens it in a new tab and reads the same coins back. Talks to
Chromium over its DevTools protocol with a small websocket client of its own. Exits non-zero on
the first failed check; the screenshots stay in OUT_DIR (default: PAGE_DIR/../browser-test).
"""
import base64
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve  # noqa: E402

WIDTH, HEIGHT = 1280, 720


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class WebSocket:
    """Just enough of RFC 6455 for one DevTools connection: masked text frames out, frames in."""

    def __init__(self, url):
        rest = url.split("://", 1)[1]
        hostport, path = rest.split("/", 1)
        host, port = hostport.split(":")
        self.sock = socket.create_connection((host, int(port)), timeout=120)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET /{path} HTTP/1.1\r\nHost: {hostport}\r\nUpgrade: websocket\r\n"
                           f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n").encode())
        reply = b""
        while b"\r\n\r\n" not in reply:
            chunk = self.sock.recv(4096)
            check(chunk, "DevTools closed the connection during the handshake")
            reply += chunk
        head, self.buffer = reply.split(b"\r\n\r\n", 1)
        check(b" 101 " in head.split(b"\r\n")[0], "DevTools refused the websocket: " + head.decode())

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(1 << 20)
            check(chunk, "DevTools closed the connection")
            self.buffer += chunk
        data, self.buffer = self.buffer[:n], self.buffer[n:]
        return data

    def send(self, text):
        payload = text.encode()
        head = bytearray([0x81])
        n = len(payload)
        if n < 126:
            head.append(0x80 | n)
        elif n < 1 << 16:
            head += bytes([0x80 | 126]) + struct.pack(">H", n)
        else:
            head += bytes([0x80 | 127]) + struct.pack(">Q", n)
        mask = os.urandom(4)
        head += mask
        self.sock.sendall(bytes(head) + bytes(b ^ mask[i % 4] for i, b in enumerate(payload)))

    def receive(self):
        message = b""
        while True:
            b0, b1 = self._read(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._read(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._read(8))[0]
            payload = self._read(n)
            opcode = b0 & 0x0F
            if opcode == 8:
                raise Failure("DevTools closed the websocket")
            if opcode == 9:  # ping
                continue
            message += payload
            if b0 & 0x80:
                return message.decode()

    def close(self):
        self.sock.close()


class DevTools:
    def __init__(self, url):
        self.ws = WebSocket(url)
        self.next_id = 0
        self.console = []

    def call(self, method, **params):
        self.next_id += 1
        mine = self.next_id
        self.ws.send(json.dumps({"id": mine, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.receive())
            if msg.get("id") == mine:
                if "error" in msg:
                    raise Failure(f"{method}: {msg['error']}")
                return msg.get("result", {})
            if msg.get("method") == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", "")))
                                for a in msg["params"]["args"])
                self.console.append(text)
            elif msg.get("method") == "Runtime.exceptionThrown":
                self.console.append("exception: " + json.dumps(msg["params"]["exceptionDetails"])[:400])

    def evaluate(self, expression, await_promise=False):
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                      awaitPromise=await_promise)
        if "exceptionDetails" in r:
            raise Failure(f"page script failed: {expression}: {r['exceptionDetails']}")
        return r["result"].get("value")


def decode_png(data):
    """RGB(A) 8-bit non-interlaced PNG -> (width, height, channels, rows of bytes)."""
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "the screenshot is not a PNG")
    pos, idat = 8, b""
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            check(depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG format")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * channels
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if f == 1:
                line[x] = (line[x] + a) & 0xFF
            elif f == 2:
                line[x] = (line[x] + b) & 0xFF
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 0xFF
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(bytes(line))
        prev = line
    return w, h, channels, rows


class Shot:
    def __init__(self, png):
        self.w, self.h, self.ch, self.rows = decode_png(png)

    def pixel(self, x, y):
        r = self.rows[y]
        return tuple(r[x * self.ch:x * self.ch + 3])

    def samples(self, step=8):
        return [self.pixel(x, y) for y in range(0, self.h, step) for x in range(0, self.w, step)]

    def colours(self):
        return len({(r >> 3, g >> 3, b >> 3) for r, g, b in self.samples()})

    def difference(self, other):
        a, b = self.samples(), other.samples()
        return sum(abs(p - q) for pa, pb in zip(a, b) for p, q in zip(pa, pb)) / (3 * len(a))


class Browser:
    def __init__(self, url, profile):
        self.profile = profile
        self.proc = subprocess.Popen(
            ["chromium", "--headless=new", "--no-sandbox", "--use-angle=swiftshader",
             "--enable-unsafe-swiftshader", "--remote-debugging-port=0",
             f"--user-data-dir={profile}", f"--window-size={WIDTH},{HEIGHT}",
             "--no-first-run", "--no-default-browser-check", "--disable-background-timer-throttling",
             "--disable-renderer-backgrounding", "--autoplay-policy=no-user-gesture-required",
             "about:blank"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(profile, "DevToolsActivePort")
        until = time.time() + 60
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            check(time.time() < until and self.proc.poll() is None, "Chromium did not start")
            time.sleep(0.1)
        time.sleep(0.2)
        self.port = int(open(port_file).read().split()[0])
        self.url = url

    def targets(self):
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list") as r:
            return [t for t in json.load(r) if t["type"] == "page"]

    def open_tab(self):
        """Opens the page in a new tab (closing every other one) and returns its DevTools."""
        req = urllib.request.Request(f"http://127.0.0.1:{self.port}/json/new?about:blank",
                                     method="PUT")
        with urllib.request.urlopen(req) as r:
            target = json.load(r)
        for t in self.targets():
            if t["id"] != target["id"]:
                urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/close/{t['id']}").read()
        tab = DevTools(target["webSocketDebuggerUrl"])
        tab.call("Runtime.enable")
        tab.call("Page.enable")
        tab.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT,
                 deviceScaleFactor=1, mobile=False)
        tab.call("Page.navigate", url=self.url)
        return tab

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


class Player:
    def __init__(self, tab, out_dir):
        self.tab = tab
        self.out = out_dir

    def wait(self, what, expression, seconds=120):
        until = time.time() + seconds
        # A page still loading has no game yet: that counts as not ready.
        guarded = f"(() => {{ try {{ return {expression}; }} catch (e) {{ return false; }} }})()"
        while time.time() < until:
            value = self.tab.evaluate(guarded)
            if value:
                return value
            time.sleep(0.25)
        tail = "\n  ".join(self.tab.console[-15:])
        raise Failure(f"timed out waiting for {what}; the page said:\n  {tail}")

    def wait_log(self, what, line, seconds=240):
        """Waits for the game to log `line` (read from the page's console)."""
        until = time.time() + seconds
        while time.time() < until:
            if any(line in text for text in self.tab.console):
                return
            self.tab.evaluate("1")  # lets the console events in
            time.sleep(0.25)
        tail = "\n  ".join(self.tab.console[-15:])
        raise Failure(f"timed out waiting for {what}; the page said:\n  {tail}")

    def close_adverts(self, until_done, what, seconds=300):
        """Closes every advert the game shows with its close button (shown once its countdown
        is over), as a player would, until `until_done()` holds."""
        until = time.time() + seconds
        while time.time() < until:
            if until_done():
                return
            if self.locate("AdOverlay//Tutup") is not None:
                self.click("AdOverlay//Tutup")
            time.sleep(0.25)
        tail = "\n  ".join(self.tab.console[-15:])
        raise Failure(f"timed out waiting for {what}; the page said:\n  {tail}")

    def logged(self, line):
        self.tab.evaluate("1")  # lets the console events in
        return any(line in text for text in self.tab.console)

    def wait_started(self, previous_page=None):
        self.wait("the game to start", "window.trayekReady === true && performance.timeOrigin !== "
                  + json.dumps(previous_page), 240)

    def page_id(self):
        return self.tab.evaluate("performance.timeOrigin")

    def scenes(self):
        return self.tab.evaluate("UTF8ToString(Module._trayek_web_scenes())").split()

    def money(self):
        return self.tab.evaluate("Module._trayek_web_money()")

    def locate(self, path):
        """Viewport point of a UI object's centre, or None when it is not shown."""
        where = self.tab.evaluate(
            "(() => { const s = UTF8ToString(Module._trayek_web_locate(allocateUTF8OnStack("
            + json.dumps(path) + "))); if (!s) return ''; const r = Module.canvas."
            "getBoundingClientRect(); const [x, y] = s.split(' ').map(Number); "
            "return (r.left + x * r.width / Module.canvas.width) + ' ' + "
            "(r.top + y * r.height / Module.canvas.height); })()")
        if not where:
            return None
        x, y = where.split()
        return float(x), float(y)

    def click(self, path, required=True, seconds=20):
        at = self.locate(path)
        until = time.time() + (seconds if required else 2)
        while at is None and time.time() < until:
            time.sleep(0.25)
            at = self.locate(path)
        if at is None:
            check(not required, f"no \"{path}\" on the screen to click")
            return False
        x, y = at
        self.tab.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        time.sleep(0.1)
        self.tab.call("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button="left",
                      buttons=1, clickCount=1)
        time.sleep(0.6)  # held over a few frames, however slow they are
        self.tab.call("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y, button="left",
                      buttons=0, clickCount=1)
        time.sleep(0.8)
        return True

    def key(self, kind, key, code, keycode):
        self.tab.call("Input.dispatchKeyEvent", type=kind, key=key, code=code,
                      windowsVirtualKeyCode=keycode, nativeVirtualKeyCode=keycode)

    def hold(self, key, code, keycode, seconds):
        self.key("keyDown", key, code, keycode)
        end = time.time() + seconds
        while time.time() < end:
            time.sleep(0.2)
        self.key("keyUp", key, code, keycode)

    def shot(self, name):
        png = base64.b64decode(self.tab.call("Page.captureScreenshot", format="png")["data"])
        path = os.path.join(self.out, name + ".png")
        with open(path, "wb") as f:
            f.write(png)
        return Shot(png)

    def frame_rate(self, seconds=5.0):
        return self.tab.evaluate(
            "new Promise(done => { let n = 0; const t0 = performance.now(); const step = () => {"
            " n++; if (performance.now() - t0 < " + str(seconds * 1000) + ") "
            "requestAnimationFrame(step); else done(n * 1000 / (performance.now() - t0)); };"
            " requestAnimationFrame(step); })", await_promise=True)


def run(page_dir, out_dir):
    server = serve.make_server(page_dir, 0)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    profile = tempfile.mkdtemp(prefix="trayek-web-profile-")
    browser = None
    try:
        browser = Browser(url, profile)
        player = Player(browser.open_tab(), out_dir)
        player.wait_started()
        # The menu shows once the start-up advert is gone.
        player.close_adverts(lambda: player.logged("App open ad full screen content closed."),
                             "the start-up advert to close")
        player.wait("the menu", "UTF8ToString(Module._trayek_web_locate(allocateUTF8OnStack("
                    "'CanvasMenu//TombolKemudi'))) !== ''", 240)
        time.sleep(1.0)
        menu = player.shot("1-menu")
        check(menu.colours() > 40, f"the menu looks empty ({menu.colours()} colours)")
        start_money = player.money()
        print(f"browser: menu shown, {start_money} coins", flush=True)

        # Through the menu as a player goes: steering buttons, the garage, a bus, two cities.
        player.click("CanvasMenu//TombolKemudi")
        player.click("CanvasMenu//KemudiTombol")
        player.click("CanvasMenu//TombolGarasi")
        player.shot("2-garage")
        bought = player.click("CanvasMenu//TombolBeli", required=False)
        player.click("CanvasMenu//TombolPilih")
        money = player.money()
        if bought:
            check(money < start_money, f"buying a bus left the coins at {money}")
        print(f"browser: bus {'bought and ' if bought else ''}selected, {money} coins", flush=True)
        player.click("CanvasMenu/PanelMap/PanelOrigin/Origin1")
        player.click("CanvasMenu/PanelMap/PanelDestination/Destination2")
        player.close_adverts(lambda: any(n != "Menu" for n in player.scenes()) and
                             player.locate("AdOverlay//Tutup") is None and
                             player.locate("CanvasHUD") is not None, "the driving scene")
        time.sleep(3.0)
        print(f"browser: trip started in {player.scenes()}", flush=True)
        # The driving scene is not preloaded: it arrived when it was loaded.
        fetched = player.tab.evaluate("FS.stat('/content/scenes/Play.json').size")
        check(fetched > 0, "the driving scene was loaded without its file being fetched")
        before = player.shot("3-trip")
        check(before.colours() > 40, "the driving scene looks empty")

        fps = player.frame_rate()
        print(f"browser: {fps:.1f} frames per second at {WIDTH}x{HEIGHT} (SwiftShader)",
              flush=True)

        # Gas with W, then a turn with D: the picture moves with the bus.
        player.tab.evaluate("Module.canvas.focus(), true")
        player.hold("w", "KeyW", 87, 4.0)
        player.hold("d", "KeyD", 68, 1.0)
        after = player.shot("4-driven")
        moved = before.difference(after)
        print(f"browser: picture changed by {moved:.1f} per channel after driving", flush=True)
        check(moved > 3.0, f"the picture hardly changed while driving ({moved:.1f})")

        # The coins are in the browser's storage: a reload and a fresh tab read them back.
        check(player.tab.evaluate("new Promise(d => { Module.trayekFlushed = ok => d(ok); "
                                  "Module.trayekPersist(); })", await_promise=True),
              "the saved game could not be written to the browser's storage")
        before_reload = player.page_id()
        player.tab.call("Page.reload", ignoreCache=True)
        player.wait_started(before_reload)
        player.wait("the menu after the reload",
                    "UTF8ToString(Module._trayek_web_scenes()).includes('Menu')")
        reloaded = player.money()
        print(f"browser: after a reload, {reloaded} coins", flush=True)
        check(reloaded == money, f"the reload shows {reloaded} coins, not {money}")
        player.shot("5-reloaded")
        player.tab.ws.close()

        fresh = Player(browser.open_tab(), out_dir)
        fresh.wait_started()
        again = fresh.money()
        print(f"browser: in a new tab, {again} coins", flush=True)
        check(again == money, f"a new tab shows {again} coins, not {money}")
        errors = [line for line in player.tab.console + fresh.tab.console
                  if "error" in line.lower() and "favicon" not in line]
        check(not errors, "the page logged errors:\n  " + "\n  ".join(errors[:10]))
        fresh.tab.ws.close()
        return fps
    finally:
        if browser:
            browser.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: browser_test.py PAGE_DIR [OUT_DIR]")
    page_dir = os.path.abspath(sys.argv[1])
    out_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(page_dir),
                                                                   "browser-test")
    os.makedirs(out_dir, exist_ok=True)
    try:
        run(page_dir, out_dir)
    except Failure as e:
        print(f"browser: FAILED: {e}", file=sys.stderr)
        sys.exit(1)
    print(f"browser: passed; screenshots in {out_dir}")


if __name__ == "__main__":
    main()
