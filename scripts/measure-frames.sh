#!/usr/bin/env bash
# Frame timing of the game's menu, a steered run and the end-of-run pages next to
# the reference scene (bench/reference_scene.cpp), each in its turn on the same
# two cores under Xvfb with software GL, then start-up times. Every page is drawn
# in a shown window that swaps its buffers each frame, as a player's would: the
# menu held, a run the autopilot steers for the whole measure, the recorded
# two-run play-through's high-score and rankings pages, and the mystery-box page
# (which no recorded script reaches) from bench/page_frames.cpp. Each is measured
# paced to 60 Hz as the game plays, and with --no-pace: frames back to back, so
# the busy time is the whole uncapped cost, directly comparable with the
# reference's. Prints medians over the repetitions: frames, mean and p99 frame
# interval, mean and p99 busy time, and the busy ratio to the reference.
# Usage: scripts/measure-frames.sh [BUILD_DIR]
#        (REPS=3 DURATION=20 STARTUPS=5 PACING="paced unpaced")
set -euo pipefail
build=${1:-build}
reps=${REPS:-3}
duration=${DURATION:-20}
startups=${STARTUPS:-5}
pacing=${PACING:-paced unpaced}
frames=$((duration * 60))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pin=(env LP_NUM_THREADS=2 taskset -c 0,1)
xrun=(xvfb-run -a -s '-screen 0 1280x1024x24')
game=("$build/zorvane" --size 540x960 --fresh --stats)
played=("$build/zorvane" --size 540x960 --stats)  # on a copy of a profile past the first run's guide

# The menu held; a run steered by the autopilot for the whole duration; the
# recorded two-run play-through up to the new-high-score page, held there and
# then on the rankings page.
printf 'frames %d\n' "$frames" >"$work/menu.zvs"
printf 'frames 1\n' >"$work/one.zvs"
printf 'autopilot %d\n' "$duration" >"$work/run.zvs"
printf 'autopilot 30\n' >"$work/first-run.zvs"  # the first run's guide waits for its lessons' swipes
sed '/expect page == ContainHighScore/q' tests/scripts/crash_revive_pages.zvs >"$work/pages.zvs"
printf 'frames %d\nclick ButtonTapContinue\nframes %d\n' "$frames" "$frames" >>"$work/pages.zvs"

# field PAGE LINE: "frames mean_interval p99_interval mean_busy p99_busy" of a page in a stats line.
field() {
  sed -n "s/.*[ :]$1: \([0-9]*\) frames, interval mean \([0-9.]*\) ms p99 \([0-9.]*\) ms max [0-9.]* ms, busy mean \([0-9.]*\) ms p99 \([0-9.]*\) ms.*/\1 \2 \3 \4 \5/p" <<<"$2"
}
record() {  # record MODE NAME PAGE OUTPUT
  local values
  values=$(field "$3" "$(grep '^stats:' <<<"$4")")
  [[ -n $values ]] || { echo "measure-frames: no '$3' frames in: $4" >&2; exit 1; }
  echo "$1 $2 $values" >>"$work/samples"
}

"$build/zorvane" --headless --fresh --seed 7 --data-dir "$work/played" --script "$work/first-run.zvs" >/dev/null
for mode in $pacing; do
  flag=()
  [[ $mode == unpaced ]] && flag=(--no-pace)
  for ((r = 1; r <= reps; ++r)); do
    echo "$mode: repetition $r of $reps" >&2
    record "$mode" reference reference \
      "$("${pin[@]}" "${xrun[@]}" "$build/bench_reference_scene" --seconds "$duration" "${flag[@]}")"
    record "$mode" menu ContainMainGame \
      "$("${pin[@]}" "${xrun[@]}" "${game[@]}" "${flag[@]}" --data-dir "$work/d" --script "$work/menu.zvs")"
    rm -rf "$work/r" && cp -r "$work/played" "$work/r"
    record "$mode" run Run \
      "$("${pin[@]}" "${xrun[@]}" "${played[@]}" "${flag[@]}" --seed 7 --data-dir "$work/r" --script "$work/run.zvs")"
    out=$("${pin[@]}" "${xrun[@]}" "${game[@]}" "${flag[@]}" --seed 7 --data-dir "$work/d" --script "$work/pages.zvs")
    record "$mode" high-score ContainHighScore "$out"
    record "$mode" rankings ContainAchievement "$out"
    record "$mode" mystery-box ContainOpenBox "$("${pin[@]}" "${xrun[@]}" "$build/bench_page_frames" "${flag[@]}")"
  done
done

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
column_median() { awk -v m="$1" -v n="$2" -v c="$3" '$1 == m && $2 == n {print $c}' "$work/samples" | median; }
for mode in $pacing; do
  refBusy=$(column_median "$mode" reference 6)
  printf '%s (%s)\n' "$mode" "$([[ $mode == paced ]] && echo "60 Hz, as played" || echo "--no-pace: frames back to back")"
  printf '%-11s %7s %10s %10s %10s %10s %8s\n' page frames "mean int" "p99 int" "mean busy" "p99 busy" "busy/ref"
  for name in reference menu run high-score mystery-box rankings; do
    busy=$(column_median "$mode" "$name" 6)
    printf '%-11s %7s %10s %10s %10s %10s %8.2f\n' "$name" "$(column_median "$mode" "$name" 3)" \
      "$(column_median "$mode" "$name" 4)" "$(column_median "$mode" "$name" 5)" "$busy" \
      "$(column_median "$mode" "$name" 7)" "$(awk -v b="$busy" -v r="$refBusy" 'BEGIN {print b / r}')"
  done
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
        --script "$work/one.zvs" --realtime)
    fi
    sed -n 's/^startup: first frame \([0-9]*\) ms, tap to play \([0-9]*\) ms$/\1 \2/p' <<<"$out" >>"$work/startup-$path"
  done
  printf '%s start-up (median of %d): first frame %s ms, tap to play %s ms\n' "$path" "$startups" \
    "$(cut -d' ' -f1 "$work/startup-$path" | median)" "$(cut -d' ' -f2 "$work/startup-$path" | median)"
done
