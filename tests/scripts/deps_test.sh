#!/usr/bin/env bash
# scripts/deps.sh against a package database of its own (the real dpkg-query
# reads it) and stand-ins for apt-get, sudo and id: which packages count as
# missing, and who installs them.
set -uo pipefail
DEPS="$(cd "$(dirname "$0")/../.." && pwd)/scripts/deps.sh"
BASH_BIN="$(command -v bash)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
FAILED=0
fail() {
  echo "FAIL: $*" >&2
  FAILED=1
}

# The stand-ins. sudo, like the real one, hands on a bare environment.
mkdir -p "$WORK/bin" "$WORK/sudo"
ln -s "$(command -v dpkg-query)" "$WORK/bin/dpkg-query"
ln -s "$(command -v env)" "$WORK/bin/env"
cat >"$WORK/bin/id" <<EOF
#!$BASH_BIN
echo "\$FAKE_UID"
EOF
cat >"$WORK/bin/apt-get" <<EOF
#!$BASH_BIN
echo "\${SUDO_USER:+sudo }apt-get \$* [\${DEBIAN_FRONTEND:-}]" >>"\$CALLS"
EOF
cat >"$WORK/sudo/sudo" <<EOF
#!$BASH_BIN
exec /usr/bin/env -i PATH="\$PATH" CALLS="\$CALLS" SUDO_USER=dev "\$@"
EOF
chmod +x "$WORK/bin/id" "$WORK/bin/apt-get" "$WORK/sudo/sudo"

# db <package...>: a package database holding these, installed.
db() {
  rm -rf "$WORK/db"
  mkdir -p "$WORK/db/info" "$WORK/db/updates"
  local p
  for p in "$@"; do
    printf 'Package: %s\nStatus: install ok installed\nArchitecture: all\nVersion: 1\n\n' "$p"
  done >"$WORK/db/status"
}
# removed <package>: known to the database, but only its configuration left.
removed() {
  printf 'Package: %s\nStatus: deinstall ok config-files\nArchitecture: all\nVersion: 1\n\n' "$1" >>"$WORK/db/status"
}
# run <uid> <with sudo: yes|no>: the script with only the stand-ins on the
# PATH; its status in STATUS, its output in OUT, the commands it ran in CALLS.
run() {
  local path="$WORK/bin"
  [ "$2" = yes ] && path="$path:$WORK/sudo"
  : >"$WORK/calls"
  OUT="$(/usr/bin/env -i PATH="$path" DPKG_ADMINDIR="$WORK/db" FAKE_UID="$1" CALLS="$WORK/calls" \
    "$BASH_BIN" "$DEPS" 2>&1)"
  STATUS=$?
  CALLS="$(cat "$WORK/calls")"
}
expect_calls() {
  [ "$CALLS" = "$2" ] || fail "$1: ran
$CALLS
expected
$2
(output: $OUT)"
}

# The packages the script wants: what it installs as root on an empty system.
db
run 0 no
LIST="$(sed -n 's/^apt-get install -y -q --no-install-recommends \(.*\) \[noninteractive\]$/\1/p' <<<"$CALLS")"
[ "$STATUS" -eq 0 ] && [ -n "$LIST" ] || fail "on an empty system, as root: status $STATUS, ran: $CALLS"
read -r -a ALL <<<"$LIST"
[[ " $LIST " == *" cmake "* ]] || fail "cmake is not among the packages: $LIST"

# The compiler comes with the sanitizer and fuzzer runtime of its own
# version: a runtime does not link what another clang compiled, and an
# unversioned "clang" is whatever the system's default is. scripts/test
# builds with that clang by its versioned name.
COMPILERS=()
RUNTIMES=()
for p in "${ALL[@]}"; do
  case "$p" in
  clang | clang++) fail "the unversioned $p is among the packages: $LIST" ;;
  clang-[0-9]*) COMPILERS+=("${p#clang-}") ;;
  libclang-rt-*-dev)
    v="${p#libclang-rt-}"
    RUNTIMES+=("${v%-dev}")
    ;;
  esac
done
[ ${#RUNTIMES[@]} -eq 1 ] || fail "not one clang runtime among the packages: $LIST"
[ "${COMPILERS[*]}" = "${RUNTIMES[*]}" ] ||
  fail "clang ${COMPILERS[*]:-(none)} with the runtime of clang ${RUNTIMES[*]:-(none)}: $LIST"
TEST_SCRIPT="$(dirname "$DEPS")/test"
# shellcheck source=/dev/null
VERSION="$(. "$(dirname "$DEPS")/clang.sh" && echo "$CLANG_CC $CLANG_CXX")"
[ "$VERSION" = "clang-${RUNTIMES[0]:-} clang++-${RUNTIMES[0]:-}" ] ||
  fail "scripts/test's clang is $VERSION, the runtime's ${RUNTIMES[*]:-(none)}"
! grep -nE '(^|[^A-Z_])(CC=clang|CXX=clang\+\+)([^-]|$)' "$TEST_SCRIPT" ||
  fail "scripts/test builds with an unversioned clang"

# Everything installed: nothing to do, whoever runs it.
db "${ALL[@]}"
for who in "0 no" "1000 no" "1000 yes"; do
  run $who
  [ "$STATUS" -eq 0 ] || fail "all installed (uid, sudo: $who): status $STATUS: $OUT"
  expect_calls "all installed (uid, sudo: $who)" ""
done

# One package never installed, one removed: only these two are installed.
KEEP=()
for p in "${ALL[@]}"; do
  [ "$p" = cmake ] || [ "$p" = xvfb ] || KEEP+=("$p")
done
db "${KEEP[@]}"
removed xvfb
run 0 yes
[ "$STATUS" -eq 0 ] || fail "two missing, as root: status $STATUS: $OUT"
expect_calls "two missing, as root" "apt-get update -q [noninteractive]
apt-get install -y -q --no-install-recommends cmake xvfb [noninteractive]"
run 1000 yes
[ "$STATUS" -eq 0 ] || fail "two missing, with sudo: status $STATUS: $OUT"
expect_calls "two missing, with sudo" "sudo apt-get update -q [noninteractive]
sudo apt-get install -y -q --no-install-recommends cmake xvfb [noninteractive]"

# Neither root nor sudo: a clear stop that names the packages and the command.
run 1000 no
[ "$STATUS" -ne 0 ] || fail "two missing, no root, no sudo: status 0: $OUT"
expect_calls "two missing, no root, no sudo" ""
grep -q 'missing: cmake xvfb$' <<<"$OUT" || fail "the missing packages are not listed: $OUT"
grep -qx '  apt-get update && apt-get install -y --no-install-recommends cmake xvfb' <<<"$OUT" ||
  fail "the command that installs them is not given: $OUT"

exit "$FAILED"
