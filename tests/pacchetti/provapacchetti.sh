#!/usr/bin/env bash
# The packages tools/installa-pacchetti asks for on a machine that has none:
# with --programma (the demo) what building and running the program needs and
# nothing that only the tests need; without it, both. The package manager is
# stood in for: dpkg-query finds nothing installed, apt-get notes what it is
# asked, and the script runs as root.
set -euo pipefail
script=${1:?manca il percorso di installa-pacchetti}

cartella=$(mktemp -d)
trap 'rm -rf "$cartella"' EXIT
mkdir "$cartella/bin"
printf '#!/bin/sh\nexit 1\n' > "$cartella/bin/dpkg-query"
printf '#!/bin/sh\necho "$*" >> "%s/apt-get.txt"\n' "$cartella" > "$cartella/bin/apt-get"
printf '#!/bin/sh\necho 0\n' > "$cartella/bin/id"
chmod +x "$cartella/bin/"*

# The packages of the install the script asks for, one a line.
richiesti() {
  : > "$cartella/apt-get.txt"
  PATH="$cartella/bin:$PATH" TMPDIR="$cartella" "$script" "$@" --registro "$cartella/registro.txt" > /dev/null
  sed -n 's/.* install .*--no-install-recommends //p' "$cartella/apt-get.txt" | tr ' ' '\n' | sort
}

programma=(cmake ninja-build g++ qt6-base-dev qt6-qpa-plugins libqt6sql6-sqlite libsqlite3-dev unixodbc-dev
  fonts-dejavu-core qt6-translations-l10n)
prove=(postgresql googletest libgtest-dev clang-format bindfs xvfb xdotool x11-apps)
errori=0
controlla() {
  local caso=$1 atteso=$2 elenco=$3
  shift 3
  local p
  for p in "$@"; do
    if grep -qxF "$p" <<< "$elenco"; then
      [[ $atteso == si ]] || { echo "$caso: chiede $p, che serve solo alle prove" >&2; errori=1; }
    else
      [[ $atteso == no ]] || { echo "$caso: non chiede $p" >&2; errori=1; }
    fi
  done
}

demo=$(richiesti --programma)
controlla "--programma" si "$demo" "${programma[@]}"
controlla "--programma" no "$demo" "${prove[@]}"
tutti=$(richiesti)
controlla "senza opzioni" si "$tutti" "${programma[@]}" "${prove[@]}"
# Everything the demo asks for, the tests ask for too.
if [[ -n $(comm -23 <(echo "$demo") <(echo "$tutti")) ]]; then
  echo "--programma chiede pacchetti che le prove non chiedono: $(comm -23 <(echo "$demo") <(echo "$tutti"))" >&2
  errori=1
fi

if PATH="$cartella/bin:$PATH" TMPDIR="$cartella" "$script" --prove > /dev/null 2>&1; then
  echo "un'opzione sconosciuta è accettata" >&2
  errori=1
fi
exit "$errori"
