#!/usr/bin/env bash
# The widest values of each column ("2026" and "8888", "12" and "88", "WW" and
# "MM") show whole: widening the columns by dragging their title borders
# shows nothing more of them. FONTS: "machine" runs with the machine's font
# configuration, "arial-as-dejavu-sans" with one of the test's own that sends
# "Arial" to the wider DejaVu Sans.
set -euo pipefail
host="$1" schema="$2" build="$3" fonts="$4"
source "$(dirname "$0")/lib.sh"
# E2E_DESKTOP=openbox runs the same under a window manager.
source "$(dirname "$0")/window_manager.sh"
desktop="${E2E_DESKTOP:-bare}"
[ "$desktop" = openbox ] && start_window_manager

own_track_database columns-fit "$schema" "
  insert into INV_WORD (YY, MM, INV_WORD) values ('1999', '01', 'AA');
  insert into INV_WORD (YY, MM, INV_WORD) values ('2026', '12', 'WW');
  insert into INV_WORD (YY, MM, INV_WORD) values ('8888', '88', 'MM');"

case "$fonts" in
  machine) ;;
  arial-as-dejavu-sans)
    cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include>${FONTCONFIG_FILE:-/etc/fonts/fonts.conf}</include>
  <alias binding="strong"><family>Arial</family><prefer><family>DejaVu Sans</family></prefer></alias>
</fontconfig>
CONF
    export FONTCONFIG_FILE="$work/fonts.conf"
    [ "$(fc-match -f '%{family}' Arial)" = "DejaVu Sans" ] || fail "the font configuration did not take: $(fc-match Arial)"
    ;;
  *) fail "unknown fonts: $fonts" ;;
esac

open_window_on_own_database "$host"
eval "$(xdotool getwindowgeometry --shell "$window")"

# Where the grid stands in the window, under both skins (4 px border, 22 px
# caption bar): its first column begins 27 px in, the titles 67 px down,
# 20 px high, and every row is 20 px high, grid line included.
first_column=$(( X + 27 )) titles=$(( Y + 67 ))
row_top() { echo $(( Y + 87 + 20 * $1 )); }
widths=(39 43 51)
widened=40

# cell SHOT ROW COLUMN WIDTHS...: the text of that cell, trimmed of its
# face, as a PNG file named after the shot, row and column.
cell() {
  local shot="$1" row="$2" column="$3"; shift 3
  local left=$first_column each
  for (( each = 0; each < column; each++ )); do left=$(( left + $(( $1 )) )); shift; done
  local file="$work/$(basename "$shot" .png)-$row-$column.png"
  convert "$shot" -crop "$(( $1 - 1 ))x19+$left+$(row_top "$row")" +repage -fuzz 10% -trim +repage "$file"
  echo "$file"
}

narrow="$work/narrow.png" wide="$work/wide.png"
import -window root "$narrow"
cp "$narrow" "$build/e2e-columns-fit-$fonts-$desktop.png"
echo "screenshot: $build/e2e-columns-fit-$fonts-$desktop.png"

# Each column's right title border dragged wider, the last one first.
border=$(( first_column + 39 + 43 + 51 - 1 ))
for width in 51 43 39; do
  xdotool mousemove --sync "$border" $(( titles + 10 )) mousedown 1 \
    mousemove --sync $(( border + widened / 2 )) $(( titles + 10 )) \
    mousemove --sync $(( border + widened )) $(( titles + 10 )) mouseup 1
  border=$(( border - width ))
  sleep 0.2
done
import -window root "$wide"

values=(2026 12 WW 8888 88 MM)
for row in 1 2; do
  for column in 0 1 2; do
    value=${values[$(( (row - 1) * 3 + column ))]}
    shown="$(cell "$narrow" "$row" "$column" "${widths[@]}")"
    whole="$(cell "$wide" "$row" "$column" $(( 39 + widened )) $(( 43 + widened )) $(( 51 + widened )))"
    [ "$(identify -format '%wx%h' "$shown")" = "$(identify -format '%wx%h' "$whole")" ] \
      && [ "$(compare -metric AE "$shown" "$whole" null: 2>&1)" = "0" ] \
      || fail "\"$value\" is not shown whole: $(identify -format '%wx%h' "$shown") px of ink, $(identify -format '%wx%h' "$whole") px in a wider column"
    echo "\"$value\": $(identify -format '%wx%h' "$shown") px of ink, the same in a wider column"
  done
done

xdotool key alt+F4
wait_for_host 10 || fail "host failed: $(cat "$work/out")"
grep -qx 'ShowForm returned 0' "$work/out" || fail "unexpected output: $(cat "$work/out")"
echo "PASS"
