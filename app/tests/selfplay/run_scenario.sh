#!/usr/bin/env bash
# One self-play scenario as a test: the game in its own temporary working directory under its own Xvfb,
# with an outside time-out. Passes only when the game exits 0, its report's result line says PASS and
# every expected screenshot is a file of more than 5000 bytes written during this run.
#   run_scenario.sh GAME SCENARIO REPORT TIMEOUT_S KEEP_DIR [SHOT...]
# SCENARIO is the KORVAN_BOT_SCENARIO value ("" for the first stage); the report, the screenshots and the
# console log are copied to KEEP_DIR afterwards, pass or fail, for a look at them. When KORVAN_SELFPLAY_SAVE
# names a file, it is the run's save file (savegame.json in the working directory) and the copies the run
# writes beside it (*.v7.json) are kept too.
set -uo pipefail
game=$1 scenario=$2 report=$3 limit=$4 keep=$5
shift 5
shots=("$@")

work=$(mktemp -d "${TMPDIR:-/tmp}/korvan-selfplay-XXXXXX")
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# A private server on a display it picks itself.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
display=""
for _ in $(seq 100); do
  display=$(tr -d '[:space:]' <"$work/display")
  [ -n "$display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$display" ]; then
  echo "[selfplay] Xvfb did not start" >&2
  exit 1
fi

if [ -n "${KORVAN_SELFPLAY_SAVE:-}" ]; then
  cp "$KORVAN_SELFPLAY_SAVE" "$work/savegame.json" || { echo "[selfplay] no save file $KORVAN_SELFPLAY_SAVE" >&2; exit 1; }
fi

touch "$work/started"
sleep 1  # file times are coarse: anything written from here on is newer than the mark
start=$(date +%s%N)
rc=0
(cd "$work" && DISPLAY=":$display" KORVAN_BOT=1 KORVAN_BOT_SCENARIO="$scenario" \
   KORVAN_SHOT_DIR="$work/screenshots" KORVAN_SAVE_PATH="$work/savegame.json" \
   timeout --kill-after=10 "$limit" "$game") >"$work/console.txt" 2>&1 || rc=$?
wall_ms=$(( ($(date +%s%N) - start) / 1000000 ))

rm -rf "$keep"
mkdir -p "$keep"
cp -r "$work/screenshots/." "$keep/" 2>/dev/null || true
cp "$work/console.txt" "$keep/"
cp "$work"/*.v7.json "$keep/" 2>/dev/null || true

failures=()
[ "$rc" -eq 0 ] || failures+=("the game exited with status $rc$([ "$rc" -eq 124 ] && echo " (time-out after ${limit} s)")")
result=$(grep -m1 '^Результат: ' "$work/screenshots/$report" 2>/dev/null)
case "$result" in
  "Результат: PASS"*) ;;
  *) failures+=("$report: ${result:-missing}") ;;
esac
for shot in "${shots[@]}"; do
  f="$work/screenshots/$shot"
  if [ ! -f "$f" ]; then failures+=("$shot: missing")
  elif [ "$(stat -c %s "$f")" -le 5000 ]; then failures+=("$shot: $(stat -c %s "$f") bytes")
  elif [ ! "$f" -nt "$work/started" ]; then failures+=("$shot: not written by this run")
  fi
done

frames=$(grep -o 'кадров: [0-9]*' "$work/console.txt" | tail -1 | grep -o '[0-9]*$')
printf '[selfplay] %s: %d.%01d s wall, %s frames, exit %s; report, screenshots and console in %s\n' \
  "${scenario:-full}" $((wall_ms / 1000)) $((wall_ms % 1000 / 100)) "${frames:-?}" "$rc" "$keep"
if [ ${#failures[@]} -ne 0 ]; then
  printf '[selfplay] FAIL: %s\n' "${failures[@]}"
  tail -n 40 "$work/console.txt"
  exit 1
fi
echo "[selfplay] PASS"
