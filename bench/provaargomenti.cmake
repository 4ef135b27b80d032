# Runs the benchmark PROGRAMMA with --help, which prints the usage and ends
# with 0 without running, then with an option it does not know, which prints
# the usage on the standard error and ends with 2. Either taking more than a
# few seconds means the benchmark started a run.
foreach(prova IN ITEMS aiuto sconosciuto)
  if(prova STREQUAL "aiuto")
    set(argomento --help)
    set(atteso 0)
  else()
    set(argomento --argomento-sconosciuto)
    set(atteso 2)
  endif()
  execute_process(COMMAND ${PROGRAMMA} ${argomento} RESULT_VARIABLE uscita OUTPUT_VARIABLE uscito
    ERROR_VARIABLE errori TIMEOUT 20)
  if(NOT uscita STREQUAL atteso)
    message(FATAL_ERROR "${PROGRAMMA} ${argomento}: uscita ${uscita} invece di ${atteso}\n${uscito}${errori}")
  endif()
  if(prova STREQUAL "aiuto" AND NOT uscito MATCHES "^Uso: ")
    message(FATAL_ERROR "${PROGRAMMA} --help non stampa l'uso:\n${uscito}${errori}")
  endif()
  if(prova STREQUAL "sconosciuto" AND NOT errori MATCHES "Argomento non riconosciuto: --argomento-sconosciuto\nUso: ")
    message(FATAL_ERROR "${PROGRAMMA} non rifiuta l'argomento sconosciuto:\n${uscito}${errori}")
  endif()
endforeach()
