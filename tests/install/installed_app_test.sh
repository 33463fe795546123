#!/usr/bin/env bash
# The app as a user installs it: the package unpacked into a root of its own, that tree copied
# to another prefix, and the copy run from there with the source and build trees out of its
# reach (covered by an empty folder in a mount namespace of the test's own), so whatever it
# needs must come from beside the program.
#   tests/install/installed_app_test.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "$1")
source_root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

dpkg-deb -x "$deb" "$scratch/root"
mkdir -p "$scratch/elsewhere"
cp -a "$scratch/root/usr" "$scratch/elsewhere/prefix"
version=$(dpkg-deb -f "$deb" Version)

# Every check runs in the copied tree; this function is handed whole to the shell that runs
# in the namespace, as this script's own file is out of reach there.
checks() {
  set -euo pipefail
  local scratch=$1 version=$2 source_root=$3 reach=$4
  local app=$scratch/elsewhere/prefix/bin/protein-diary data=$scratch/data out
  fail() {
    echo "installed app: $*" >&2
    exit 1
  }
  [ "$reach" != covered ] || [ ! -e "$source_root/CMakeLists.txt" ] ||
    fail "the source tree is still in reach"
  cd "$scratch"
  out=$(env -u PROTEIN_DIARY_L10N_DIR "$app" --version)
  [ "$out" = "protein-diary $version" ] || fail "--version printed '$out'"
  out=$("$app" --help)
  for command in play export backup restore import; do
    grep -q "protein-diary $command " <<<"$out" || fail "--help does not name $command"
  done
  # A line added in German: the German string tables and numbers are found beside the
  # program, and the screenshot is drawn with the system's font.
  out=$(printf '%s\n' 'press FoodSelection' 'press CanvasMeat' 'press CanvasPork' \
    'type porkinputField 150,5' 'press CanvasPorkgr' 'step' 'press back' 'press DailyProteins' \
    'children listItemFolder' 'text Chickenproteins' "screenshot $scratch/diary.png" 'quit' |
    env -u PROTEIN_DIARY_L10N_DIR SDL_VIDEODRIVER=offscreen \
      "$app" play --locale de --data-dir "$data" - 2>&1) || fail "the play run failed: $out"
  grep -qx 'listItemFolder\[0\]=150,5g Schweinefleisch=40,635g Protein' <<<"$out" ||
    fail "the German line is not in the diary: $out"
  grep -qx 'Chickenproteins= PROTEIN PRO TAG:40,635' <<<"$out" || fail "the German total: $out"
  ! grep -q '^error:' <<<"$out" || fail "the play run logged an error: $out"
  [ "$(head -c 8 "$scratch/diary.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "the screenshot is no PNG"
  [ "$(stat -c %s "$scratch/diary.png")" -gt 4000 ] || fail "the screenshot is nearly empty"
  out=$("$app" export --data-dir "$data")
  # The line as the diary stores it: the English form with the German amount.
  grep -q '"150,5gr of Pork=40,635gr of proteins",40.635002,' <<<"$out" || fail "export: $out"
  "$app" backup --data-dir "$data" "$scratch/copy.sqlite3"
  [ "$(head -c 15 "$scratch/copy.sqlite3")" = "SQLite format 3" ] || fail "the backup is no store"
  "$app" restore --data-dir "$scratch/restored" "$scratch/copy.sqlite3" >/dev/null
  [ "$("$app" export --data-dir "$scratch/restored")" = "$out" ] || fail "the restored diary"
  "$app" import --data-dir "$scratch/imported" - <<<"$out" >/dev/null || fail "import"
  # A data directory the app cannot make: said on one line, exit status 1.
  local status=0
  out=$("$app" play --data-dir /proc/protein-diary/data - </dev/null 2>&1) || status=$?
  [ "$status" -eq 1 ] || fail "an unusable data directory gave exit status $status"
  [ "$(wc -l <<<"$out")" -eq 1 ] && grep -q '/proc/protein-diary/data' <<<"$out" ||
    fail "an unusable data directory said: $out"
  echo "installed app: --version, --help, a German line and its screenshot, export, backup," \
    "restore, import and an unusable data directory, run from $scratch/elsewhere/prefix"
}

namespace=(unshare --mount --propagation private)
[ "$(id -u)" -eq 0 ] || namespace+=(--map-root-user)
if "${namespace[@]}" true 2>/dev/null; then
  "${namespace[@]}" bash ${PD_TRACE:+-x} -c "mount -t tmpfs -o size=1m,mode=0755 none '$source_root' &&
    $(declare -f checks); checks '$scratch' '$version' '$source_root' covered"
else
  echo "installed app: no mount namespace here to cover the source tree; it stays in reach"
  checks "$scratch" "$version" "$source_root" in-reach
fi
