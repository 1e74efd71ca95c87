#!/usr/bin/python3
"""Drives headless Chromium over its DevTools pipe (no packages beyond Python's own)
to check zpmweb's page, and prints what it saw as one JSON object.

  page_check.py live URL WORK_FILE STATUS_FILE SCREENSHOT
      waits for the page to show the node lines, creates WORK_FILE (a mailer's session
      work file), and measures when the page shows the session without a reload: from
      the work file, and from the status file's change that the manager made for it.
  page_check.py hostile URL SCREENSHOT
      loads a page whose status file holds markup in its texts and reports whether any
      of it became markup.
  page_check.py picture URL SCREENSHOT
      waits for the node lines and takes the screenshot.
"""
import base64
import fcntl
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

TIMEOUT = 20.0


class Browser:
    def __init__(self, width=820, height=640):
        self.profile = tempfile.mkdtemp(prefix="zpm-chromium-")
        chromium = shutil.which("chromium") or "/usr/bin/chromium"
        flags = ["--headless", "--disable-gpu", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--user-data-dir=" + self.profile,
                 "--remote-debugging-pipe", "--window-size=%d,%d" % (width, height)]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
        # Chromium reads the protocol on descriptor 3 and answers on 4; the pipe ends
        # are moved above them first so that neither is overwritten on the way.
        to_chrome_r, self.to_chrome = os.pipe()
        self.from_chrome, from_chrome_w = os.pipe()
        child_r = fcntl.fcntl(to_chrome_r, fcntl.F_DUPFD_CLOEXEC, 10)
        child_w = fcntl.fcntl(from_chrome_w, fcntl.F_DUPFD_CLOEXEC, 10)
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        def pass_pipes():
            os.dup2(child_r, 3)
            os.dup2(child_w, 4)
        self.process = subprocess.Popen([chromium] + flags + ["about:blank"],
                                        preexec_fn=pass_pipes, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, close_fds=False)
        os.close(child_r)
        os.close(child_w)
        self.buffer = b""
        self.next_id = 0
        self.session = None

    def send(self, method, params=None, session=True):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self.to_chrome, json.dumps(message).encode() + b"\0")
        return self.reply(self.next_id)

    def reply(self, wanted):
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            while b"\0" in self.buffer:
                raw, self.buffer = self.buffer.split(b"\0", 1)
                message = json.loads(raw)
                if message.get("id") == wanted:
                    if "error" in message:
                        raise RuntimeError(message["error"])
                    return message.get("result", {})
            chunk = os.read(self.from_chrome, 65536)
            if not chunk:
                raise RuntimeError("chromium closed its pipe")
            self.buffer += chunk
        raise RuntimeError("no answer from chromium to message %d" % wanted)

    def open(self, url):
        target = self.send("Target.createTarget", {"url": url}, session=False)["targetId"]
        attached = self.send("Target.attachToTarget", {"targetId": target, "flatten": True},
                             session=False)
        self.session = attached["sessionId"]

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        return result.get("result", {}).get("value")

    def wait_for(self, expression, timeout=TIMEOUT, step=0.05):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.evaluate(expression):
                return True
            time.sleep(step)
        return False

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))

    def close(self):
        try:
            self.send("Browser.close", session=False)
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


SCREEN_TEXT = "document.getElementById('screen').textContent"


def shows(text):
    return "%s.includes(%s)" % (SCREEN_TEXT, json.dumps(text))


def live(browser, url, work_file, status_file, screenshot):
    result = {}
    browser.open(url)
    result["nodes_shown"] = browser.wait_for(shows("Node 1  Waiting for a call or event"))
    result["updates_before"] = browser.evaluate("Number(document.body.dataset.updates)")
    stamp = os.stat(status_file).st_mtime_ns
    with open(work_file, "w"):
        pass
    created = time.monotonic()
    changed = None
    seen = None
    deadline = created + TIMEOUT
    while time.monotonic() < deadline and seen is None:
        if changed is None and os.stat(status_file).st_mtime_ns != stamp:
            try:
                with open(status_file) as f:
                    if "mail_session" in f.read():
                        changed = time.monotonic()
            except OSError:
                pass
        if browser.evaluate(shows("Mail session with")):
            seen = time.monotonic()
        time.sleep(0.02)
    if changed is None and seen is not None:
        changed = seen  # the file changed between two looks: no later than the page
    result["session_after_work_file_ms"] = None if seen is None else int((seen - created) * 1000)
    result["session_after_status_file_ms"] = (
        None if seen is None or changed is None else int((seen - changed) * 1000))
    result["reloaded"] = browser.evaluate("performance.getEntriesByType('navigation').length") != 1
    result["condition"] = browser.evaluate("document.body.dataset.condition")
    browser.screenshot(screenshot)
    return result


def hostile(browser, url, screenshot):
    browser.open(url)
    result = {"loaded": browser.wait_for(shows("Node 1"))}
    browser.wait_for("document.getElementById('users').textContent.includes('<img')")
    result["screen_text"] = browser.evaluate(SCREEN_TEXT)
    result["users_text"] = browser.evaluate("document.getElementById('users').textContent")
    result["markup_elements"] = browser.evaluate(
        "document.querySelectorAll('#screen *:not(div):not(span), #users img, "
        "#users script, #users b').length")
    result["hacked"] = browser.evaluate("typeof window.hacked !== 'undefined'")
    browser.screenshot(screenshot)
    return result


def picture(browser, url, screenshot):
    browser.open(url)
    result = {"nodes_shown": browser.wait_for(shows("Node 1"))}
    time.sleep(0.3)
    browser.screenshot(screenshot)
    return result


def main():
    mode = sys.argv[1]
    browser = Browser()
    try:
        if mode == "live":
            result = live(browser, *sys.argv[2:6])
        elif mode == "hostile":
            result = hostile(browser, *sys.argv[2:4])
        else:
            result = picture(browser, *sys.argv[2:4])
    finally:
        browser.close()
    print(json.dumps(result))


if __name__ == "__main__":
    main()
