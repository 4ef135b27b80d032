include(GoogleTest)

# The labels a test may have: unit (no database), db (a SQLite company), odbc
# (PostgreSQL), dialog (dialogs offscreen), e2e (programs as processes),
# bench (a benchmark run at a small size).
set(CARDELLO_ETICHETTE unit db odbc dialog e2e bench)

# cardello_test(<name> LABEL <label> [PREFISSO <text>] SOURCES <files...> LIBS <targets...>)
# Builds one GoogleTest executable with the shared Qt-aware main and registers
# each of its tests with CTest under the given label, headless; PREFISSO goes
# in front of their names, for a second build of tests that another has.
function(cardello_test name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT;PREFISSO" "SOURCES;LIBS" ${ARGN})
  # Without a label the properties below would be read wrongly and the tests
  # would run without their timeout and headless setting.
  if(NOT T_LABEL)
    message(FATAL_ERROR "cardello_test(${name}): LABEL missing (${CARDELLO_ETICHETTE})")
  endif()
  if(NOT T_LABEL IN_LIST CARDELLO_ETICHETTE)
    message(FATAL_ERROR "cardello_test(${name}): LABEL ${T_LABEL} is none of ${CARDELLO_ETICHETTE}")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE cardello_testsupport ${T_LIBS} GTest::gtest)
  gtest_discover_tests(${name}
    TEST_PREFIX "${T_PREFISSO}"
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT}
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# cardello_test_su_motori(<name> SOURCES <files...> LIBS <targets...>
#                         [SOLO_SQLITE <files...>] [SOLO_POSTGRES <files...>])
# Builds the tests once per database engine: <name>_Sqlite on SQLite (label
# db) and <name>_Postgres on the PostgreSQL server of CARDELLO_ODBC_CONNECT
# (label odbc). The shared sources are compiled once (<name>_comune) with
# CARDELLO_MOTORE_PROVA reading the engine of the executable they are linked
# into, MotoreDellaProva(); the SOLO_ files join the sources of that engine's
# executable only, compiled with CARDELLO_MOTORE_PROVA set to its engine.
function(cardello_test_su_motori name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;SOLO_SQLITE;SOLO_POSTGRES" ${ARGN})
  add_library(${name}_comune OBJECT ${T_SOURCES})
  target_link_libraries(${name}_comune PRIVATE cardello_testsupport ${T_LIBS} GTest::gtest)
  target_compile_definitions(${name}_comune PRIVATE "CARDELLO_MOTORE_PROVA=MotoreDellaProva()")
  foreach(motore Sqlite Postgres)
    if(motore STREQUAL "Sqlite")
      set(etichetta db)
      set(solo_motore ${T_SOLO_SQLITE})
    else()
      set(etichetta odbc)
      set(solo_motore ${T_SOLO_POSTGRES})
    endif()
    set(definizione ${CMAKE_CURRENT_BINARY_DIR}/${name}_${motore}_motore.cpp)
    file(CONFIGURE OUTPUT ${definizione}
         CONTENT "#include \"tests/support/databaseprova.h\"\n\nMotore MotoreDellaProva()\n{\n    return Motore::${motore};\n}\n")
    set_source_files_properties(${definizione} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    cardello_test(${name}_${motore} LABEL ${etichetta} SOURCES $<TARGET_OBJECTS:${name}_comune> ${definizione}
                  ${solo_motore} LIBS ${T_LIBS})
    target_compile_definitions(${name}_${motore} PRIVATE CARDELLO_MOTORE_PROVA=Motore::${motore})
  endforeach()
endfunction()

# Adds every immediate subfolder that has a CMakeLists.txt, in name order, so
# that modules written side by side never edit a shared list.
function(cardello_add_subdirectories)
  file(GLOB voci LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT voci)
  foreach(voce IN LISTS voci)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${voce} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${voce}/CMakeLists.txt)
      add_subdirectory(${voce})
    endif()
  endforeach()
endfunction()

# cardello_test_processi(<name> SOURCES <files...> LIBS <targets...> PROCESSI <executables...> [TIMEOUT <s>])
# The tests that run programs of their own on a company, once per database
# engine: <name> on SQLite files (label db) and <name>_Postgres on the
# PostgreSQL server of CARDELLO_ODBC_CONNECT (label odbc), with
# CARDELLO_MOTORE_PROVA set to the engine. Each program <p> of PROCESSI is
# built first and its path reaches the sources as CARDELLO_<P upper-cased>.
function(cardello_test_processi name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;PROCESSI" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 1200)
  endif()
  foreach(motore Sqlite Postgres)
    if(motore STREQUAL "Sqlite")
      set(nome ${name})
      set(etichetta db)
    else()
      set(nome ${name}_Postgres)
      set(etichetta odbc)
    endif()
    cardello_test(${nome} LABEL ${etichetta} TIMEOUT ${T_TIMEOUT} SOURCES ${T_SOURCES} LIBS ${T_LIBS})
    target_compile_definitions(${nome} PRIVATE CARDELLO_MOTORE_PROVA=Motore::${motore})
    foreach(processo IN LISTS T_PROCESSI)
      string(TOUPPER ${processo} macro)
      target_compile_definitions(${nome} PRIVATE CARDELLO_${macro}="$<TARGET_FILE:${processo}>")
      add_dependencies(${nome} ${processo})
    endforeach()
  endforeach()
endfunction()

# cardello_prova_bench(<bench target> [POSTGRES] [NOME <suffix>] [TIMEOUT <s>] [GUASTO <regex>]
#                      [ARGOMENTI <arguments...>])
# Runs a benchmark in the test suite at a small size (label bench), so that a
# benchmark that breaks fails the suite: <bench>[_<suffix>]_prova must end with
# 0 and print a ratio ("rapporto 1.23"), whatever its value. With POSTGRES the
# benchmark runs on SQLite there (--solo-sqlite) and on the PostgreSQL server of
# CARDELLO_ODBC_CONNECT in <bench>[_<suffix>]_prova_Postgres (--solo-postgres),
# which is skipped when that is not set. With GUASTO, <bench>[_<suffix>]_guasto
# (and _guasto_Postgres) runs it again with its test hook --guasto-di-prova,
# which spoils what its run wrote: it must end with 1 and print a text the
# regular expression matches, naming what differs. The benchmarks tried are
# recorded in the global property CARDELLO_BENCH_PROVATI.
function(cardello_prova_bench bersaglio)
  cmake_parse_arguments(P "POSTGRES" "NOME;TIMEOUT;GUASTO" "ARGOMENTI" ${ARGN})
  if(NOT P_TIMEOUT)
    set(P_TIMEOUT 180)
  endif()
  set(nome ${bersaglio})
  if(P_NOME)
    string(APPEND nome _${P_NOME})
  endif()
  set(motori sqlite)
  if(P_POSTGRES)
    list(APPEND motori postgres)
  endif()
  set(variante prova)
  if(DEFINED P_GUASTO)
    list(APPEND variante guasto)
  endif()
  foreach(motore IN LISTS motori)
    foreach(tipo IN LISTS variante)
      set(prova ${nome}_${tipo})
      set(argomenti ${P_ARGOMENTI})
      if(motore STREQUAL "postgres")
        string(APPEND prova _Postgres)
        list(APPEND argomenti --solo-postgres)
      elseif(P_POSTGRES)
        list(APPEND argomenti --solo-sqlite)
      endif()
      set(guasto)
      if(tipo STREQUAL "guasto")
        set(guasto "-DGUASTO=${P_GUASTO}")
      endif()
      # The arguments reach the script joined by "," (a list would split the -D).
      string(REPLACE ";" "," argomenti "${argomenti}")
      add_test(NAME ${prova}
        COMMAND ${CMAKE_COMMAND} -DPROGRAMMA=$<TARGET_FILE:${bersaglio}> "-DARGOMENTI=${argomenti}" -DMOTORE=${motore}
                -DLIMITE=${P_TIMEOUT} ${guasto} -P ${PROJECT_SOURCE_DIR}/bench/provabench.cmake)
      math(EXPR limite "${P_TIMEOUT} + 30")
      set_tests_properties(${prova} PROPERTIES LABELS bench TIMEOUT ${limite}
        SKIP_REGULAR_EXPRESSION "Prova saltata: CARDELLO_ODBC_CONNECT non impostata")
    endforeach()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY CARDELLO_BENCH_PROVATI ${bersaglio})
endfunction()
