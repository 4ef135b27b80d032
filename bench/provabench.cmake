# Runs the benchmark PROGRAMMA at a small size, with ARGOMENTI (separated by
# ","), at most LIMITE seconds, and fails unless it ends with 0 and prints a
# ratio ("rapporto 1.23"): its value does not count, only that the benchmark
# still runs to its end. MOTORE postgres needs CARDELLO_ODBC_CONNECT: without
# it the run is skipped, saying so.
if(MOTORE STREQUAL "postgres" AND "$ENV{CARDELLO_ODBC_CONNECT}" STREQUAL "")
  message("Prova saltata: CARDELLO_ODBC_CONNECT non impostata")
  return()
endif()
string(REPLACE "," ";" argomenti "${ARGOMENTI}")
execute_process(COMMAND ${PROGRAMMA} ${argomenti} RESULT_VARIABLE uscita OUTPUT_VARIABLE uscito
  ERROR_VARIABLE errori TIMEOUT ${LIMITE})
message("${uscito}${errori}")
if(NOT uscita STREQUAL "0")
  message(FATAL_ERROR "${PROGRAMMA} ${argomenti}: uscita ${uscita} invece di 0")
endif()
if(NOT uscito MATCHES "rapporto +[0-9]+\\.[0-9]+")
  message(FATAL_ERROR "${PROGRAMMA} ${argomenti}: nessun rapporto stampato")
endif()
