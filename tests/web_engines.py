"""The three browser engines a school meets, driven through WebDriver.

Chromium (chromedriver) and WebKitGTK (WebKitWebDriver, under a virtual X
display of its own) through Selenium; Firefox ESR, for which Debian has no
geckodriver, through the WebDriver BiDi protocol that Firefox speaks itself.
Every engine offers the same few calls: open a page, evaluate a script,
screenshot, pointer input by mouse or finger, keys, print to PDF.
"""
import base64
import glob
import io
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time

from PIL import Image

ENGINES = ('chromium', 'firefox', 'webkit')
AS_ROOT = os.geteuid() == 0  # browsers refuse their sandbox to root only
IPAD = ('Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko)'
        ' Version/17.0 Mobile/15E148 Safari/604.1')
KEYS = {'\n': '\uE007', '\x1b': '\uE00C'}  # Enter and Escape as WebDriver names them


class Unsupported(Exception):
    """What this engine's driver cannot send."""


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def png(data):
    return Image.open(io.BytesIO(data)).convert('RGB')


class VirtualDisplay:
    """An X server of its own for a browser that needs a display."""

    def __init__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-screen', '0', '1400x1000x24', '-nolisten', 'tcp'],
                                        pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.name = ':' + f.readline().strip()

    def close(self):
        self.process.terminate()
        self.process.wait(10)


class SeleniumEngine:
    """Chromium or WebKitGTK through Selenium."""

    def __init__(self, name, profile):
        from selenium import webdriver
        self.name = name
        self.display = None
        if name == 'chromium':
            options = webdriver.ChromeOptions()
            options.binary_location = shutil.which(os.environ.get('ORVANE_CHROMIUM', 'chromium'))
            for argument in ('--headless=new', '--disable-gpu', '--no-first-run', '--hide-scrollbars',
                             '--disable-background-networking', '--disable-component-update',
                             '--window-size=1280,900', '--user-data-dir=' + profile):
                options.add_argument(argument)
            if AS_ROOT:
                options.add_argument('--no-sandbox')
            service = webdriver.ChromeService('/usr/bin/chromedriver', log_output=subprocess.DEVNULL) \
                if hasattr(webdriver, 'ChromeService') else webdriver.chrome.service.Service('/usr/bin/chromedriver')
            self.driver = webdriver.Chrome(service=service, options=options)
        else:
            self.display = VirtualDisplay()
            os.environ['DISPLAY'] = self.display.name
            options = webdriver.WebKitGTKOptions()
            options.binary_location = glob.glob('/usr/lib/*/webkit2gtk-4.1/MiniBrowser')[0]
            options.add_argument('--automation')
            options.add_argument('--geometry=1280x900')
            self.driver = webdriver.WebKitGTK(options=options, executable_path='/usr/bin/WebKitWebDriver',
                                              service_log_path=os.devnull)
            self.driver.set_window_rect(0, 0, 1280, 900)
        self.driver.set_script_timeout(60)
        self.driver.set_page_load_timeout(60)

    def open(self, url):
        self.driver.get(url)

    def reload(self):
        self.driver.refresh()

    def evaluate(self, expression):
        """The value of a JavaScript expression (a promise is awaited), as JSON."""
        return json.loads(self.driver.execute_script(
            'return Promise.resolve(' + expression + ').then((v) => JSON.stringify(v) ?? "null");'))

    def screenshot(self):
        return png(self.driver.get_screenshot_as_png())

    def _pointer(self, kind, path, pause=0.03):
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        from selenium.webdriver.common.actions.pointer_input import PointerInput
        from selenium.webdriver.common.actions import interaction
        pointer = PointerInput(interaction.POINTER_TOUCH if kind == 'touch' else interaction.POINTER_MOUSE, kind)
        actions = ActionBuilder(self.driver, mouse=pointer, duration=0)
        x, y = path[0]
        actions.pointer_action.move_to_location(int(x), int(y))
        actions.pointer_action.pointer_down()
        for x, y in path[1:]:
            actions.pointer_action.pause(pause)
            actions.pointer_action.move_to_location(int(x), int(y))
        actions.pointer_action.pause(pause)
        actions.pointer_action.pointer_up()
        actions.perform()

    def drag(self, kind, path):
        if kind == 'touch' and self.name == 'webkit':
            raise Unsupported('WebKitWebDriver sends no touch')
        self._pointer(kind, path)

    def click(self, at):
        self._pointer('mouse', [at], pause=0.05)

    def keys(self, text):
        from selenium.webdriver.common.action_chains import ActionChains
        ActionChains(self.driver).send_keys(''.join(KEYS.get(c, c) for c in text)).perform()

    def set_viewport(self, width, height):
        """The page's viewport made that many CSS pixels across and down."""
        if self.name == 'chromium':
            self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
                'width': width, 'height': height, 'deviceScaleFactor': 1, 'mobile': False})
            return
        self._outer = getattr(self, '_outer', None) or self.driver.get_window_rect()
        # WebKit's window holds the browser's bar above the page.
        outer = self.driver.get_window_rect()
        inner = self.evaluate('[window.innerWidth, window.innerHeight]')
        self.driver.set_window_rect(0, 0, width + outer['width'] - inner[0], height + outer['height'] - inner[1])

    def reset_viewport(self):
        """The page's viewport as the browser started with it."""
        if self.name == 'chromium':
            self.driver.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})
        elif getattr(self, '_outer', None):
            self.driver.set_window_rect(self._outer['x'], self._outer['y'], self._outer['width'], self._outer['height'])

    def emulate_tablet(self):
        """Takes the page for one on an iPad: its platform string, touch."""
        if self.name != 'chromium':
            raise Unsupported('no tablet emulation through this driver')
        self.driver.execute_cdp_cmd('Emulation.setUserAgentOverride', {'userAgent': IPAD, 'platform': 'iPad'})
        self.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})

    def compose(self, text):
        """An input method's composition of text, then its commit."""
        if self.name != 'chromium':
            raise Unsupported('no input method through this driver')
        self.driver.execute_cdp_cmd('Input.imeSetComposition', {'text': 'やまだ', 'selectionStart': 3, 'selectionEnd': 3})
        self.driver.execute_cdp_cmd('Input.imeSetComposition', {'text': text, 'selectionStart': len(text), 'selectionEnd': len(text)})
        self.driver.execute_cdp_cmd('Input.insertText', {'text': text})

    def print_pdf(self, orientation='portrait'):
        if self.name == 'webkit':
            return self._print_in_webkit()
        from selenium.webdriver.common.print_page_options import PrintOptions
        options = PrintOptions()
        options.orientation = orientation
        options.background = True
        return base64.b64decode(self.driver.print_page(options))

    def _print_in_webkit(self):
        """WebKitWebDriver has no print command: the page with the picture it
        prints now is printed by WebKitGTK's own print, on A4 as it stands."""
        picture = self.evaluate("fetch(document.getElementById('printout').src).then((r) => r.arrayBuffer())"
                                ".then((b) => { let s = ''; new Uint8Array(b).forEach((c) => { s += String.fromCharCode(c); });"
                                " return btoa(s); })")
        with tempfile.TemporaryDirectory() as folder:
            image, pdf = os.path.join(folder, 'picture.png'), os.path.join(folder, 'printed.pdf')
            with open(image, 'wb') as f:
                f.write(base64.b64decode(picture))
            script = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'webkit_print.py')
            subprocess.run(['/usr/bin/python3', script, self.driver.current_url, image, pdf], check=True, timeout=120,
                           env=dict(os.environ, DISPLAY=self.display.name))
            with open(pdf, 'rb') as f:
                return f.read()

    def close(self):
        try:
            self.driver.quit()
        finally:
            if self.display:
                self.display.close()


class BidiSocket:
    """One WebDriver BiDi connection: commands by id, events skipped."""

    def __init__(self, url):
        import websocket
        self.socket = websocket.create_connection(url, timeout=90, suppress_origin=True)
        self.last = 0

    def send(self, method, **params):
        self.last += 1
        self.socket.send(json.dumps({'id': self.last, 'method': method, 'params': params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get('id') != self.last:
                continue
            if message.get('type') == 'error' or 'error' in message and 'result' not in message:
                raise RuntimeError(method + ': ' + message.get('error', '') + ' ' + message.get('message', ''))
            return message['result']


class FirefoxEngine:
    """Firefox ESR through the WebDriver BiDi protocol it speaks itself."""

    PREFERENCES = {
        'webgl.force-enabled': True,  # no GPU on a test machine
        'browser.shell.checkDefaultBrowser': False,
        'browser.startup.homepage_override.mstone': 'ignore',
        'datareporting.policy.dataSubmissionEnabled': False,
        'toolkit.telemetry.reportingpolicy.firstRun': False,
        'app.update.disabledForTesting': True,
        'browser.aboutwelcome.enabled': False,
        'dom.serviceWorkers.enabled': True,
    }

    def __init__(self, profile):
        self.name = 'firefox'
        with open(os.path.join(profile, 'user.js'), 'w') as f:
            for key, value in self.PREFERENCES.items():
                f.write('user_pref(%s, %s);\n' % (json.dumps(key), json.dumps(value)))
        port = free_port()
        # Headless Firefox has no WebGL without a GPU: it runs on a virtual
        # display of its own, with Mesa's software OpenGL.
        self.display = VirtualDisplay()
        environment = dict(os.environ, DISPLAY=self.display.name, MOZ_HEADLESS='')
        environment.pop('MOZ_HEADLESS')
        self.process = subprocess.Popen(
            [shutil.which('firefox-esr') or 'firefox', '--no-remote', '--profile', profile,
             '--remote-debugging-port', str(port), '--width', '1280', '--height', '900', 'about:blank'],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=environment)
        deadline = time.time() + 60
        while True:
            try:
                self.bidi = BidiSocket('ws://127.0.0.1:%d/session' % port)
                break
            except OSError:
                if time.time() > deadline:
                    raise
                time.sleep(0.2)
        self.bidi.send('session.new', capabilities={})
        self.context = self.bidi.send('browsingContext.getTree')['contexts'][0]['context']
        self.bidi.send('browsingContext.setViewport', context=self.context, viewport={'width': 1280, 'height': 900})

    def open(self, url):
        self.bidi.send('browsingContext.navigate', context=self.context, url=url, wait='complete')

    def reload(self):
        self.bidi.send('browsingContext.reload', context=self.context, wait='complete')

    def evaluate(self, expression):
        result = self.bidi.send('script.evaluate', target={'context': self.context}, awaitPromise=True,
                                expression='Promise.resolve(' + expression + ').then((v) => JSON.stringify(v) ?? "null")')
        if result.get('type') == 'exception':
            raise RuntimeError(result['exceptionDetails']['text'])
        return json.loads(result['result']['value'])

    def screenshot(self):
        return png(base64.b64decode(self.bidi.send('browsingContext.captureScreenshot', context=self.context)['data']))

    def _pointer(self, kind, path, pause=30):
        steps = [{'type': 'pointerMove', 'x': int(path[0][0]), 'y': int(path[0][1])},
                 {'type': 'pointerDown', 'button': 0}]
        for x, y in path[1:]:
            steps += [{'type': 'pause', 'duration': pause}, {'type': 'pointerMove', 'x': int(x), 'y': int(y)}]
        steps += [{'type': 'pause', 'duration': pause}, {'type': 'pointerUp', 'button': 0}]
        self.bidi.send('input.performActions', context=self.context, actions=[
            {'type': 'pointer', 'id': kind, 'parameters': {'pointerType': kind}, 'actions': steps}])
        self.bidi.send('input.releaseActions', context=self.context)

    def drag(self, kind, path):
        self._pointer(kind, path)

    def click(self, at):
        self._pointer('mouse', [at], pause=50)

    def keys(self, text):
        steps = []
        for c in text:
            c = KEYS.get(c, c)
            steps += [{'type': 'keyDown', 'value': c}, {'type': 'keyUp', 'value': c}]
        self.bidi.send('input.performActions', context=self.context,
                       actions=[{'type': 'key', 'id': 'keyboard', 'actions': steps}])

    def set_viewport(self, width, height):
        self.bidi.send('browsingContext.setViewport', context=self.context, viewport={'width': width, 'height': height})

    def reset_viewport(self):
        self.set_viewport(1280, 900)

    def emulate_tablet(self):
        raise Unsupported('no tablet emulation through WebDriver BiDi')

    def compose(self, text):
        raise Unsupported('no input method through WebDriver BiDi')

    def print_pdf(self, orientation='portrait'):
        return base64.b64decode(self.bidi.send('browsingContext.print', context=self.context,
                                               orientation=orientation, background=True)['data'])

    def close(self):
        try:
            self.bidi.send('session.end')
        except Exception:
            pass
        self.process.terminate()
        try:
            self.process.wait(15)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(15)
        self.display.close()


class Browser:
    """An engine with a fresh profile of its own, closed with it."""

    def __init__(self, name):
        self.profile = tempfile.mkdtemp(prefix='orvane-' + name + '-')
        self.engine = FirefoxEngine(self.profile) if name == 'firefox' else SeleniumEngine(name, self.profile)

    def __enter__(self):
        return self.engine

    def __exit__(self, *exc):
        try:
            self.engine.close()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)
