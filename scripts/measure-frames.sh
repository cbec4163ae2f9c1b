#!/usr/bin/env bash
# Frame timing of the game's menu, a run and the end-of-run pages next to the
# reference scene (bench/reference_scene.cpp), each in its turn on the same two
# cores under Xvfb with software GL, then start-up times. The mystery-box page,
# which no recorded script reaches, comes from bench/page_frames.cpp. Prints
# medians over the repetitions: mean and p99 frame interval, mean and p99 busy
# time, and the busy ratio to the reference.
# Usage: scripts/measure-frames.sh [BUILD_DIR]   (REPS=3 DURATION=20 STARTUPS=5)
set -euo pipefail
build=${1:-build}
reps=${REPS:-3}
duration=${DURATION:-20}
startups=${STARTUPS:-5}
frames=$((duration * 60))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pin=(env LP_NUM_THREADS=2 taskset -c 0,1)
xrun=(xvfb-run -a -s '-screen 0 1280x1024x24')
game=("$build/zorvane" --size 540x960 --fresh)

# The menu held; the recorded two-run play-through up to the new-high-score
# page, held there and then on the rankings page.
printf 'frames %d\n' "$frames" >"$work/menu.zvs"
printf 'frames 1\n' >"$work/one.zvs"
sed '/expect page == ContainHighScore/q' tests/scripts/crash_revive_pages.zvs >"$work/pages.zvs"
printf 'frames %d\nclick ButtonTapContinue\nframes %d\n' "$frames" "$frames" >>"$work/pages.zvs"

# field PAGE LINE: "mean_interval p99_interval mean_busy p99_busy" of a page in a stats line.
field() {
  sed -n "s/.*$1: [0-9]* frames, interval mean \([0-9.]*\) ms p99 \([0-9.]*\) ms max [0-9.]* ms, busy mean \([0-9.]*\) ms p99 \([0-9.]*\) ms.*/\1 \2 \3 \4/p" <<<"$2"
}
record() {  # record NAME PAGE OUTPUT
  local values
  values=$(field "$2" "$(grep '^stats:' <<<"$3")")
  [[ -n $values ]] || { echo "measure-frames: no '$2' frames in: $3" >&2; exit 1; }
  echo "$1 $values" >>"$work/samples"
}

for ((r = 1; r <= reps; ++r)); do
  echo "repetition $r of $reps" >&2
  record reference reference "$("${pin[@]}" "${xrun[@]}" "$build/bench_reference_scene" --seconds "$duration")"
  out=$("${pin[@]}" "${xrun[@]}" "${game[@]}" --data-dir "$work/d" --screenshot "$work/x.png" --script "$work/menu.zvs" --realtime --stats)
  record menu ContainMainGame "$out"
  record run Untitled "$("${pin[@]}" "${xrun[@]}" "$build/zorvane" --demo run --seconds "$duration" --stats)"
  out=$("${pin[@]}" "${xrun[@]}" "${game[@]}" --seed 7 --data-dir "$work/d" --screenshot "$work/x.png" --script "$work/pages.zvs" --realtime --stats)
  record high-score ContainHighScore "$out"
  record rankings ContainAchievement "$out"
  record mystery-box ContainOpenBox "$("${pin[@]}" "${xrun[@]}" "$build/bench_page_frames")"
done

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
column_median() { awk -v n="$1" -v c="$2" '$1 == n {print $c}' "$work/samples" | median; }
refBusy=$(column_median reference 4)
printf '%-11s %10s %10s %10s %10s %8s\n' page "mean int" "p99 int" "mean busy" "p99 busy" "busy/ref"
for name in reference menu run high-score mystery-box rankings; do
  busy=$(column_median "$name" 4)
  printf '%-11s %10s %10s %10s %10s %8.2f\n' "$name" "$(column_median "$name" 2)" "$(column_median "$name" 3)" "$busy" \
    "$(column_median "$name" 5)" "$(awk -v b="$busy" -v r="$refBusy" 'BEGIN {print b / r}')"
done

# Start-up: process start to the loading scene's first frame and to "Tap to play",
# on a profile that has answered the first launch's consent question (a window
# would otherwise wait for the answer).
"$build/zorvane" --headless --fresh --data-dir "$work/consented" --script "$work/one.zvs" >/dev/null
for path in windowed offscreen; do
  for ((s = 1; s <= startups; ++s)); do
    if [[ $path == windowed ]]; then
      rm -rf "$work/s$s"
      cp -r "$work/consented" "$work/s$s"
      out=$("${pin[@]}" "${xrun[@]}" "$build/zorvane" --size 540x960 --data-dir "$work/s$s" --seconds 6 --stats)
    else
      out=$(SDL_VIDEODRIVER=offscreen "${pin[@]}" "${game[@]}" --data-dir "$work/o$s" --screenshot "$work/x.png" \
        --script "$work/one.zvs" --realtime --stats)
    fi
    sed -n 's/^startup: first frame \([0-9]*\) ms, tap to play \([0-9]*\) ms$/\1 \2/p' <<<"$out" >>"$work/startup-$path"
  done
  printf '%s start-up (median of %d): first frame %s ms, tap to play %s ms\n' "$path" "$startups" \
    "$(cut -d' ' -f1 "$work/startup-$path" | median)" "$(cut -d' ' -f2 "$work/startup-$path" | median)"
done
