#!/bin/sh
# Makes a fresh Wine prefix for the Windows build: booted without network or the Mono and Gecko
# installers, Tahoma among the system's fonts and linked to the installed faces that draw what it
# lacks (as Windows links its own), and the screen at 96 dpi.
#   make-wine-prefix.sh DIRECTORY
set -eu
export WINEPREFIX="$1"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"
wineboot --init >/dev/null 2>&1
cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf \
    "$WINEPREFIX/drive_c/windows/Fonts/"

link='DejaVuSans.ttf,DejaVu Sans\0NotoSansSymbols-Regular.ttf,Noto Sans Symbols\0'
link="$link"'NotoSansSymbols2-Regular.ttf,Noto Sans Symbols2\0'
link="$link"'NotoSansMath-Regular.ttf,Noto Sans Math\0'
link="$link"'NotoSansCJK-Regular.ttc,Noto Sans CJK SC\0NotoColorEmoji.ttf,Noto Color Emoji'
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
    /v Tahoma /t REG_MULTI_SZ /d "$link" /f >/dev/null 2>&1
# Wine reads the density at start-up from the current configuration's key.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
wine reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
wineserver --wait
