#!/usr/bin/env bash
# The demo: installs what the program needs, builds it, generates a demo
# company with its menu database and suite INI under build/demo, and starts
# the stand-in main menu on it; pick a job in its window to open it.
# Without a screen the menu runs without window: it launches one job, waits
# for its window, asks the program whether it is there, closes it and prints
# everything it did.
set -euo pipefail

radice=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$radice/build"
demo="$build/demo"

"$radice/tools/installa-pacchetti"
cmake -S "$radice" -B "$build" -G Ninja < /dev/null
cmake --build "$build" --target gruvola-menu cardello cardello-demogen < /dev/null

mkdir -p "$demo"
"$build/tools/demogen/cardello-demogen" --azienda "$demo/azienda.db" --menu "$demo/menu.db" \
  --documenti 200 --sovrascrivi < /dev/null
printf '[Parametri Generali]\r\nOrdIniDBase=%s\r\n[Menu]\r\nNomeDB=%s\r\n' "$demo/velmar.ini" "$demo/menu.db" \
  > "$demo/velmar.ini"

menu=("$build/bin/gruvola-menu" --db "$demo/menu.db" --ini "$demo/velmar.ini")
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  exec "${menu[@]}" --senza-finestra --lancia frmCancFat --attendi-form frmCancFat \
    --comando esiste --comando fine --attendi-fine < /dev/null
fi
exec "${menu[@]}"
