"""Prints a page of the program's web page as WebKitGTK prints it, into a
PDF, as a pupil's print would: WebKitWebDriver has no print command.

webkit_print.py URL PICTURE.png OUT.pdf loads the page, makes the picture
the page's print (as the program's print does: the picture in #printout,
the class printout on the page) and prints to OUT.pdf through GTK's print
to file, on the default paper as it stands (A4 portrait), as WebKit's own
print does when the pupil changes nothing. Needs a display."""
import base64
import sys

import gi

gi.require_version('Gtk', '3.0')
gi.require_version('WebKit2', '4.1')
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402

url, picture, out = sys.argv[1:4]
with open(picture, 'rb') as f:
    data = 'data:image/png;base64,' + base64.b64encode(f.read()).decode()

view = WebKit2.WebView()
window = Gtk.OffscreenWindow()
window.set_default_size(1280, 900)
window.add(view)
window.show_all()
outcome = {'code': 1}


def finish(code):
    outcome['code'] = code
    Gtk.main_quit()


def print_now():
    settings = Gtk.PrintSettings()
    settings.set(Gtk.PRINT_SETTINGS_OUTPUT_FILE_FORMAT, 'pdf')
    settings.set(Gtk.PRINT_SETTINGS_OUTPUT_URI, GLib.filename_to_uri(out))
    settings.set_printer('Print to File')
    setup = Gtk.PageSetup()
    setup.set_paper_size(Gtk.PaperSize.new(Gtk.PAPER_NAME_A4))
    operation = WebKit2.PrintOperation.new(view)
    operation.set_print_settings(settings)
    operation.set_page_setup(setup)
    operation.connect('finished', lambda *_: finish(0))
    operation.connect('failed', lambda _, error: (print(error, file=sys.stderr), finish(2)))
    operation.print_()
    return False


def picture_shown(source, result):
    view.evaluate_javascript_finish(result)
    GLib.timeout_add(500, print_now)


def loaded(_, event):
    if event == WebKit2.LoadEvent.FINISHED:
        script = ("const p = document.getElementById('printout'); p.src = %r;"
                  " document.documentElement.classList.add('printout');" % data)
        view.evaluate_javascript(script, -1, None, None, None, picture_shown)


view.connect('load-changed', loaded)
view.load_uri(url)
GLib.timeout_add_seconds(60, lambda: finish(3))
Gtk.main()
sys.exit(outcome['code'])
