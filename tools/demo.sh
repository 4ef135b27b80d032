#!/usr/bin/env bash
# The demo: installs what building and running the program needs (not what
# only the tests need), builds it without the tests, generates a demo
# company with its menu database and suite INI under build/demo (replacing
# the one of an earlier run), documents of the last three years, and runs a
# real job on it through the stand-in main menu: the purge of last year's
# posted invoices, with the confirmation answered by the menu. It ends with
# what changed, table by table, and the menu entries that resume the
# company's interrupted jobs. With a screen the menu window then stays open
# to try the jobs; `--dettagli` also prints the menu link's protocol.
# The jobs write their files, and the DDT import reads them, in build/demo/file,
# the folder that the demo's suite INI names (emptied by each new demo).
# It prints its own lines only: the package manager's and the build's output
# go to build/demo.log, whose last lines are shown when a step fails.
# CARDELLO_JOBS caps the parallel compile jobs.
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

parallelo=()
if [[ -n ${CARDELLO_JOBS:-} ]]; then
  if ! [[ $CARDELLO_JOBS =~ ^[1-9][0-9]*$ ]]; then
    echo "CARDELLO_JOBS deve essere un numero intero positivo, non \"$CARDELLO_JOBS\"" >&2
    exit 2
  fi
  parallelo=(--parallel "$CARDELLO_JOBS")
fi

mkdir -p "$build"
registro="$build/demo.log"
: > "$registro"
# A step that fails shows the end of the log.
fallito() {
  echo "$1 non è riuscita; le ultime righe di $registro:" >&2
  tail -n 25 "$registro" >&2
  exit 1
}

echo "Controllo dei pacchetti necessari (i dettagli di installazione e compilazione vanno in $registro)..."
"$radice/tools/installa-pacchetti" --programma --registro "$registro" || fallito "L'installazione dei pacchetti"
echo "Compilazione del programma (cardello), del menu sostitutivo (gruvola-menu) e degli strumenti della demo..."
{
  cmake -S "$radice" -B "$build" -G Ninja -DCARDELLO_PROVE=OFF &&
    cmake --build "$build" "${parallelo[@]}" --target gruvola-menu cardello cardello-demogen cardello-riepilogo
} >> "$registro" 2>&1 < /dev/null || fallito "La compilazione"
echo "Compilati in $build/bin."

mkdir -p "$demo"
rm -rf "$cartella_file"
mkdir -p "$cartella_file"
anno=$(date +%Y)
echo
echo "Azienda dimostrativa: $demo/azienda.db, con i documenti degli anni $((anno - 2))-$anno."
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
# stand in for the user. Unless the protocol is asked for, what the menu and
# the program print goes to the log, and of it the demo shows the job's
# messages and the answers the menu gave; the notices of the windowless
# display (no raise(), no size hints) are left out.
lavoro=(QT_QPA_PLATFORM=offscreen "${menu[@]}" "${dettagli[@]}" --senza-finestra
  --lancia frmCancFat --attendi-form frmCancFat --comando 'rispondi=[&Ok]' --comando premi=comOk
  --attendi-fine)
if ((${#dettagli[@]})); then
  env "${lavoro[@]}" < /dev/null
else
  uscita=$(env QT_LOGGING_RULES='default.warning=false' "${lavoro[@]}" < /dev/null 2>&1) || {
    printf '%s\n' "$uscita" >> "$registro"
    fallito "L'esecuzione del lavoro"
  }
  printf '%s\n' "$uscita" >> "$registro"
  # "cardello msgCom [title]: text -> answer" becomes "  text [risposta: answer]".
  sed -nE 's/^cardello [^[]*\[[^]]*\]: (.*) -> (.*)$/  \1 [risposta: \2]/p' <<< "$uscita" | sed 's/&//g'
fi

echo
"$riepilogo" --azienda "$demo/azienda.db" --confronta "$demo/conteggi-prima.txt" < /dev/null
echo
echo "L'azienda ha lavori interrotti dell'anno $anno, che si riprendono o si annullano dal menu:"
echo "  - \"Ripresa delle fatture in elaborazione\": due fatture ferme in stampa e in aggiornamento;"
echo "  - \"Ripresa dei DDT in elaborazione\": un DDT fermo in stampa;"
echo "  - \"Ripresa dei trasferimenti contabili interrotti\": una fattura ferma in contabilizzazione."
echo "Finché restano, la cancellazione delle fatture dell'anno $anno risponde \"Ci sono delle fatture in elaborazione\"."

echo "I lavori scrivono i loro file in $cartella_file."
if ((schermo)); then
  echo "Il menu resta aperto per provare i lavori; per riaprirlo in seguito: $0 --menu"
  if ((${#dettagli[@]})); then
    exec "${menu[@]}" "${dettagli[@]}"
  fi
  # What the menu notes while the jobs are tried goes to the log.
  exec "${menu[@]}" >> "$registro" 2>&1
fi
echo "Senza schermo la demo finisce qui; con uno schermo, $0 --menu apre il menu."
