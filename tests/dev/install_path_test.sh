#!/usr/bin/env bash
# ./dev's install path on a machine that lacks a package: as root, through sudo, with neither
# (the apt-get line printed), and while another install holds apt's lock. dpkg-query says one
# package is missing, apt-get records how it was called, id and sudo say who runs it; ./dev
# runs from a copy beside a tiny CMake project, so "went on to build" is a real configure
# and build that costs a second.
set -uo pipefail
DEV=${1:?usage: install_path_test.sh PATH/TO/dev}
MISSING=xauth
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL [$case_name]: $*"
  failures=$((failures + 1))
}

mkdir -p "$work/stubs"
cat >"$work/stubs/dpkg-query" <<'SH'
#!/usr/bin/env bash
# dpkg-query -W -f='${Status}' PACKAGE
package=${!#}
[ "$package" = "$STUB_MISSING" ] && exit 1
printf 'install ok installed'
SH
cat >"$work/stubs/apt-get" <<'SH'
#!/usr/bin/env bash
# Records each call; fails the first $STUB_LOCKED calls as a held lock does.
echo "DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-} $*" >>"$STUB_LOG"
calls=$(($(cat "$STUB_CALLS" 2>/dev/null || echo 0) + 1))
echo "$calls" >"$STUB_CALLS"
if [ "$calls" -le "$STUB_LOCKED" ]; then
  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
  echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
  exit 100
fi
if [ -n "${STUB_BROKEN:-}" ]; then
  echo "E: Unable to locate package $STUB_MISSING" >&2
  exit 100
fi
echo "Setting up $STUB_MISSING ..."
SH
cat >"$work/stubs/id" <<'SH'
#!/usr/bin/env bash
if [ "${1:-}" = "-u" ]; then echo "$STUB_UID"; else exec /usr/bin/id "$@"; fi
SH
cat >"$work/stubs/sudo" <<'SH'
#!/usr/bin/env bash
# sudo -n true: whether sudo works without a password; sudo VAR=value... COMMAND...
if [ "${1:-}" = "-n" ]; then [ "$STUB_SUDO" = "yes" ]; exit; fi
[ "$STUB_SUDO" = "yes" ] || exit 1
echo "sudo" >>"$STUB_LOG"
exec env "$@"
SH
chmod +x "$work/stubs"/*

# run_dev NAME UID SUDO LOCKED [VAR=value...]: ./dev build from a fresh copy in its own folder.
run_dev() {
  case_name=$1
  local uid=$2 sudo=$3 locked=$4
  shift 4
  tree=$work/$case_name
  mkdir -p "$tree"
  cp "$DEV" "$tree/dev"
  cat >"$tree/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(install_path_check NONE)
add_custom_target(built ALL COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/built)
CMAKE
  log=$tree/apt.log
  : >"$log"
  (cd "$tree" && env PATH="$work/stubs:$PATH" STUB_MISSING=$MISSING STUB_LOG="$log" \
    STUB_CALLS="$tree/calls" STUB_UID="$uid" STUB_SUDO="$sudo" STUB_LOCKED="$locked" \
    PD_APT_LOCK_PAUSE=0 "$@" bash ./dev build) >"$tree/out" 2>"$tree/err"
  status=$?
}

expect_status() {
  [ "$status" -eq "$1" ] || fail "exit status $status, expected $1; stderr: $(cat "$tree/err")"
}
expect_out() {
  grep -qF -- "$1" "$tree/out" || fail "no '$1' on standard output: $(cat "$tree/out")"
}
expect_err() {
  grep -qF -- "$1" "$tree/err" || fail "no '$1' on standard error: $(cat "$tree/err")"
}
expect_log() {
  local expected
  expected=$(printf '%s\n' "$@")
  [ "$(cat "$log")" = "$expected" ] || fail "apt-get was called as
$(cat "$log")
expected
$expected"
}
expect_built() {
  [ -f "$tree/build/release/built" ] || fail "the build was not reached"
}
expect_not_built() {
  [ ! -e "$tree/build/release" ] || fail "the build went on after a failed install"
}

update="DEBIAN_FRONTEND=noninteractive update -qq -o DPkg::Lock::Timeout=900"
install="DEBIAN_FRONTEND=noninteractive install -y --no-install-recommends $MISSING -o DPkg::Lock::Timeout=900"

run_dev root 0 no 0
expect_status 0
expect_out "dev: installing missing packages: $MISSING"
expect_log "$update" "$install"
expect_built

run_dev sudo 1000 yes 0
expect_status 0
expect_log sudo "$update" sudo "$install"
expect_built

run_dev neither 1000 no 0
expect_status 1
expect_out "dev: these Debian packages are missing. Run this as root, then ./dev again:"
expect_out "  apt-get update && apt-get install -y --no-install-recommends $MISSING"
grep -q "waits up to" "$tree/out" && fail "a wait for apt's lock was promised where nothing is installed"
expect_log
expect_not_built

# Another install holds the lock for two tries, then lets go: ./dev waits and goes on.
run_dev lock_held_twice 0 no 2
expect_status 0
[ "$(grep -c "dev: another package install holds apt's lock" "$tree/out")" -eq 2 ] ||
  fail "the wait was not said once a try: $(cat "$tree/out")"
expect_err "It is held by process 4242 (apt-get)"
expect_log "$update" "$update" "$update" "$install"
expect_built

# A lock never let go stops the install at the end of the wait, with apt-get's own status.
run_dev lock_never_freed 0 no 1000 PD_APT_LOCK_WAIT=0
expect_status 100
expect_err "Could not get lock"
expect_log "DEBIAN_FRONTEND=noninteractive update -qq -o DPkg::Lock::Timeout=0"
expect_not_built

# Any other failure is not waited out.
run_dev other_failure 0 no 0 STUB_BROKEN=1
expect_status 100
expect_err "Unable to locate package $MISSING"
expect_log "$update"
expect_not_built

[ "$failures" -eq 0 ] && echo "the install path works as root, through sudo, with neither, and waits for apt's lock"
exit $((failures > 0))
