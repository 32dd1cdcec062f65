#!/usr/bin/env bash
# Installs the game into an empty prefix as a packager or a player would
# (`cmake --install BUILD --prefix DIR`) and runs the installed game from
# another folder: it must find its content from its own place, print its
# version, offer a menu entry and an icon where a desktop looks, and write
# nothing into the prefix, only into the player's XDG folders.
set -u
build="$1"
source_dir="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/own_home.sh"
own_home "$work"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
prefix="$work/prefix with space"
fail() { echo "install: $1"; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }
game="$prefix/bin/quillomar"
[ -x "$game" ] || fail "no executable at bin/quillomar"
[ -f "$prefix/share/quillomar/data/hulls/federation/fed_frigate.txt" ] || fail "the text content is not in share/quillomar/data"
[ -f "$prefix/share/quillomar/data/bitmaps/window_icon.dds" ] || fail "the drawn content is not in share/quillomar/data"
[ -d "$prefix/share/quillomar/campaign/data" ] || fail "the campaign's content is not in share/quillomar/campaign"

desktop="$prefix/share/applications/quillomar.desktop"
[ -f "$desktop" ] || fail "no menu entry at share/applications/quillomar.desktop"
grep -qx "Exec=\"$game\"" "$desktop" || fail "the menu entry does not start the installed game: $(grep Exec "$desktop")"
grep -qx "Icon=quillomar" "$desktop" || fail "the menu entry names no icon"
grep -qx "Type=Application" "$desktop" || fail "the menu entry is not an application"
icon="$prefix/share/icons/hicolor/64x64/apps/quillomar.png"
[ -f "$icon" ] || fail "no icon at share/icons/hicolor/64x64/apps/quillomar.png"
# A PNG of 64 x 64: the signature, then the IHDR's width and height.
[ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "the icon is not a PNG"
[ "$(dd if="$icon" bs=1 skip=16 count=8 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 0000004000000040 ] ||
    fail "the icon is not 64 x 64"

version=$(sed -n 's/.*kVersionText = "\(.*\)";.*/\1/p' "$source_dir/src/app/Game.h")
[ -n "$version" ] || fail "the version text was not found in Game.h"
[ "$("$game" --version)" = "Quillomar $version" ] || fail "--version printed '$("$game" --version)', not 'Quillomar $version'"

listing() { find "$prefix" -printf '%P %s %T@\n' | sort; }
listing >"$work/before"
cd /
"$game" --headless --battle scenario1:easy --frame-ms 36 --frames 300 >"$work/out.txt" 2>"$work/err.txt"
code=$?
cd - >/dev/null
[ $code -eq 0 ] || { cat "$work/err.txt"; fail "the installed game exited with $code"; }
grep -q "." "$work/out.txt" || fail "the installed game's battle printed no summary"
listing >"$work/after"
diff "$work/before" "$work/after" >"$work/diff" || { cat "$work/diff"; fail "the installed game wrote into its prefix"; }
[ -d "$XDG_DATA_HOME/Quillomar/debug" ] || fail "the player folder was not made in XDG_DATA_HOME"
grep -q "share/quillomar" "$XDG_CONFIG_HOME/Quillomar/install.ini" 2>/dev/null ||
    fail "install.ini does not record the installed content's folder"
# A prefix given relative to the folder the install runs in: the menu
# entry must still name the game by its whole path.
(cd "$work" && cmake --install "$build" --prefix relative >"$work/install2.log" 2>&1) ||
    { cat "$work/install2.log"; fail "cmake --install to a relative prefix failed"; }
grep -qx "Exec=\"$work/relative/bin/quillomar\"" "$work/relative/share/applications/quillomar.desktop" ||
    fail "a relative prefix's menu entry does not name the game by its whole path: $(grep Exec "$work/relative/share/applications/quillomar.desktop")"
echo "installed into an empty prefix and played from there"
