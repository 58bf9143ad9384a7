#!/usr/bin/python3
# The lesson as a blind pupil does it, heard through the real screen reader:
# Orca with speech-dispatcher, whose output module writes what it would say
# to a file instead of a sound card, on an X server (Xvfb) with a window
# manager (openbox), on the accessibility bus of a D-Bus session of its
# own, the program driven by the server's own keyboard (XTest, xdotool).
# One table of steps, each with what Orca must say after it.
#
#   orca_speech_test.py PROGRAM
#
# Everything lives in a folder of its own (home, settings of Orca and of
# speech-dispatcher, runtime folder, the Japanese locale), removed at the
# end, so the test runs the same as root in CI, with no settings of a user,
# next to any session. Orca runs in Japanese with its own default settings,
# as a pupil's would: it speaks the punctuation (テン for 、, マル for 。),
# so the patterns below match the words and numbers around it.
# Every wait is bounded. ORVANE_TEST_PRINTER names the print queue to print
# to; without it the print goes to a printer that does not exist, and the
# pupil must hear why it did not print.
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SPEECHD_CONF = """\
LogLevel 3
LogDir "{root}/speech-dispatcher-log"
AudioOutputMethod "alsa"
AudioALSADevice "null"
DefaultModule file
AddModule "file" "sd_generic" "file.conf"
DefaultLanguage "ja"
SymbolsPreproc "char"
SymbolsPreprocFile "gender-neutral.dic"
SymbolsPreprocFile "font-variants.dic"
SymbolsPreprocFile "symbols.dic"
SymbolsPreprocFile "emojis.dic"
SymbolsPreprocFile "orca.dic"
SymbolsPreprocFile "orca-chars.dic"
"""
# Each message as the synthesizer would get it, one a line.
FILE_MODULE_CONF = """\
GenericExecuteSynth "printf '%s\\\\n' \\'$DATA\\' >> {spoken}"
GenericCmdDependency "printf"
AddVoice "ja" "MALE1" "ja"
AddVoice "en" "MALE1" "en"
GenericLanguage "ja" "ja" "utf-8"
GenericLanguage "en" "en" "utf-8"
"""

TITLE = "Orvane"
WAIT = 10  # seconds for Orca to say what a step must bring
QUIET = 0.6  # seconds without new speech that end a step's listening


def printer_steps():
    print_it = [("key", "ctrl+p"), ("heard", "テキスト"), ("type", "taro"), ("key", "Return")]
    if os.environ.get("ORVANE_TEST_PRINTER"):
        heard = "プリンター.*%s.*に印刷しました" % os.environ["ORVANE_TEST_PRINTER"]
    else:
        # The warning read as it opens, and closed.
        heard = "プリンター.*OrvaneNoSuchPrinter.*はありません.*プリンターの名前を確かめてから.*もう一度印刷してください"
        print_it += [("heard", heard), ("key", "Return"), ("heard", "作図エリア")]
    return [("Ctrl+P, a name, Return: the print told", print_it, [heard], []),
            ("where-am-I on the drawing area: the angles, not the message",
             [("key", "KP_Enter")], [r"作図エリア[^\n]*\n?[^\n]*角A \d+度"], ["印刷"])]


def told_once_moved(heard):
    told = re.findall(r"頂点Bを選択中\D*横 (\d+)\D*縦 500", heard)
    if not told:
        return "B's place was not told"
    if len(told) > 2:
        return "told %d times while the key repeated" % len(told)
    if int(told[-1]) > 140:
        return "B did not move on (told at %s)" % told[-1]
    return None


# The steps: a title, what the pupil does, what Orca must say (patterns),
# and what it must not.
#   ("key", KEYS)   keys pressed one after another (xdotool's names)
#   ("type", TEXT)  a text typed
#   ("tab", SPOKEN) Tab (or "back": Shift+Tab) until Orca says SPOKEN
#   ("heard", PAT)  wait until Orca has said PAT
#   ("hold", KEY)   a key held down for 1.5 s, so that it repeats
# A check may also be a function of what the last keys brought, which
# returns what is wrong or None.
# Orca's words in Japanese; it has none of its own for checked.
CHECKED = r"(?<!not )checked"
EXPANDED, COLLAPSED = "展開した状態", "畳んだ状態"
STEPS = [
    ("start: the window and the first control", [], [TITLE, "直線 チェックボックス not checked"], []),
    ("Tab to the drawing area", [("tab", "作図エリア")],
     ["作図エリア キャンバス", "頂点は選ばれていません.*1.*2.*3 キーで選び", "角の大きさは非表示.*合計は非表示"], []),
    ("2 chooses B", [("key", "2")], [r"頂点Bを選択中\D*横 150\D*縦 500.*角の大きさは非表示.*合計は非表示"], []),
    ("Shift+Right moves it 10 px", [("key", "shift+Right")], [r"頂点Bを選択中\D*横 160\D*縦 500"], []),
    ("tick the readouts", [("tab", "角の大きさを表示.*angle.*チェックボックス not checked"), ("key", "space"),
                           ("heard", CHECKED), ("tab", "合計を表示.*ANGLE.*チェックボックス not checked"),
                           ("key", "space")], [CHECKED], []),
    ("back to the drawing area: the angles", [("tab", "back:作図エリア")],
     [r"頂点は選ばれていません.*角A \d+度.*角B \d+度.*角C \d+度.*合計 180度"], []),
    ("2, Shift+Left: the new angles", [("key", "2"), ("heard", "頂点Bを選択中"), ("key", "shift+Left")],
     [r"頂点Bを選択中\D*横 150\D*縦 500.*角A 72度.*角B 45度.*角C 63度.*合計 180度"], []),
    ("a held Left: told once it stops, with where B rests", [("hold", "Left")], [told_once_moved], []),
    ("Escape lets go of B", [("key", "Escape")], ["頂点は選ばれていません"], ["頂点Bを選択中"]),
    ("メモ on", [("tab", "back:メモ チェックボックス not checked"), ("key", "space")], [CHECKED], []),
    ("メモ off", [("key", "space")], ["not checked"], []),
    ("補助線 opened", [("tab", "補助線 .*プッシュボタン"), ("key", "space")], [EXPANDED], [COLLAPSED]),
    ("where-am-I: 補助線 open", [("key", "KP_Enter")], ["補助線[^\n]*" + EXPANDED], [COLLAPSED]),
    ("補助線 closed", [("key", "space")], [COLLAPSED], [EXPANDED]),
    ("where-am-I: 補助線 closed", [("key", "KP_Enter")], ["補助線[^\n]*" + COLLAPSED], [EXPANDED]),
    ("e chooses the letter E", [("tab", "back:作図エリア"), ("key", "e")], [r"文字Eを選択中\D*横 70\D*縦 20"], []),
    ("Shift+Right, Right move it 11 px", [("key", "shift+Right"), ("heard", r"横 80\D*縦 20"), ("key", "Right")],
     [r"文字Eを選択中\D*横 81\D*縦 20"], []),
    ("Escape lets go", [("key", "Escape")], ["頂点は選ばれていません"], []),
    ("Ctrl+P, no name, Return: the pupil hears nothing printed", [("key", "ctrl+p"), ("heard", "テキスト"),
                                                                 ("key", "Return")],
     ["名前がないので.*印刷しませんでした"], []),
] + printer_steps()


class Speech:
    """What Orca has said, read from the output module's file."""

    def __init__(self, path):
        self.path = path
        self.last_sent = 0  # what had been said when the last key went

    def all(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def since(self, mark):
        return self.all()[mark:]

    def wait_for(self, pattern, mark, seconds=WAIT):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if re.search(pattern, self.since(mark)):
                return True
            time.sleep(0.05)
        return False

    def wait_quiet(self):
        end = time.monotonic() + WAIT
        last, still = self.all(), time.monotonic()
        while time.monotonic() < end:
            time.sleep(0.05)
            now = self.all()
            if now != last:
                last, still = now, time.monotonic()
            elif time.monotonic() - still >= QUIET:
                return


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=WAIT)


def do(action, speech):
    kind, what = action
    if kind in ("key", "type", "hold"):
        speech.last_sent = len(speech.all())
    if kind == "key":
        for key in what.split():
            xdotool("key", "--clearmodifiers", key)
            time.sleep(0.25)
    elif kind == "hold":
        xdotool("keydown", what)
        time.sleep(1.5)
        xdotool("keyup", what)
    elif kind == "type":
        xdotool("type", "--delay", "120", what)
    elif kind == "heard":
        return speech.wait_for(what, speech.last_sent)
    elif kind == "tab":
        key, target = ("shift+Tab", what[5:]) if what.startswith("back:") else ("Tab", what)
        for _ in range(30):
            mark = len(speech.all())
            xdotool("key", "--clearmodifiers", key)
            speech.wait_quiet()
            if re.search(target, speech.since(mark)):
                return True
        return False
    return True


def run_steps(speech):
    passed = failed = 0
    for title, actions, must, must_not in STEPS:
        speech.wait_quiet()
        mark = 0 if title.startswith("start") else len(speech.all())
        problems = []
        for action in actions:
            if not do(action, speech):
                problems.append("never heard %r" % (action[1],))
                break
        for pattern in must:
            if callable(pattern):
                continue
            if not speech.wait_for(pattern, mark):
                problems.append("did not say %r" % pattern)
        speech.wait_quiet()
        for check in filter(callable, must):
            if (problem := check(speech.since(speech.last_sent))):
                problems.append(problem)
        heard = speech.since(mark)
        # What the last keys brought, without the Tab stops passed on the way.
        for pattern in must_not:
            if re.search(pattern, speech.since(speech.last_sent)):
                problems.append("said %r" % pattern)
        if problems:
            failed += 1
            print("FAILED %s: %s\n  heard: %s" % (title, "; ".join(problems), heard.replace("\n", " | ")), flush=True)
        else:
            passed += 1
            print("ok     %s\n  heard: %s" % (title, heard.strip().replace("\n", " | ")), flush=True)
    return passed, failed


def wait_until(condition, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.1)
    return False


def inner(root, program):
    speech = Speech(os.path.join(root, "spoken.txt"))
    started = []

    def start(args, **kwargs):
        process = subprocess.Popen(args, stdout=kwargs.pop("stdout", subprocess.DEVNULL),
                                   stderr=subprocess.STDOUT, **kwargs)
        started.append(process)
        return process

    try:
        start(["openbox"])
        if not wait_until(lambda: subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
                                                 text=True).stdout.find("window id") >= 0, WAIT):
            print("openbox did not start")
            return 1
        with open(os.path.join(root, "orca.log"), "w") as log:
            start(["orca", "--user-prefs", os.path.join(root, "orca"), "--debug-file",
                   os.path.join(root, "orca-debug.log")], stdout=log)
        if not speech.wait_for("Screen reader on", 0, 30):
            print("Orca did not start:\n" + open(os.path.join(root, "orca.log")).read())
            return 1
        environment = dict(os.environ, PRINTER=os.environ.get("ORVANE_TEST_PRINTER") or "OrvaneNoSuchPrinter")
        environment.pop("LPDEST", None)
        start([program], env=environment)
        passed, failed = run_steps(speech)
        print("%d passed, %d failed" % (passed, failed))
        if failed:
            print("everything Orca said:\n" + speech.all())
        return 1 if failed else 0
    finally:
        for process in reversed(started):
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()


def outer(program):
    root = tempfile.mkdtemp(prefix="orvane-orca-")
    try:
        runtime = os.path.join(root, "runtime")
        os.mkdir(runtime, 0o700)
        config = os.path.join(root, "config")
        os.makedirs(os.path.join(config, "speech-dispatcher", "modules"))
        os.makedirs(os.path.join(root, "speech-dispatcher-log"))
        os.makedirs(os.path.join(root, "orca"))
        with open(os.path.join(config, "speech-dispatcher", "speechd.conf"), "w") as f:
            f.write(SPEECHD_CONF.format(root=root))
        with open(os.path.join(config, "speech-dispatcher", "modules", "file.conf"), "w") as f:
            f.write(FILE_MODULE_CONF.format(spoken=os.path.join(root, "spoken.txt")))
        # Orca speaks as it does in a Japanese classroom: its words, the
        # speech-dispatcher's symbols and punctuation in Japanese. The locale
        # is made here, as the machine may have none but C.
        locales = os.path.join(root, "locale")
        os.mkdir(locales)
        made = subprocess.run(["localedef", "-i", "ja_JP", "-f", "UTF-8", os.path.join(locales, "ja_JP.UTF-8")],
                              capture_output=True, text=True, timeout=120)
        if made.returncode not in (0, 1) or not os.path.isdir(os.path.join(locales, "ja_JP.UTF-8")):
            print("could not make the locale ja_JP.UTF-8 (package locales):\n" + made.stdout + made.stderr)
            return 1
        environment = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "LOCPATH": locales,
            "HOME": root,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": config,
            "XDG_DATA_HOME": os.path.join(root, "data"),
            "XDG_CACHE_HOME": os.path.join(root, "cache"),
            "LANG": "ja_JP.UTF-8",
            "QT_QPA_PLATFORM": "xcb",
        }
        for name in ("ORVANE_TEST_PRINTER", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if name in os.environ:
                environment[name] = os.environ[name]
        command = ["dbus-run-session", "--", "xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -nolisten tcp",
                   sys.executable, os.path.abspath(__file__), "--inner", root, program]
        try:
            return subprocess.run(command, env=environment, timeout=600).returncode
        except subprocess.TimeoutExpired:
            print("the run did not end within 10 minutes")
            return 1
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--inner":
        sys.exit(inner(sys.argv[2], sys.argv[3]))
    if len(sys.argv) != 2:
        sys.exit("usage: orca_speech_test.py PROGRAM")
    sys.exit(outer(os.path.abspath(sys.argv[1])))
