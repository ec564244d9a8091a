#!/usr/bin/env python3
"""The Windows installer and archive as a player meets them, in a fresh Wine prefix of their own.

    InstallerTest.py SETUP NEWER_SETUP ARCHIVE VERSION NEWER_VERSION WORK_DIR WINE64 DESKTOP_SH

Installs silently, checks the program, the Start-menu shortcut and the uninstall entry, starts
the installed game from the shortcut's target, upgrades it with the same and a newer installer,
uninstalls it silently and compares the prefix's files and registry with those before; then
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

SETUP, NEWER_SETUP, ARCHIVE, VERSION, NEWER_VERSION, WORK, WINE64, DESKTOP = sys.argv[1:9]
PREFIX = os.path.join(WORK, "prefix")
UNINSTALL = r"Software\Microsoft\Windows\CurrentVersion\Uninstall"
UNINSTALL_KEY = "HKCU\\" + UNINSTALL + r"\Kladus"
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


def entries_named_kladus():
    result = wine("reg", "query", r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall", "/s")
    return sum(1 for line in result.stdout.splitlines()
               if line.split()[:1] == ["DisplayName"] and line.split()[-1] == "Kladus")


def uninstall(entry):
    """Runs the entry's quiet uninstall and waits until it is done."""
    program, _, arguments = entry.get("QuietUninstallString", "")[1:].partition('" ')
    check(wine(program, *arguments.split()).returncode == 0, "the silent uninstall succeeds")
    # The uninstaller works from a copy of its own, which goes on after the command has returned.
    for _ in range(300):
        if not os.path.exists(unix_path(entry.get("InstallLocation", "C:\\"))):
            break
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

    # For every user, on request: Program Files, the machine's registry and Start menu.
    check(wine(SETUP, "/S", "/AllUsers").returncode == 0, "the silent install for every user")
    machine = uninstall_entry("HKLM\\" + UNINSTALL + r"\Kladus") or {}
    check(machine.get("InstallLocation", "").lower() == r"c:\program files\kladus",
          "installed in Program Files: " + machine.get("InstallLocation", ""))
    check(uninstall_entry() is None, "no entry of the user's own")
    check(any(path.lower().endswith("programdata/microsoft/windows/start menu/programs/kladus.lnk")
              for path in files()), "a Start-menu shortcut for every user")
    uninstall(machine)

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


if __name__ == "__main__":
    main()
