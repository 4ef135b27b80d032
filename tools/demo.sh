#!/usr/bin/env bash
# The demo: installs what the program needs, builds it, generates a demo
# company with its menu database and suite INI under build/demo (replacing
# the one of an earlier run), documents of the last three years, and runs a
# real job on it through the stand-in main menu: the purge of last year's
# posted invoices, with the confirmation answered by the menu. It ends with
# what changed, table by table. With a screen the menu window then stays
# open to try the jobs; `--dettagli` also prints the menu link's protocol.
# The jobs write their files, and the DDT import reads them, in build/demo/file,
# the folder that the demo's suite INI names (emptied by each new demo).
#
#   tools/demo.sh [--dettagli]      build, generate and run
#   tools/demo.sh --menu            only reopen the menu on the demo company
set -euo pipefail

radice=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$radice/build"
demo="$build/demo"
cartella_file="$demo/file"

dettagli=()
solo_menu=0
for argomento in "$@"; do
  case "$argomento" in
    --dettagli) dettagli=(--dettagli) ;;
    --menu) solo_menu=1 ;;
    *)
      echo "uso: $0 [--dettagli | --menu]" >&2
      exit 2
      ;;
  esac
done

schermo=0
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  schermo=1
fi
menu=("$build/bin/gruvola-menu" --db "$demo/menu.db" --ini "$demo/velmar.ini")

if ((solo_menu)); then
  if [[ ! -x "$build/bin/gruvola-menu" || ! -f "$demo/menu.db" ]]; then
    echo "Manca la demo: eseguire prima $0" >&2
    exit 1
  fi
  exec "${menu[@]}"
fi

"$radice/tools/installa-pacchetti"
cmake -S "$radice" -B "$build" -G Ninja < /dev/null
cmake --build "$build" --target gruvola-menu cardello cardello-demogen cardello-riepilogo < /dev/null

mkdir -p "$demo"
rm -rf "$cartella_file"
mkdir -p "$cartella_file"
anno=$(date +%Y)
"$build/tools/demogen/cardello-demogen" --azienda "$demo/azienda.db" --menu "$demo/menu.db" \
  --documenti 600 --anni 3 --anno "$anno" --sovrascrivi < /dev/null
# The folder of the jobs' files: the exports and the DDT export take it from
# [Connessioni] DriveDB, the DDT import from [Base] DriveDB.
printf '[Parametri Generali]\r\nOrdIniDBase=%s\r\n[Menu]\r\nNomeDB=%s\r\n[Connessioni]\r\nDriveDB=%s\r\n[Base]\r\nDriveDB=%s\r\n' \
  "$demo/velmar.ini" "$demo/menu.db" "$cartella_file" "$cartella_file" > "$demo/velmar.ini"

riepilogo="$build/tools/riepilogo/cardello-riepilogo"
"$riepilogo" --azienda "$demo/azienda.db" --salva "$demo/conteggi-prima.txt" < /dev/null

echo
echo "Lavoro dimostrativo: Cancellazione Fatture dell'anno $((anno - 1)) (le fatture contabilizzate)."
# The job runs without window even with a screen, so that the menu's answers
# stand in for the user; the menu prints the questions and the answers given.
# The notices of the windowless display (no runtime folder, no raise()) say
# nothing to the user: unless the protocol is asked for, they are left out.
silenzio=()
if ((${#dettagli[@]} == 0)); then
  silenzio=(QT_LOGGING_RULES='default.warning=false')
fi
env "${silenzio[@]}" QT_QPA_PLATFORM=offscreen "${menu[@]}" "${dettagli[@]}" --senza-finestra \
  --lancia frmCancFat --attendi-form frmCancFat --comando 'rispondi=[&Ok]' --comando premi=comOk \
  --attendi-fine < /dev/null

echo
"$riepilogo" --azienda "$demo/azienda.db" --confronta "$demo/conteggi-prima.txt" < /dev/null
echo
echo "Le fatture dell'anno $anno hanno lavori interrotti: la loro cancellazione risponde"
echo "\"Ci sono delle fatture in elaborazione\"."

echo "I lavori scrivono i loro file in $cartella_file."
if ((schermo)); then
  echo "Il menu resta aperto per provare i lavori; per riaprirlo in seguito: $0 --menu"
  exec "${menu[@]}" "${dettagli[@]}"
fi
echo "Senza schermo la demo finisce qui; con uno schermo, $0 --menu apre il menu."
