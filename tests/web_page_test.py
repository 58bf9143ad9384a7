"""The page of ORVANE_WEB_PAGE in one engine (the first argument: chromium,
firefox or webkit), served on 127.0.0.1: the window at start with its
Japanese heading, a vertex dragged by the mouse and by a finger with the
readouts after it, a name typed and printed, the printed PDF, and a start
with the server gone. What the engine's driver cannot send is skipped.
ORVANE_KEEP_SHEET=FILE.png keeps the printed sheet to look at."""
import math
import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from web_engines import Browser, Unsupported  # noqa: E402
from page_server import PageServer  # noqa: E402

ENGINE = sys.argv[1] if len(sys.argv) > 1 else 'chromium'
PAGE = os.environ.get('ORVANE_WEB_PAGE', 'dist/web')
WINDOW = (1024, 687)
HEADING = (8, 8, 188, 37)        # the heading's box in the window: left, top, right, bottom
HEADING_BACKGROUND = (0, 128, 0)
READOUTS = (856, 128, 1024, 304)
NAME = (18, 58, 300, 90)          # where the name stands in the drawing area
ANGLE_BOX = (878, 117)            # the check box that shows the readouts
PRINT_BUTTON = (980, 608)
VERTEX_C = (610, 550)


def ink(image, box, background):
    """The pixels of a box that differ clearly from its background."""
    crop = image.crop(box)
    return sum(1 for p in crop.getdata() if sum(abs(a - b) for a, b in zip(p, background)) > 96)


def fit_of(box):
    """The scale and the layout's top-left corner of the window in the page's
    box for it (x, y, width, height), as the program places it: the largest
    scale in hundredths at which the layout fits, the layout in the middle
    of the window that fills the box."""
    x, y, width, height = box
    scale = math.floor(min(width / WINDOW[0], height / WINDOW[1]) * 100) / 100
    across, down = int(width / scale + 0.5), int(height / scale + 0.5)
    return scale, (x + (across - WINDOW[0]) // 2 * scale, y + (down - WINDOW[1]) // 2 * scale)


def path(start, end, steps=12):
    return [(start[0] + (end[0] - start[0]) * i / steps, start[1] + (end[1] - start[1]) * i / steps) for i in range(steps + 1)]


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = PageServer(PAGE)
        cls.context = Browser(ENGINE)
        cls.browser = cls.context.__enter__()
        cls.browser.open(cls.server.url)

    @classmethod
    def tearDownClass(cls):
        cls.context.__exit__(None, None, None)
        cls.server.stop()

    def wait_for_window(self, seconds=60):
        deadline = time.time() + seconds
        while time.time() < deadline:
            box = self.browser.evaluate("(() => { const r = document.getElementById('screen');"
                                        " if (!r || !r.querySelector('canvas')) return null;"
                                        " const b = r.getBoundingClientRect(); return [b.x, b.y, b.width, b.height]; })()")
            if box:
                self.scale, self.origin = fit_of(box)
                heading = self.shown().crop(HEADING)
                if sum(1 for p in heading.getdata() if p == HEADING_BACKGROUND) > (HEADING[2] - HEADING[0]) * 8:
                    return
            time.sleep(0.2)
        self.fail('no window drawn')

    def shown(self):
        """The window as the page shows it now, at a scale of 1: each pixel of
        the layout as the device pixel at its middle shows it."""
        from PIL import Image
        time.sleep(0.15)  # the page draws at its next animation frame
        x, y = getattr(self, 'origin', (0, 0))
        scale = getattr(self, 'scale', 1)
        view = self.browser.screenshot()
        ratio = view.width / self.browser.evaluate('document.documentElement.clientWidth')
        box = (x * ratio, y * ratio, (x + WINDOW[0] * scale) * ratio, (y + WINDOW[1] * scale) * ratio)
        return view.resize(WINDOW, Image.Resampling.NEAREST, box=box)

    def on_page(self, at):
        return (self.origin[0] + (at[0] + 0.5) * self.scale, self.origin[1] + (at[1] + 0.5) * self.scale)

    def test_1_window_at_start(self):
        self.wait_for_window()
        self.assertTrue(self.browser.evaluate("document.getElementById('note').hidden"))
        self.expect_whole_window_in_view()
        window = self.shown()
        self.assertGreater(len(set(window.getdata())), 16, 'a blank window')
        # The triangle's sides in black on the grid.
        self.assertGreater(ink(window, (10, 50, 844, 676), (255, 255, 255)), 2000)

    def expect_whole_window_in_view(self):
        page = self.browser.evaluate("(() => { const r = (e) => { const b = e.getBoundingClientRect();"
                                     " return [b.x, b.y, b.width, b.height]; }; const d = document.documentElement;"
                                     " return { viewport: [d.clientWidth, d.clientHeight], button: r(document.getElementById('fill')),"
                                     " scrolls: d.scrollWidth > d.clientWidth || d.scrollHeight > d.clientHeight }; })()")
        self.assertFalse(page['scrolls'], 'the page scrolls')
        x, y = self.origin
        right, bottom = x + WINDOW[0] * self.scale, y + WINDOW[1] * self.scale
        self.assertTrue(x >= 0 and y >= 0 and right <= page['viewport'][0] + 0.01 and bottom <= page['viewport'][1] + 0.01,
                        'the window is not wholly in view')
        bx, by, bw, bh = page['button']
        if bw and bh:
            self.assertFalse(bx < right and x < bx + bw and by < bottom and y < by + bh, 'the button covers the window')

    # A Chromebook's tab: the window wholly in view at the largest scale
    # that fits it, its four corners where they belong, and a drag there
    # that moves the vertex and the readouts with the pointer.
    def test_1b_fits_a_chromebook_tab(self):
        self.wait_for_window()
        at_one = self.shown()
        try:
            self.browser.set_viewport(1366, 640)
            deadline = time.time() + 15
            while True:
                self.wait_for_window()
                if self.scale < 1:
                    break
                self.assertLess(time.time(), deadline, 'the window did not fit the tab')
                time.sleep(0.2)
            self.assertEqual(self.scale, 0.93)
            self.expect_whole_window_in_view()
            # The window as at the scale before, but for the anti-aliased
            # edges of its captions: not cut, shifted or drawn at another
            # scale, which would differ nearly everywhere.
            time.sleep(0.5)
            shown = self.shown()
            alike = sum(1 for a, b in zip(shown.getdata(), at_one.getdata()) if a == b) / (WINDOW[0] * WINDOW[1])
            self.assertGreater(alike, 0.9, 'the window at 0.93 is not the window')
            self.drag_vertex('mouse', readouts=False)
        finally:
            self.browser.reset_viewport()

    def test_2_japanese_heading(self):
        self.wait_for_window()
        heading = self.shown()
        glyphs = ink(heading, HEADING, HEADING_BACKGROUND)
        # 三角形の内角 in the window's face fills about a third of its box;
        # empty boxes in place of the glyphs or no text fill far less.
        area = (HEADING[2] - HEADING[0]) * (HEADING[3] - HEADING[1])
        self.assertGreater(glyphs, area * 0.2, 'the heading has no glyphs')
        self.assertLess(glyphs, area * 0.7)

    def drag_vertex(self, kind, readouts=True):
        self.wait_for_window()
        before = self.shown()
        try:
            self.browser.drag(kind, [self.on_page(p) for p in path(VERTEX_C, (VERTEX_C[0] + 90, VERTEX_C[1] - 70))])
        except Unsupported as reason:
            self.skipTest(str(reason))
        after = self.shown()
        self.assertGreater(ink(after, (10, 50, 844, 676), (255, 255, 255)), 2000)
        moved = sum(1 for a, b in zip(before.crop((10, 50, 844, 676)).getdata(), after.crop((10, 50, 844, 676)).getdata()) if a != b)
        self.assertGreater(moved, 500, 'the vertex did not move')
        changed = sum(1 for a, b in zip(before.crop(READOUTS).getdata(), after.crop(READOUTS).getdata()) if a != b)
        if readouts:
            self.assertGreater(changed, 50, 'the readouts did not follow')
        # Back where it was, for the next case.
        self.browser.drag('mouse', [self.on_page(p) for p in path((VERTEX_C[0] + 90, VERTEX_C[1] - 70), VERTEX_C)])

    def test_3_mouse_drag_with_readouts(self):
        self.wait_for_window()
        before = self.shown()
        self.browser.click(self.on_page(ANGLE_BOX))
        shown = self.shown()
        self.assertGreater(ink(shown, READOUTS, shown.getpixel((READOUTS[0] + 2, READOUTS[3] - 2))),
                           ink(before, READOUTS, before.getpixel((READOUTS[0] + 2, READOUTS[3] - 2))) + 100,
                           'no readouts shown')
        self.drag_vertex('mouse')

    def test_4_touch_drag(self):
        self.drag_vertex('touch')

    def open_name_dialog(self):
        self.browser.click(self.on_page(PRINT_BUTTON))
        deadline = time.time() + 10
        while not self.browser.evaluate("document.activeElement.matches('#screen input[type=text]')"):
            self.assertLess(time.time(), deadline, 'the name dialog has no text field of the page with the focus')
            time.sleep(0.1)

    def print_calls(self, expected):
        deadline = time.time() + 10
        while time.time() < deadline and self.browser.evaluate('window.printCalls || 0') < expected:
            time.sleep(0.1)
        time.sleep(0.3)
        return self.browser.evaluate('window.printCalls || 0')

    def test_5_name_typed_and_printed(self):
        self.wait_for_window()
        self.browser.evaluate("window.print = () => { window.printCalls = (window.printCalls || 0) + 1; }")
        before = self.shown()
        self.background = before.getpixel((NAME[2] - 2, NAME[3] - 2))
        self.unnamed_ink = ink(before, NAME, self.background)
        for cancel in ('\x1b', '\n'):  # cancelled, or no name: nothing prints
            self.open_name_dialog()
            self.browser.keys(cancel)
            self.assertEqual(self.print_calls(1), 0, repr(cancel) + ' printed')
        self.open_name_dialog()
        self.browser.keys('山田\n')
        self.assertEqual(self.print_calls(1), 1, "the browser's print not called once")
        named = self.shown()
        self.assertGreater(ink(named, NAME, self.background), self.unnamed_ink + 150, 'no name in the window')
        type(self).typed_name = named.crop(NAME)
        size = self.browser.evaluate("(() => { const p = document.getElementById('printout');"
                                     " return [p.naturalWidth, p.naturalHeight]; })()")
        self.assertEqual(size, list(WINDOW))

    # A name given as a pupil's input method gives it, or pasted, prints as
    # the same name typed key by key.
    def test_5b_name_by_input_method_or_paste(self):
        if not hasattr(type(self), 'typed_name'):
            self.skipTest('no name typed')
        self.wait_for_window()
        for way in ('input method', 'paste'):
            self.browser.evaluate('window.printCalls = 0')
            self.open_name_dialog()
            if way == 'input method':
                try:
                    self.browser.compose('山田')
                except Unsupported:
                    self.browser.keys('\x1b')
                    continue
            else:
                self.browser.evaluate("document.execCommand('insertText', false, '山田')")
            self.browser.keys('\n')
            self.assertEqual(self.print_calls(1), 1, way + ": the browser's print not called once")
            shown = self.shown().crop(NAME)
            differing = sum(1 for a, b in zip(shown.getdata(), type(self).typed_name.getdata()) if a != b)
            self.assertLess(differing, 20, way + ': not the name 山田')

    # On a tablet the dialog, opened by a finger, has the page's field with
    # the focus, which brings up the touch keyboard, and keeps it from key
    # to key.
    def test_5c_name_on_a_tablet(self):
        with Browser(ENGINE) as tablet:
            try:
                tablet.emulate_tablet()
            except Unsupported as reason:
                self.skipTest(str(reason))
            tablet.open(self.server.url)
            other, self.browser = self.browser, tablet
            try:
                self.wait_for_window()
                self.browser.evaluate("window.print = () => { window.printCalls = (window.printCalls || 0) + 1; }")
                self.browser.drag('touch', [self.on_page(PRINT_BUTTON)])
                deadline = time.time() + 10
                while not self.browser.evaluate("document.activeElement.matches('#screen input[type=text]')"):
                    self.assertLess(time.time(), deadline, 'no text field of the page with the focus')
                    time.sleep(0.1)
                for character in '山田':
                    self.browser.compose(character)
                    self.assertTrue(self.browser.evaluate("document.activeElement.matches('#screen input[type=text]')"),
                                    'the field lost the focus')
                self.browser.keys('\n')
                self.assertEqual(self.print_calls(1), 1)
                shown = self.shown().crop(NAME)
                differing = sum(1 for a, b in zip(shown.getdata(), type(self).typed_name.getdata()) if a != b)
                self.assertLess(differing, 20, 'not the name 山田')
            finally:
                self.browser = other

    def test_6_landscape_pdf(self):
        if not self.browser.evaluate("document.documentElement.classList.contains('printout')"):
            self.skipTest('nothing printed')
        with tempfile.TemporaryDirectory() as folder:
            pdf = os.path.join(folder, 'printed.pdf')
            try:
                printed = self.browser.print_pdf()
            except Unsupported as reason:
                self.skipTest(str(reason))
            with open(pdf, 'wb') as f:
                f.write(printed)
            info = subprocess.run(['pdfinfo', pdf], capture_output=True, text=True, check=True).stdout
            pages = int(next(line.split()[-1] for line in info.splitlines() if line.startswith('Pages:')))
            self.assertEqual(pages, 1, info)
            subprocess.run(['pdftoppm', '-r', '36', '-png', '-singlefile', pdf, os.path.join(folder, 'page')], check=True)
            from PIL import Image
            sheet = Image.open(os.path.join(folder, 'page.png')).convert('RGB')
            if os.environ.get('ORVANE_KEEP_SHEET'):
                sheet.save(os.environ['ORVANE_KEEP_SHEET'])
            # The window's picture, landscape on the sheet as it lies: its
            # wide side along the sheet's long side, as large as fits.
            xs, ys = [], []
            for y in range(sheet.height):
                for x in range(sheet.width):
                    if sheet.getpixel((x, y)) != (255, 255, 255):
                        xs.append(x)
                        ys.append(y)
            self.assertTrue(xs, 'an empty sheet')
            width, height = max(xs) - min(xs) + 1, max(ys) - min(ys) + 1
            long_side, short_side = max(sheet.size), min(sheet.size)
            picture_long = width if sheet.width >= sheet.height else height
            picture_short = height if sheet.width >= sheet.height else width
            self.assertGreater(picture_long, picture_short, 'the picture runs across the sheet')
            self.assertGreater(max(picture_long / long_side, picture_short / short_side), 0.85, 'a small picture')
            if ENGINE != 'webkit':  # WebKit prints on the paper of its settings, portrait
                self.assertGreater(sheet.width, sheet.height, 'a portrait sheet')

    def test_7_offline_start(self):
        self.wait_for_window()
        deadline = time.time() + 60
        while not self.browser.evaluate("navigator.serviceWorker.getRegistration().then((r) => !!(r && r.active"
                                        " && r.active.state === 'activated'))"):
            self.assertLess(time.time(), deadline, 'no service worker')
            time.sleep(0.2)
        self.server.stop()
        self.browser.reload()
        del self.origin
        self.wait_for_window()
        self.server.sent.clear()


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1], verbosity=2)
