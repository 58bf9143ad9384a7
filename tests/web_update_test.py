"""The page's updates, in one engine (the first argument): a pupil's first
visit downloads each file once, and after the school's server gets a new
build the pupil's second load shows it, with no file of the old build.

Run for files old on the server (a month old: the browser's HTTP cache
holds them as fresh) and new (just written: revalidated). The server serves
a copy of ORVANE_WEB_PAGE; the new build is that copy with a changed page
and its service worker written afresh by scripts/web-worker.sh."""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from web_engines import Browser  # noqa: E402
from page_server import PageServer  # noqa: E402

ENGINE = sys.argv[1] if len(sys.argv) > 1 else 'chromium'
PAGE = os.environ.get('ORVANE_WEB_PAGE', 'dist/web')
WORKER_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'scripts', 'web-worker.sh')
BIG_FILES = ('orvane.js', 'orvane.wasm.gz', 'fonts/window-gothic.ttf', 'fonts/letters.ttf')
# Fetched only for a name the cut of the face lacks glyphs of.
LATER_FILES = ('fonts/ipagp.ttf',)
# What WebKit fetched for the page itself is not at hand for its worker.
FETCHED_AGAIN = ('index.html', 'icon.svg') if ENGINE == 'webkit' else ()


def wait(what, condition, seconds=90):
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.2)
    raise AssertionError('waited in vain for ' + what)


def set_times(folder, age_seconds):
    stamp = time.time() - age_seconds
    for root, _, files in os.walk(folder):
        for name in files:
            os.utime(os.path.join(root, name), (stamp, stamp))


def version(folder):
    with open(os.path.join(folder, 'service-worker.js'), encoding='utf-8') as f:
        for line in f:
            if line.startswith('const CACHE'):
                return line.split("'")[1]
    raise AssertionError('no version in the worker')


class Update(unittest.TestCase):
    def run_update(self, age_days):
        work = tempfile.mkdtemp(prefix='orvane-update-')
        self.addCleanup(shutil.rmtree, work, True)
        old, new = os.path.join(work, 'old'), os.path.join(work, 'new')
        shutil.copytree(PAGE, old)
        shutil.copytree(PAGE, new)
        with open(os.path.join(new, 'index.html'), encoding='utf-8') as f:
            page = f.read()
        with open(os.path.join(new, 'index.html'), 'w', encoding='utf-8') as f:
            f.write(page.replace('<title>', '<title>new build: ', 1))
        subprocess.run([WORKER_SCRIPT, new], check=True)
        # The new build is written after the old, a day later or seconds later.
        set_times(old, age_days * 86400 + (86400 if age_days else 10))
        set_times(new, age_days * 86400)
        self.assertNotEqual(version(old), version(new))

        server = PageServer(old)
        self.addCleanup(server.stop)
        with Browser(ENGINE) as browser:
            def worker_holds(folder):
                return lambda: browser.evaluate(
                    "navigator.serviceWorker.getRegistration().then((r) => !!(r && r.active && r.active.state === 'activated'"
                    " && !r.installing && !r.waiting)).then((active) => active && caches.has(%r))" % version(folder))

            def shown():
                return browser.evaluate("document.getElementById('note').hidden")

            browser.open(server.url)
            wait('the window', shown)
            wait('the worker with the old build', worker_holds(old))
            for file in sorted(set(server.sent)):
                allowed = 2 if file in FETCHED_AGAIN else 1
                self.assertLessEqual(server.count(file), allowed, file + ' downloaded more than once on the first visit')
            for file in BIG_FILES:
                self.assertEqual(server.count(file), 1, file)
            for file in LATER_FILES:
                self.assertEqual(server.count(file), 0, file + ' downloaded on the first visit')
            first_title = browser.evaluate('document.title')
            self.assertFalse(first_title.startswith('new build'))

            server.folder = new
            del server.sent[:]
            browser.reload()  # the pupil's next visit finds the new build...
            wait('the window', shown)
            wait('the worker with the new build', worker_holds(new), 150)
            for file in BIG_FILES:
                self.assertLessEqual(server.count(file), 1, file + ' downloaded twice for the update')
            browser.reload()  # ...and shows it at the load after
            wait('the window', shown)
            self.assertTrue(browser.evaluate('document.title').startswith('new build: '), 'the old build shown')
            self.assertEqual(browser.evaluate('caches.keys()'), [version(new)], 'the old build kept')

    def test_files_old_on_the_server(self):
        self.run_update(30)

    def test_files_new_on_the_server(self):
        self.run_update(0)


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1])
