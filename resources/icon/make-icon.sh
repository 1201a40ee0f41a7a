#!/bin/sh
# Draws the program icon (a heart on a night-blue tile) at every size the desktop asks for, and
# packs the sizes into the .ico that Windows builds use. Needs ImageMagick and fonts-noto-core.
set -eu
cd "$(dirname "$0")"
font=$(fc-match --format='%{file}' 'Noto Sans Symbols2')
convert -size 256x256 xc:none \
    -fill '#1d2b53' -draw 'roundrectangle 8,8 247,247 44,44' \
    -fill '#ff4f6d' -font "$font" -pointsize 196 -gravity center -annotate +0+10 '❤' \
    -depth 8 -define png:color-type=6 unicode-examples-256.png
for size in 48 32 24 16; do
    convert unicode-examples-256.png -resize "${size}x${size}" -depth 8 -define png:color-type=6 \
        "unicode-examples-$size.png"
done
convert unicode-examples-256.png unicode-examples-48.png unicode-examples-32.png \
    unicode-examples-24.png unicode-examples-16.png unicode-examples.ico
