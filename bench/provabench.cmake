# Runs the benchmark PROGRAMMA at a small size, with ARGOMENTI (separated by
# ","), at most LIMITE seconds, and fails unless it ends with 0 and prints a
# ratio ("rapporto 1.23"): its value does not count, only that the benchmark
# still runs to its end. MOTORE postgres needs CARDELLO_ODBC_CONNECT: without
# it the run is skipped, saying so. With GUASTO, a regular expression, the
# benchmark runs with its test hook --guasto-di-prova, which spoils what its
# run wrote: it must then still print its ratio, and end with 1 printing a
# text that GUASTO matches (the table or the file that differs).
if(MOTORE STREQUAL "postgres" AND "$ENV{CARDELLO_ODBC_CONNECT}" STREQUAL "")
  message("Prova saltata: CARDELLO_ODBC_CONNECT non impostata")
  return()
endif()
string(REPLACE "," ";" argomenti "${ARGOMENTI}")
set(atteso 0)
if(DEFINED GUASTO)
  list(APPEND argomenti --guasto-di-prova)
  set(atteso 1)
endif()
execute_process(COMMAND ${PROGRAMMA} ${argomenti} RESULT_VARIABLE uscita OUTPUT_VARIABLE uscito
  ERROR_VARIABLE errori TIMEOUT ${LIMITE})
message("${uscito}${errori}")
if(NOT uscita STREQUAL atteso)
  message(FATAL_ERROR "${PROGRAMMA} ${argomenti}: uscita ${uscita} invece di ${atteso}")
endif()
if(NOT uscito MATCHES "rapporto +[0-9]+\\.[0-9]+")
  message(FATAL_ERROR "${PROGRAMMA} ${argomenti}: nessun rapporto stampato")
endif()
if(DEFINED GUASTO AND NOT "${uscito}${errori}" MATCHES "${GUASTO}")
  message(FATAL_ERROR "${PROGRAMMA} ${argomenti}: manca la differenza attesa (${GUASTO})")
endif()
