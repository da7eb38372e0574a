"""A virtual X server with the game running in it, for the end-to-end tests.

Starts Xvfb on a free display (optionally with openbox), runs a fresh copy of the game folder,
takes screenshots as plain pixel arrays, drives the pointer and keys with xdotool, and asks
the X server (XFixes) whether the pointer is visible. Standard library only.
"""

import ctypes
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

SKIPPED = 77


class Failure(Exception):
    pass


def fail(message):
    raise Failure(message)


def skip(message):
    print("skipped: " + message)
    sys.exit(SKIPPED)


def require_tools(*tools):
    for tool in tools:
        if shutil.which(tool) is None:
            skip(tool + " is missing; run scripts/install-deps")


def hex6(colour):
    return "%06X" % colour


# ---- screenshots ----

class _XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, as far as the pixels.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


class ScreenGrab:
    """The root window's pixels over our own connection. A screenshot is taken many times a
    second while a test waits on the screen: a new ImageMagick process for each cost about
    ten times as much, which a machine of two cores felt in every test beside."""

    Z_PIXMAP = 2

    def __init__(self, x11, display):
        self.x11 = x11
        self.display = display
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.POINTER(_XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        u = ctypes.POINTER(ctypes.c_uint)
        x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                     ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int), u, u, u, u]
        self.root = x11.XDefaultRootWindow(display)
        # Xlib's own handler ends the process on an error: a screen that shrank between asking
        # its size and reading it is an error to read it again after.
        self.errors = []
        self._handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(
            lambda d, e: self.errors.append(e) or 0)
        x11.XSetErrorHandler.argtypes = [ctypes.c_void_p]
        x11.XSetErrorHandler(ctypes.cast(self._handler, ctypes.c_void_p))

    def shot(self):
        for _ in range(5):
            image = self._read()
            if image is not None:
                return image
        fail("the root window could not be read: X errors %d" % len(self.errors))

    def _read(self):
        # Asked each time: the desktop tests change the screen's size under us.
        root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        if not self.x11.XGetGeometry(self.display, self.root, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y),
                                     ctypes.byref(w), ctypes.byref(h), ctypes.byref(border), ctypes.byref(depth)):
            fail("XGetGeometry of the root window failed")
        width, height = w.value, h.value
        image = self.x11.XGetImage(self.display, self.root, 0, 0, width, height, ctypes.c_ulong(-1).value,
                                   self.Z_PIXMAP)
        if not image:
            return None
        try:
            i = image.contents
            if i.bits_per_pixel != 32 or i.byte_order != 0 or (i.red_mask, i.green_mask, i.blue_mask) != (
                    0xFF0000, 0xFF00, 0xFF):
                fail("unexpected screen format: %d bits, masks %x %x %x"
                     % (i.bits_per_pixel, i.red_mask, i.green_mask, i.blue_mask))
            raw = ctypes.string_at(i.data, i.bytes_per_line * height)
        finally:
            self.x11.XFree(image.contents.data)
            self.x11.XFree(image)
        if i.bytes_per_line != 4 * width:
            raw = b"".join(raw[y * i.bytes_per_line:y * i.bytes_per_line + 4 * width] for y in range(height))
        # B, G, R, unused in each word: the three colours picked out by slices.
        rgb = bytearray(3 * width * height)
        rgb[0::3] = raw[2::4]
        rgb[1::3] = raw[1::4]
        rgb[2::3] = raw[0::4]
        return Shot(width, height, bytes(rgb))


class Shot:
    """One screenshot: RGB bytes, row by row from the top."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb

    def px(self, x, y):
        i = 3 * (y * self.width + x)
        return (self.rgb[i] << 16) | (self.rgb[i + 1] << 8) | self.rgb[i + 2]

    def image(self, left, top, scale):
        """The 640 x 480 image shown at (left, top), each pixel `scale` x `scale`, as a Shot."""
        rows = []
        for y in range(480):
            start = 3 * ((top + y * scale) * self.width + left)
            row = self.rgb[start:start + 3 * 640 * scale]
            if scale == 1:
                rows.append(row)
            else:
                # The first of every `scale` pixels, each colour picked out by a slice.
                picked = bytearray(3 * 640)
                for c in range(3):
                    picked[c::3] = row[c::3 * scale]
                rows.append(bytes(picked))
        return Shot(640, 480, b"".join(rows))

    def row(self, y, x1, x2):
        """The colours of (x1..x2, y), both ends included."""
        return [self.px(x, y) for x in range(x1, x2 + 1)]

    def save_png(self, path):
        stride = 3 * self.width
        raw = b"".join(b"\x00" + self.rgb[y * stride:(y + 1) * stride] for y in range(self.height))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n")
            out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            out.write(chunk(b"IDAT", zlib.compress(raw, 6)))
            out.write(chunk(b"IEND", b""))


# ---- the pointer, through XFixes ----

class _CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong),
                ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


class CursorProbe:
    """Reads the pointer image the X server shows right now (screenshots never include it)."""

    def __init__(self, display):
        try:
            self.x11 = ctypes.CDLL("libX11.so.6")
            self.xfixes = ctypes.CDLL("libXfixes.so.3")
        except OSError as e:
            skip("no libX11/libXfixes to read the pointer (%s)" % e)
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.xfixes.XFixesQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                                    ctypes.POINTER(ctypes.c_int)]
        self.xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(_CursorImage)
        self.xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
        # The server resets when its last client (the starter's xdpyinfo) leaves, and refuses
        # connections meanwhile: wait for it to take one.
        deadline = time.time() + 10
        self.display = self.x11.XOpenDisplay(display.encode())
        while not self.display and time.time() < deadline:
            time.sleep(0.05)
            self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            fail("cannot open %s for the pointer probe" % display)
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not self.xfixes.XFixesQueryExtension(self.display, ctypes.byref(event_base), ctypes.byref(error_base)):
            fail("the X server has no XFixes")

    def opaque_pixels(self):
        """How many pixels of the current pointer image are not fully transparent."""
        image = self.xfixes.XFixesGetCursorImage(self.display)
        if not image:
            fail("XFixesGetCursorImage failed")
        c = image.contents
        count = sum(1 for i in range(c.width * c.height) if (c.pixels[i] >> 24) & 0xFF)
        self.x11.XFree(image)
        return count

    def visible(self):
        return self.opaque_pixels() > 0

    def close(self):
        if self.display:
            self.x11.XCloseDisplay(self.display)
            self.display = None


# ---- the X server and the game ----

def _die_with_us():
    """Run in each child before it starts: it gets SIGTERM when this script dies, even by
    SIGKILL (a CTest timeout), so that no X server or game is left behind."""
    try:
        ctypes.CDLL(None).prctl(1, 15)  # PR_SET_PDEATHSIG, SIGTERM
    except (OSError, AttributeError):
        pass


OPENBOX_CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <desktops><number>1</number></desktops>
  <keyboard>
    <keybind key="A-F4"><action name="Close"/></keybind>
  </keyboard>
  <mouse></mouse>
</openbox_config>
"""

# A desktop like a real monitor's: Xorg's dummy driver, the desktop's own mode and, when asked,
# 640 x 480 in the mode list too (Xvfb lists only its own size).
MODELINES = {
    (640, 480): '"640x480" 25.18 640 656 752 800 480 490 492 525 -hsync -vsync',
    (1920, 1080): '"1920x1080" 148.50 1920 2008 2052 2200 1080 1084 1089 1125 +hsync +vsync',
    (2560, 1440): '"2560x1440" 241.50 2560 2608 2640 2720 1440 1443 1448 1481 +hsync -vsync',
}


def xorg_dummy_config(width, height, list_640, more_modes=()):
    modes = ['"%dx%d"' % (width, height)]
    lines = ["Modeline " + MODELINES[(width, height)]]
    # Further sizes the desktop can be switched to with xrandr -s.
    for size in more_modes:
        modes.append('"%dx%d"' % size)
        lines.append("Modeline " + MODELINES[size])
    if (width, height) != (640, 480):
        lines.append("Modeline " + MODELINES[(640, 480)])
        if list_640:
            modes.append('"640x480"')
    return """Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 131072
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0 - 1000.0
  VertRefresh 5.0 - 200.0
  Option "ReducedBlanking"
  %s
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes %s
    Virtual %d %d
  EndSubSection
EndSection
""" % ("\n  ".join(lines), " ".join(modes), width, height)


def free_display():
    """A display number far from the low ones that every server picking its own fights over, and
    from the one another test's server is just giving up (its going away removes the socket of
    whoever took the number meanwhile)."""
    while True:
        number = random.randrange(200, 30000)
        if not os.path.exists("/tmp/.X%d-lock" % number) and not os.path.exists("/tmp/.X11-unix/X%d" % number):
            return ":%d" % number


def require_xorg_dummy():
    if shutil.which("Xorg") is None or not any(
            os.path.exists(os.path.join(d, "dummy_drv.so"))
            for d in ("/usr/lib/xorg/modules/drivers", "/usr/lib64/xorg/modules/drivers")):
        skip("Xorg with the dummy driver is missing; run scripts/install-deps")
    if os.geteuid() != 0:
        skip("Xorg with a config file of our own needs root")


class XSession:
    def __init__(self, name, width=640, height=480, window_manager=False, env=None, xorg=False, list_640=True,
                 args=(), server_args=(), more_modes=(), compositor=None):
        self.name = name
        self.width = width
        self.height = height
        self.window_manager = window_manager
        self.xorg = xorg
        self.list_640 = list_640
        self.more_modes = list(more_modes)
        # "wayland": the game is a native client of a weston shown in the X server; "xwayland":
        # the game is an X client of that weston's XWayland. The screenshots and the input stay
        # on the X server, which shows weston's output.
        self.compositor = compositor
        self.weston = None
        self.game_env = None
        self.args = list(args)
        self.server_args = list(server_args)  # given to the X server, e.g. "-extension", "RENDER"
        # Where the image is on the screen, as (left, top, scale): shot() cuts it out and the
        # pointer is aimed in image pixels.
        self.layout = (0, 0, 1)
        self.watched = None  # (window, the geometry the layout was taken from): see watch_window
        self.extra_env = env or {}
        self.work = tempfile.mkdtemp(prefix="zarvo-e2e-%s." % name)
        self.game_dir = os.path.join(self.work, "game")
        self.xvfb = None
        self.wm = None
        self.game = None
        self.game_log = None
        self.probe = None
        self.last_shot = None
        self.env = None
        source = os.environ.get("ZARVO_GAME_DIR", "")
        if not source or not os.access(os.path.join(source, "zarvo"), os.X_OK):
            skip("no game at ${ZARVO_GAME_DIR}/zarvo (%s); build it with 'make game'" % (source or "unset"))
        if not os.path.isfile(os.path.join(source, "Data", "Sys_00.dat")):
            skip("no generated Data folder in %s" % source)
        self.source = source
        self.shots_dir = os.path.join(source, "e2e", name)
        shutil.rmtree(self.shots_dir, ignore_errors=True)
        os.makedirs(self.shots_dir, exist_ok=True)

    # -- X --

    def _launch_xvfb(self):
        """Starts one Xvfb; returns its display once it answers, or None when it does not start
        or goes away right after answering."""
        read_fd, write_fd = os.pipe()
        if self.xorg:
            config = os.path.join(self.work, "xorg.conf")
            with open(config, "w") as f:
                f.write(xorg_dummy_config(self.width, self.height, self.list_640, self.more_modes))
            # An empty folder for -configdir, so that the system's snippets stay out of it.
            snippets = os.path.join(self.work, "xorg.conf.d")
            os.makedirs(snippets, exist_ok=True)
            command = ["Xorg", free_display(), "-displayfd", str(write_fd), "-config", config, "-configdir", snippets,
                       "-noreset", "-nolisten", "tcp", "-logfile", os.path.join(self.work, "xorg.log")]
        else:
            # -noreset: by default the server resets when its last client leaves, and a client
            # connecting meanwhile (the pointer probe right after xdpyinfo, a game started after
            # another quit) is dropped half-way through its greeting.
            # Under weston, a row below its output lets the pointer leave it and come back.
            command = ["Xvfb", free_display(), "-displayfd", str(write_fd), "-screen", "0",
                       "%dx%dx24" % (self.width, self.height + (1 if self.compositor else 0)), "-noreset",
                       "-nolisten", "tcp"]
        command += self.server_args
        self.xvfb = subprocess.Popen(
            command, pass_fds=(write_fd,), preexec_fn=_die_with_us, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.work, "xvfb.log"), "w"))
        os.close(write_fd)
        number = b""
        deadline = time.time() + 10
        while time.time() < deadline and not number.endswith(b"\n"):
            part = os.read(read_fd, 16)
            if not part:
                break
            number += part
        os.close(read_fd)
        if not number.strip():
            return None
        display = ":" + number.decode().strip()

        def answers():
            return subprocess.run(["xdpyinfo", "-display", display], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL).returncode == 0

        deadline = time.time() + 10
        while not answers():
            if self.xvfb.poll() is not None or time.time() > deadline:
                return None
            time.sleep(0.05)
        # A display number just given up by another test's server can be taken from under us
        # as that server finishes going away: ours must still answer a moment later.
        time.sleep(0.1)
        if self.xvfb.poll() is not None or not answers():
            return None
        return display

    def start_x(self):
        display = None
        for _attempt in range(3):
            display = self._launch_xvfb()
            if display is not None:
                break
            if self.xvfb.poll() is None:
                self.xvfb.terminate()
            self.xvfb.wait()
        if display is None:
            fail("Xvfb does not start or does not answer: " + open(os.path.join(self.work, "xvfb.log")).read())
        run = os.path.join(self.work, "run")
        home = os.path.join(self.work, "home")
        os.makedirs(run, mode=0o700)
        os.makedirs(home)
        env = dict(os.environ)
        for key in ("SDL_AUDIODRIVER", "SDL_VIDEODRIVER", "SDL_DISKAUDIOFILE", "WAYLAND_DISPLAY"):
            env.pop(key, None)
        # Our own runtime folder (the instance lock) and home (openbox's settings, XDG data).
        env.update({"DISPLAY": display, "XDG_RUNTIME_DIR": run, "HOME": home,
                    "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                    "XDG_DATA_HOME": os.path.join(home, ".local", "share")})
        env.update(self.extra_env)
        self.env = env
        if self.window_manager:
            # Our own settings, whatever the system's are: Alt+F4 closes the active window.
            config = os.path.join(self.work, "openbox-rc.xml")
            with open(config, "w") as f:
                f.write(OPENBOX_CONFIG)
            self.wm = subprocess.Popen(["openbox", "--config-file", config], env=env, preexec_fn=_die_with_us,
                                       stdout=subprocess.DEVNULL,
                                       stderr=open(os.path.join(self.work, "openbox.log"), "w"))
            self.wait_until(self._wm_running, 10, "openbox is running")
        self.game_env = env
        if self.compositor:
            self._start_weston()
        self.probe = CursorProbe(display)
        self.grab = ScreenGrab(self.probe.x11, self.probe.display)

    def _start_weston(self):
        socket = "zarvo-wayland"
        log = os.path.join(self.work, "weston.log")
        command = ["weston", "--backend=x11-backend.so", "--width=%d" % self.width, "--height=%d" % self.height,
                   "--socket=" + socket, "--idle-time=0", "--use-pixman", "--log=" + log]
        if self.compositor == "xwayland":
            command.append("--xwayland")
        self.weston = subprocess.Popen(command, env=self.env, preexec_fn=_die_with_us, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        run = self.env["XDG_RUNTIME_DIR"]
        self.wait_until(lambda: os.path.exists(os.path.join(run, socket)) or self.weston.poll() is not None, 10,
                        "weston listens")
        if self.weston.poll() is not None:
            fail("weston did not start: " + open(log, errors="replace").read())
        # The keys go to weston's window wherever the pointer is.
        found = []
        self.wait_until(lambda: found.extend(subprocess.run(
            ["xdotool", "search", "--class", "^Weston Compositor$"], env=self.env, capture_output=True,
            text=True).stdout.split()) or found, 10, "weston's window is up")
        self.xdo("windowfocus", found[0])
        env = dict(self.env)
        del env["DISPLAY"]
        env["WAYLAND_DISPLAY"] = socket
        if self.compositor == "wayland":
            env["SDL_VIDEODRIVER"] = "wayland"
        else:
            # weston names its X display in its log once it listens.
            found = []

            def named():
                for line in open(log, errors="replace"):
                    if "xserver listening on display" in line:
                        found.append(line.rsplit(" ", 1)[-1].strip())
                        return True
                return False

            self.wait_until(named, 10, "weston's XWayland listens")
            env["DISPLAY"] = found[0]
            env["SDL_VIDEODRIVER"] = "x11"
        self.game_env = env

    def managed_windows(self):
        """The window manager's client windows: (id, WM_NAME, _NET_WM_STATE)."""
        out = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST"], env=self.env, capture_output=True,
                             text=True).stdout
        windows = []
        for wid in out.split("#", 1)[1].replace(",", " ").split() if "#" in out else []:
            props = subprocess.run(["xprop", "-id", wid, "WM_NAME", "_NET_WM_STATE"], env=self.env,
                                   capture_output=True, text=True).stdout
            name = state = ""
            for line in props.splitlines():
                if line.startswith("WM_NAME"):
                    name = line.split("=", 1)[-1].strip().strip('"')
                elif line.startswith("_NET_WM_STATE"):
                    state = line.split("=", 1)[-1].strip()
            windows.append((wid, name, state))
        return windows

    def window_geometry(self, wid):
        """(x, y, width, height) of a window on the screen."""
        out = subprocess.run(["xwininfo", "-id", wid], env=self.env, capture_output=True, text=True).stdout
        values = {}
        for line in out.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        try:
            return tuple(int(values[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
        except (KeyError, ValueError):
            fail("xwininfo does not know window %s" % wid)

    def fits(self, geometry):
        """Whether a window of this geometry lies wholly on the screen."""
        x, y, width, height = geometry
        return x >= 0 and y >= 0 and x + width <= self.width and y + height <= self.height

    def settled_geometry(self, wid, timeout, what, accept=lambda g: True):
        """The window's geometry once two reads in a row agree and `accept` holds for it. A window
        manager passes a window through short-lived geometries before it places it (openbox after
        F11: the old size where the window was, then the new size there, off the screen's edge):
        none of them is the window's place."""
        reads = [None]

        def agreed():
            g = self.window_geometry(wid)
            same = g == reads[-1]
            reads[-1] = g
            return same and accept(g)

        self.wait_until(agreed, timeout, what)
        return reads[-1]

    def watch_window(self, wid, geometry):
        """From now on every click first reads the window's geometry again: one that is no longer
        the geometry the layout was taken from would aim the click at a stale place."""
        self.watched = (wid, geometry)

    def placed_as_watched(self):
        return self.watched is None or self.window_geometry(self.watched[0]) == self.watched[1]

    def _wm_running(self):
        out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                             capture_output=True, text=True).stdout
        return "window id" in out

    # -- the game --

    def install_game(self):
        os.makedirs(self.game_dir)
        shutil.copy2(os.path.join(self.source, "zarvo"), self.game_dir)
        shutil.copytree(os.path.join(self.source, "Data"), os.path.join(self.game_dir, "Data"))

    def data_path(self, name):
        return os.path.join(self.game_dir, "Data", name)

    def save_path(self):
        return os.path.join(self.game_dir, "Zarvo_01.Dat")

    def start_game(self):
        self.game_log = open(os.path.join(self.work, "game.log"), "w")
        self.started = time.time()
        self.game = subprocess.Popen(["./zarvo"] + self.args, cwd=self.game_dir, env=self.game_env, stdout=self.game_log,
                                     stderr=subprocess.STDOUT, preexec_fn=_die_with_us)

    def game_running(self):
        return self.game is not None and self.game.poll() is None

    def wait_for_exit(self, timeout):
        try:
            return self.game.wait(timeout)
        except subprocess.TimeoutExpired:
            fail("the game did not end within %d s" % timeout)

    def log_text(self):
        if self.game_log is None:
            return ""
        self.game_log.flush()
        with open(self.game_log.name, errors="replace") as f:
            return f.read()

    # -- eyes and hands --

    def screen_shot(self):
        """The whole screen."""
        return self.grab.shot()

    def shot(self):
        """The game's image, wherever the layout puts it on the screen."""
        screen = self.screen_shot()
        self.last_shot = screen if self.layout == (0, 0, 1) else screen.image(*self.layout)
        return self.last_shot

    def to_screen(self, x, y):
        left, top, scale = self.layout
        return left + x * scale + scale // 2, top + y * scale + scale // 2

    def keep(self, name, shot=None):
        """Keeps a screenshot under the game folder's e2e/ for whoever wants to look."""
        (shot or self.last_shot).save_png(os.path.join(self.shots_dir, name + ".png"))

    def xdo(self, *args):
        result = subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, capture_output=True, text=True)
        if result.returncode != 0:
            fail("xdotool %s: %s" % (" ".join(map(str, args)), result.stderr.strip()))

    def move(self, x, y):
        self.xdo("mousemove", *self.to_screen(x, y))

    def click(self, x, y, button=1):
        if not self.placed_as_watched():
            wid, geometry = self.watched
            fail("the window moved from %s to %s before a click" % (geometry, self.window_geometry(wid)))
        if self.compositor:
            # weston's X backend moves its pointer by the X pointer's motion, and not while a
            # client has it locked: coming in from outside puts it where the X pointer is.
            self.xdo("mousemove", 0, self.height)
        self.xdo("mousemove", *self.to_screen(x, y), "click", button)

    def key(self, name):
        self.xdo("key", name)

    def cursor_visible(self):
        return self.probe.visible()

    # Each bound is what a quiet machine needs, stretched: under a heavy load (an ASan game,
    # an X server and screenshots of a large desktop, beside other builds) a step can take
    # many times longer, and waiting longer costs nothing when the screen comes.
    PATIENCE = 4

    def wait_until(self, condition, timeout, what, interval=0.02):
        timeout *= self.PATIENCE
        deadline = time.time() + timeout
        while True:
            if condition():
                return
            if self.game is not None and self.game.poll() is not None:
                fail("the game ended (status %s) while waiting until %s" % (self.game.returncode, what))
            if time.time() > deadline:
                fail("timed out after %.0f s waiting until %s" % (timeout, what))
            time.sleep(interval)

    def wait_for_screen(self, test, timeout, what):
        """Screenshots until `test(shot)` holds; returns that shot."""
        found = []

        def look():
            s = self.shot()
            if test(s):
                found.append(s)
                return True
            return False

        self.wait_until(look, timeout, what)
        return found[0]

    # -- the end --

    def close(self, keep_work=False):
        if self.probe is not None:
            self.probe.close()
        for proc in (self.game, self.weston, self.wm, self.xvfb):
            if proc is not None and proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        if self.game_log is not None:
            self.game_log.close()
        if not keep_work:
            shutil.rmtree(self.work, ignore_errors=True)

    def report_failure(self, message):
        print("FAIL: " + message)
        log = self.log_text()
        if log:
            print("--- the game's output:")
            print(log.rstrip())
        if self.last_shot is not None:
            path = os.path.join(self.shots_dir, "failure.png")
            self.last_shot.save_png(path)
            print("--- last screenshot kept at " + path)


def run(name, scenario, **session_args):
    """Runs `scenario(session)` in a fresh X session; exit status 0 pass, 1 fail, 77 skipped."""
    require_tools("Xvfb", "xdpyinfo", "xdotool", "xprop", "xwininfo")
    if session_args.get("xorg"):
        require_xorg_dummy()
    if session_args.get("window_manager"):
        require_tools("openbox")
    if session_args.get("compositor"):
        require_tools("weston")
    if session_args.get("compositor") == "xwayland":
        require_tools("Xwayland")
    session = XSession(name, **session_args)
    ok = False
    try:
        session.start_x()
        session.install_game()
        scenario(session)
        ok = True
    except Failure as e:
        session.report_failure(str(e))
    finally:
        session.close()
    if ok:
        print("PASS: %s (screenshots in %s)" % (name, session.shots_dir))
    sys.exit(0 if ok else 1)
