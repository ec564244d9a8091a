#!/bin/sh
# A Wine prefix for running the Windows build here, with the faces the game names. Debian's Wine
# puts none of its own fonts into a new prefix: Tahoma and MS Sans Serif come from Wine's own
# copies (MS Sans Serif as Windows has it, a bitmap face in sserife.fon, and its Cyrillic letters
# in sserifer.fon, as a Russian Windows has them: Wine passes over its TrueType copy of the same
# bitmaps), and Georgia and Arial are drawn in the Liberation faces,
# which have their widths.
# Every Windows has all four; this is the tests' set-up, not the game's.
set -eu
wine64=$1
prefix=$2
export WINEPREFIX="$prefix" WINEDEBUG=-all
rm -rf "$prefix"
"$wine64" wineboot -i
for face in tahoma.ttf tahomabd.ttf sserife.fon sserifer.fon; do
  cp /usr/share/wine/fonts/$face "$prefix/drive_c/windows/Fonts/"
done
replacements='HKCU\Software\Wine\Fonts\Replacements'
"$wine64" reg add "$replacements" /v Georgia /t REG_SZ /d "Liberation Serif" /f
"$wine64" reg add "$replacements" /v Arial /t REG_SZ /d "Liberation Sans" /f
# The registry is written when the server ends.
wineserver -w
