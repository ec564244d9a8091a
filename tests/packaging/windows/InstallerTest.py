#!/usr/bin/env python3
"""The Windows installer and archive as a player meets them, in a fresh Wine prefix of their own.

    InstallerTest.py SETUP NEWER_SETUP ARCHIVE VERSION NEWER_VERSION WORK_DIR WINE64 DESKTOP_SH PAGES

Installs silently, checks the program, the Start-menu shortcut and the uninstall entry, starts
the installed game from the shortcut's target, upgrades it with the same and a newer installer,
uninstalls it silently; installs into folders chosen with /D=, for the user and for every user,
upgrades there and moves to another folder holding the player's own files, and uninstalls from
it; goes through the interactive installer's pages (PAGES works their controls) to its folder
page, with and without /D=; compares the prefix's files and registry with those before; then
unpacks the archive and starts its program.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zipfile

SETUP, NEWER_SETUP, ARCHIVE, VERSION, NEWER_VERSION, WORK, WINE64, DESKTOP, PAGES = sys.argv[1:10]
PREFIX = os.path.join(WORK, "prefix")
UNINSTALL = r"Software\Microsoft\Windows\CurrentVersion\Uninstall"
UNINSTALL_KEY = "HKCU\\" + UNINSTALL + r"\Kladus"
MACHINE_KEY = "HKLM\\" + UNINSTALL + r"\Kladus"
INSTALLED = ("kladus.exe", "LICENSE.txt", "README.txt", "uninstall.exe")
CAPTION = "-=[KLADUS by moltrek]=-"
# Wine links the prefix's desktop and documents to the home folder: a home of the test's own. And
# it would turn each shortcut into a Linux menu entry there.
HOME = os.path.join(WORK, "home")
ENV = dict(os.environ, WINEPREFIX=PREFIX, WINEDEBUG="-all", HOME=HOME,
           WINEDLLOVERRIDES="winemenubuilder.exe=d")
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def wine(*args, timeout=120):
    return subprocess.run([WINE64, *args], env=ENV, capture_output=True, text=True,
                          errors="replace", timeout=timeout)


def unix_path(windows_path):
    # C:\users\... lies in the prefix's drive_c.
    return os.path.join(PREFIX, "drive_c", *windows_path[3:].split("\\"))


def files():
    root = os.path.join(PREFIX, "drive_c")
    found = set()
    for folder, _, names in os.walk(root, followlinks=True):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def registry():
    lines = set()
    for hive in ("HKCU", "HKLM"):
        out = os.path.join(WORK, "export.reg")
        wine("reg", "export", hive, "Z:" + out.replace("/", "\\"), "/y")
        with open(out, encoding="utf-16", errors="replace") as exported:
            key = ""
            for line in exported.read().splitlines():
                if line.startswith("["):
                    key = line
                elif line.strip():
                    lines.add(key + " " + line)
                lines.add(key)
    return lines


def uninstall_entry(key=UNINSTALL_KEY):
    result = wine("reg", "query", key)
    values = {}
    for line in result.stdout.splitlines():
        parts = line.strip().split(None, 2)
        if len(parts) >= 2 and parts[1].startswith("REG_"):
            values[parts[0]] = parts[2] if len(parts) == 3 else ""
    return values if result.returncode == 0 else None


def entries_named_kladus(hive="HKCU"):
    result = wine("reg", "query", hive + "\\" + UNINSTALL, "/s")
    return sum(1 for line in result.stdout.splitlines()
               if line.split()[:1] == ["DisplayName"] and line.split()[-1] == "Kladus")


def uninstall(entry, key=UNINSTALL_KEY):
    """Runs the entry's quiet uninstall and waits until it is done."""
    program, _, arguments = entry.get("QuietUninstallString", "")[1:].partition('" ')
    check(wine(program, *arguments.split()).returncode == 0, "the silent uninstall succeeds")
    # The uninstaller works from a copy of its own, which goes on after the command has returned;
    # the entry is the last thing it removes (the folder may stay, holding the player's files).
    deadline = time.monotonic() + 60
    while uninstall_entry(key) is not None and time.monotonic() < deadline:
        time.sleep(0.1)
    # Its copy is deleted at the system's next start, as on Windows: here a restart of Wine's.
    wine("wineboot", "--restart")


def shortcut_target(path):
    """The local path a shell link points to, from its LinkInfo."""
    data = open(path, "rb").read()
    flags = struct.unpack_from("<I", data, 0x14)[0]
    at = 0x4C
    if flags & 0x1:  # HasLinkTargetIDList
        at += 2 + struct.unpack_from("<H", data, at)[0]
    if not flags & 0x2:  # HasLinkInfo
        return None
    base = at + struct.unpack_from("<I", data, at + 16)[0]
    return data[base:data.index(b"\0", base)].decode("mbcs" if os.name == "nt" else "latin-1")


def shortcut(for_every_user, place="start menu/programs"):
    """Kladus.lnk in the Start menu (or on the desktop), the machine's or the user's, if any."""
    for path in files():
        lowered = path.lower()
        if (lowered.endswith(place + "/kladus.lnk")
                and lowered.startswith(("programdata/", "users/public/")) == for_every_user):
            return os.path.join(PREFIX, "drive_c", path)
    return None


def shows_its_window(program):
    game = subprocess.Popen([WINE64, program], env=ENV, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        for _ in range(150):
            tree = subprocess.run(["xwininfo", "-root", "-tree"], env=ENV, capture_output=True,
                                  text=True, errors="replace").stdout
            if CAPTION in tree:
                return True
            time.sleep(0.2)
        return False
    finally:
        game.kill()
        game.wait()


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(HOME)
    subprocess.run([WINE64, "wineboot", "-i"], env=ENV, capture_output=True, timeout=300)
    subprocess.run(["sh", DESKTOP, "start", PREFIX, WINE64], env=ENV, check=True, timeout=120)
    ENV["DISPLAY"] = open(os.path.join(PREFIX, "desktop", "display")).read().strip()
    try:
        run(ENV)
    finally:
        subprocess.run(["sh", DESKTOP, "stop", PREFIX], env=ENV, timeout=60)
    if failures:
        sys.exit("failed: " + "; ".join(failures))


def run(_):
    files_before, registry_before = files(), registry()

    check(wine(SETUP, "/S").returncode == 0, "the silent install succeeds")
    entry = uninstall_entry() or {}
    folder = entry.get("InstallLocation", "")
    check(folder.lower().endswith(r"\appdata\local\programs\kladus"),
          "installed for the user alone, in their programs folder: " + folder)
    for name in ("kladus.exe", "LICENSE.txt", "README.txt", "uninstall.exe"):
        check(os.path.isfile(unix_path(folder + "\\" + name)), name + " installed")
    exe = folder + r"\kladus.exe"
    expected = {
        "DisplayName": "Kladus",
        "DisplayVersion": VERSION,
        "Publisher": "Kladus developers",
        "DisplayIcon": '"%s",0' % exe,
        "UninstallString": '"%s\\uninstall.exe" /CurrentUser' % folder,
        "QuietUninstallString": '"%s\\uninstall.exe" /CurrentUser /S' % folder,
    }
    for name, value in expected.items():
        check(entry.get(name) == value, "uninstall entry %s = %s (is %s)" % (name, value,
                                                                          entry.get(name)))
    check(int(entry.get("EstimatedSize", "0"), 0) > 500, "uninstall entry EstimatedSize in KiB")

    start_menu = [path for path in files() - files_before
                  if path.endswith(os.path.join("Start Menu", "Programs", "Kladus.lnk"))]
    check(len(start_menu) == 1, "one Start-menu shortcut named Kladus")
    desktop = [path for path in files() - files_before if path.endswith("Desktop/Kladus.lnk")]
    check(not desktop, "no desktop shortcut unless asked")
    if start_menu:
        target = shortcut_target(os.path.join(PREFIX, "drive_c", start_menu[0]))
        check((target or "").lower() == exe.lower(), "the shortcut's target is " + exe)
        check(shows_its_window(target or exe), "the game started from the shortcut shows its window")

    files_installed = files()
    check(wine(SETUP, "/S", "/DesktopShortcut").returncode == 0,
          "the same version installs over itself, with a desktop shortcut")
    check(entries_named_kladus() == 1, "one uninstall entry after installing again")
    check([path for path in files() - files_installed if path.endswith("Desktop/Kladus.lnk")],
          "a desktop shortcut when asked")
    check(wine(NEWER_SETUP, "/S").returncode == 0, "a newer version installs over it")
    entry = uninstall_entry() or {}
    check(entries_named_kladus() == 1 and entry.get("DisplayVersion") == NEWER_VERSION,
          "one uninstall entry, of the newer version")
    check(entry.get("InstallLocation") == folder, "upgraded in place")
    uninstall(entry)
    check(not os.path.exists(unix_path(folder)), "the uninstall removes the folder it made")

    # For every user, on request: Program Files, the machine's registry and Start menu.
    check(wine(SETUP, "/S", "/AllUsers").returncode == 0, "the silent install for every user")
    machine = uninstall_entry(MACHINE_KEY) or {}
    check(machine.get("InstallLocation", "").lower() == r"c:\program files\kladus",
          "installed in Program Files: " + machine.get("InstallLocation", ""))
    check(uninstall_entry() is None, "no entry of the user's own")
    check(any(path.lower().endswith("programdata/microsoft/windows/start menu/programs/kladus.lnk")
              for path in files()), "a Start-menu shortcut for every user")
    uninstall(machine, MACHINE_KEY)

    for mode, switches, key in CHOSEN_FOLDER_MODES:
        chosen_folders(mode, switches, key)
    refused_folders()
    folder_with_spaces()
    through_the_pages(folder)

    left = sorted(path for path in files() - files_before)
    check(not left, "no file left behind: %s" % left[:5])
    registry_after = registry()
    added = sorted(line for line in registry_after - registry_before if "kladus" in line.lower())
    check(not added, "no registry key or value left behind: %s" % added[:5])
    check(uninstall_entry() is None, "the uninstall entry is gone")

    unpacked = tempfile.mkdtemp(dir=WORK)
    with zipfile.ZipFile(ARCHIVE) as archive:
        check(sorted(archive.namelist()) == ["LICENSE.txt", "README.txt", "kladus.exe"],
              "the archive holds the program, the licence and the read-me")
        archive.extractall(unpacked)
    check(shows_its_window(os.path.join(unpacked, "kladus.exe")),
          "the archive's program starts from its folder and shows its window")


# Each mode with the folder given by /D=: the installer's switches, the entry's key.
CHOSEN_FOLDER_MODES = [
    ("for the user", [], UNINSTALL_KEY),
    ("for every user", ["/AllUsers"], MACHINE_KEY),
]


def installed_in(folder, mode, key, version):
    """Checks one installation of version in folder, and nowhere else; returns its entry."""
    entry = uninstall_entry(key) or {}
    hive = key.split("\\")[0]
    check(entry.get("InstallLocation") == folder and entry.get("DisplayVersion") == version
          and entries_named_kladus(hive) == 1,
          "%s: one entry, of %s in %s (is %s of %s)" % (mode, version, folder,
                                                       entry.get("DisplayVersion"),
                                                       entry.get("InstallLocation")))
    missing = [name for name in INSTALLED if not os.path.isfile(unix_path(folder + "\\" + name))]
    check(not missing, "%s: the program, its licence and read-me, the uninstaller in %s (missing %s)"
          % (mode, folder, missing))
    programs = sorted(path for path in files() if path.lower().endswith("/kladus.exe"))
    check(len(programs) == 1, "%s: one copy of the program: %s" % (mode, programs))
    link = shortcut(key == MACHINE_KEY)
    target = shortcut_target(link) if link else None
    exe = folder + r"\kladus.exe"
    check((target or "").lower() == exe.lower(),
          "%s: the Start-menu shortcut's target is %s (is %s)" % (mode, exe, target))
    return entry


def chosen_folders(mode, switches, key):
    """/D= chooses the folder; an upgrade stays there unless /D= names another, to which the
    installation moves; installed into a folder of the player's, and removed from it, the
    installer's files come and go and the player's stay."""
    first, shared = r"C:\Games\Kladus2", r"C:\Games\Shared"
    own_file = unix_path(shared + r"\notes.txt")
    os.makedirs(os.path.dirname(own_file), exist_ok=True)
    with open(own_file, "w") as notes:
        notes.write("the player's own\n")

    check(wine(SETUP, "/S", *switches, "/DesktopShortcut", "/D=" + first).returncode == 0,
          "%s: the silent install into %s succeeds" % (mode, first))
    installed_in(first, mode, key, VERSION)
    check(wine(NEWER_SETUP, "/S", *switches).returncode == 0,
          "%s: a newer version installs over it" % mode)
    installed_in(first, mode, key, NEWER_VERSION)
    check(wine(NEWER_SETUP, "/S", *switches, "/D=" + shared).returncode == 0,
          "%s: the install naming another folder succeeds" % mode)
    entry = installed_in(shared, mode, key, NEWER_VERSION)
    check(not os.path.exists(unix_path(first)), "%s: moved, the first folder is gone" % mode)
    desktop = shortcut(key == MACHINE_KEY, "desktop")
    target = shortcut_target(desktop) if desktop else None
    check((target or "").lower() == (shared + r"\kladus.exe").lower(),
          "%s: the desktop shortcut follows it (points to %s)" % (mode, target))

    uninstall(entry, key)
    left = sorted(os.listdir(unix_path(shared))) if os.path.isdir(unix_path(shared)) else []
    check(left == ["notes.txt"] and open(own_file).read() == "the player's own\n",
          "%s: the uninstall leaves the player's file as it was, and nothing else: %s"
          % (mode, left))
    check(shortcut(key == MACHINE_KEY) is None and shortcut(key == MACHINE_KEY, "desktop") is None,
          "%s: the shortcuts are gone" % mode)
    shutil.rmtree(unix_path(r"C:\Games"), ignore_errors=True)


# Silent installs refused, with exit code 2, rather than put anywhere else or over what is not
# theirs: what the folder holds beforehand, and /D= as given.
REFUSED = [
    ("another program's README.txt in the folder", "README.txt", r"/D=C:\Games\Other"),
    # Wine quotes an argument holding a space, as many a launcher does; NSIS takes none quoted.
    ("a quoted /D=", None, r"/D=C:\Games\Two Words"),
    ("a lower-case /d=", None, r"/d=C:\Games\Other"),
    ("/D= not a full path", None, r"/D=Games\Other"),
]


def refused_folders():
    for what, foreign_name, folder_switch in REFUSED:
        foreign = unix_path(r"C:\Games\Other\%s" % (foreign_name or "notes.txt"))
        os.makedirs(os.path.dirname(foreign), exist_ok=True)
        with open(foreign, "w") as kept:
            kept.write("not the installer's\n")
        check(wine(SETUP, "/S", folder_switch).returncode == 2,
              "%s: the silent install is refused with exit code 2" % what)
        programs = [path for path in files() if path.lower().endswith("/kladus.exe")]
        check(uninstall_entry() is None and not programs
              and open(foreign).read() == "not the installer's\n"
              and os.listdir(os.path.dirname(foreign)) == [os.path.basename(foreign)],
              "%s: nothing installed anywhere, the folder's file as it was: %s" % (what, programs))
        shutil.rmtree(unix_path(r"C:\Games"), ignore_errors=True)


def folder_with_spaces():
    """/D= unquoted, spaces and all, as NSIS wants it: here through cmd, which passes the
    command line as written."""
    folder = r"C:\Games\Two Words"
    setup = "Z:" + SETUP.replace("/", "\\")
    check(wine("cmd", "/c", setup + r" /S /D=" + folder).returncode == 0,
          "the silent install into a folder with a space succeeds")
    entry = installed_in(folder, "a folder with a space", UNINSTALL_KEY, VERSION)
    uninstall(entry)
    check(not os.path.exists(unix_path(folder)), "a folder with a space: removed again")
    shutil.rmtree(unix_path(r"C:\Games"), ignore_errors=True)


# The controls of the installer's pages: its buttons, the header's title, the folder page's field,
# the finish page's "Run Kladus".
NEXT, CANCEL, HEADER, FOLDER_FIELD, RUN_GAME = 1, 2, 1037, 1019, 1203


def page(*arguments):
    return wine(PAGES, *(str(argument) for argument in arguments), timeout=30)


def wait_for(condition, what, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.1)
    print(page("list").stdout, flush=True)
    check(False, what)
    return False


def field():
    """The folder page's field, or None on another page."""
    result = page("text", FOLDER_FIELD)
    return result.stdout.strip() if result.returncode == 0 else None


def ended(installer):
    """The installer's exit code; it is ended if it waits on a page the test did not foresee."""
    try:
        return installer.wait(timeout=60)
    except subprocess.TimeoutExpired:
        installer.kill()
        installer.wait()
        return None


def to_the_folder_page(*switches):
    """Starts the installer with its pages and presses Next on each up to the folder page;
    returns the installer and the folder it offers there (None if it never came)."""
    installer = subprocess.Popen([WINE64, SETUP, *switches], env=ENV, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
    wait_for(lambda: page("text", HEADER).returncode != 2, "the installer shows its window")
    # Welcome, licence, for whom, components.
    for _ in range(8):
        offered = field()
        if offered is not None:
            return installer, offered
        title = page("text", HEADER).stdout
        wait_for(lambda: page("press", NEXT).returncode == 0, "Next can be pressed")
        wait_for(lambda: page("text", HEADER).stdout != title, "Next leads to another page")
    check(False, "the installer comes to its folder page")
    installer.kill()
    installer.wait()
    return installer, None


def install_from_the_folder_page(installer):
    """Presses Install, and on the finish page Finish, the game not started."""
    title = page("text", HEADER).stdout
    page("press", NEXT)
    wait_for(lambda: page("text", HEADER).stdout != title, "Install starts the installation")
    if wait_for(lambda: page("text", RUN_GAME).returncode == 0, "the finish page shows"):
        page("press", RUN_GAME)
        page("press", NEXT)
    check(ended(installer) == 0, "the installer with its pages succeeds")


def through_the_pages(default_folder):
    """The folder page offers the default, the earlier installation's folder or /D='s, and takes
    the player's choice; a folder where another program's file of the installer's names would be
    replaced is refused there, the player staying on the page."""
    taken, picked, given = r"C:\Games\Other", r"C:\Games\Picked", r"C:\Games\Given"
    foreign = unix_path(taken + r"\README.txt")
    os.makedirs(os.path.dirname(foreign), exist_ok=True)
    with open(foreign, "w") as readme:
        readme.write("another program's read-me\n")

    installer, offered = to_the_folder_page()
    check(offered == default_folder, "the folder page offers %s (offers %s)" % (default_folder,
                                                                                  offered))
    page("type", FOLDER_FIELD, picked)
    install_from_the_folder_page(installer)
    installed_in(picked, "picked on the folder page", UNINSTALL_KEY, VERSION)

    installer, offered = to_the_folder_page()
    check(offered == picked, "an upgrade is offered the earlier folder %s (offers %s)"
          % (picked, offered))
    page("type", FOLDER_FIELD, taken)
    page("press", NEXT)
    if (wait_for(lambda: "README.txt" in page("list").stdout and field() is None,
                 "a folder holding another program's README.txt is refused with a message")
            and page("press", NEXT).returncode == 0  # its OK
            and wait_for(lambda: field() == taken, "back on the folder page after the message")):
        page("press", CANCEL)
        wait_for(lambda: page("press", 6).returncode == 0, "cancelling asks to be sure")  # Yes
    ended(installer)
    check(open(foreign).read() == "another program's read-me\n"
          and sorted(os.listdir(os.path.dirname(foreign))) == ["README.txt"],
          "that README.txt as it was, nothing installed beside it")

    installer, offered = to_the_folder_page("/D=" + given)
    check(offered == given, "with /D= the folder page offers %s (offers %s)" % (given, offered))
    install_from_the_folder_page(installer)
    entry = installed_in(given, "given with /D= to the pages", UNINSTALL_KEY, VERSION)
    check(not os.path.exists(unix_path(picked)), "moved from the folder picked before")
    uninstall(entry)
    shutil.rmtree(unix_path(r"C:\Games"), ignore_errors=True)


if __name__ == "__main__":
    main()
