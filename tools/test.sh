#!/usr/bin/env bash
# The whole test suite, from a clean clone and without standard input: installs
# the Debian packages the build and the tests need, builds with warnings as
# errors, starts a private PostgreSQL server on a loopback port for the odbc
# tests, runs every test, stops the server and ends with CTest's summary and
# its exit code. The project is built once, as a folder of the small project
# in .ci/sottoprogetto, so that the suite also proves it builds inside another
# project. CARDELLO_JOBS caps both the parallel compile jobs and the tests run
# at once (by default the build's own choice and two tests per core: most
# tests spend most of their time waiting, on the programs they start and the
# periods those keep, on the disk's syncs and on the server, and one test a
# core leaves the cores half idle).
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive

radice=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$radice/build-test"
contenitore="$radice/.ci/sottoprogetto"

parallelo=()
lavori=$(nproc)
prove=$((2 * lavori))
if [[ -n ${CARDELLO_JOBS:-} ]]; then
  if ! [[ $CARDELLO_JOBS =~ ^[1-9][0-9]*$ ]]; then
    echo "CARDELLO_JOBS deve essere un numero intero positivo, non \"$CARDELLO_JOBS\"" >&2
    exit 2
  fi
  lavori=$CARDELLO_JOBS
  prove=$lavori
  parallelo=(--parallel "$lavori")
fi

"$radice/tools/installa-pacchetti"

# A build folder configured from another source (the project itself, as the
# suite built it before) starts again: CMake refuses to change its source.
if [[ -f $build/CMakeCache.txt ]] && ! grep -q '^CMAKE_HOME_DIRECTORY:INTERNAL=.*/\.ci/sottoprogetto$' "$build/CMakeCache.txt"; then
  rm -rf "$build"
fi
# Optimised as the program is built, with line tables only for the
# debugging information: a crash's backtrace still names functions, files and
# lines, and each source compiles in two thirds to three quarters of the time
# that full debugging information takes, which counts on a machine of two
# cores.
cmake -S "$contenitore" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCARDELLO_WERROR=ON < /dev/null
cmake --build "$build" "${parallelo[@]}" < /dev/null

# The server runs as the postgres user when this runs as root: its folder
# must be reachable by that user, else it goes to a temporary folder.
server="$build/pg"
mkdir -p "$server"
if [[ $(id -u) -eq 0 ]] && ! runuser -u postgres -- test -x "$server" 2> /dev/null; then
  server=$(mktemp -d /tmp/cardello-pg.XXXXXX)
fi
CARDELLO_ODBC_CONNECT=$("$radice/tools/pg-server" start "$server")
export CARDELLO_ODBC_CONNECT
trap '"$radice/tools/pg-server" stop "$server"' EXIT

set +e
ctest --test-dir "$build" --output-on-failure -j "$prove" < /dev/null
esito=$?
set -e
exit "$esito"
