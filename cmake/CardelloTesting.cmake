include(GoogleTest)

# The labels a test may have: unit (no database), db (a SQLite company), odbc
# (PostgreSQL), dialog (dialogs offscreen), e2e (programs as processes),
# bench (a benchmark run at a small size).
set(CARDELLO_ETICHETTE unit db odbc dialog e2e bench)

# The tests of a folder of tests/ (its area, subfolders included) build into a
# few programs: prove_<area>_<label>, one per label, and prove_<area>_motori,
# the objects of the tests run once per database engine, which the db and odbc
# programs share. Their sources compile together in batches (a unity build), so
# that the headers and templates of GoogleTest and Qt are paid once per batch
# instead of once per source. The functions below record each group of tests of
# an area, under the group's name, as an interface library that carries what the
# group needs: the libraries it links, the definitions its sources read
# (target_compile_definitions(<name> INTERFACE ...)) and the programs it starts
# (add_dependencies). cardello_test_aree() then builds the programs, after the
# last area.
set(_CARDELLO_CARTELLA_PROVE ${CMAKE_CURRENT_LIST_DIR}/../tests)
# Sources per batch of the unity build.
set(CARDELLO_PROVE_PER_LOTTO 8 CACHE STRING "Test sources compiled together in one unit")

# The area of the folder being read, in `uscita`.
function(_cardello_area uscita)
  file(RELATIVE_PATH relativo ${_CARDELLO_CARTELLA_PROVE} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*$" "" area "${relativo}")
  if(area STREQUAL "" OR area MATCHES "^\\.\\.")
    message(FATAL_ERROR "Test groups belong under tests/, not in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  get_property(aree GLOBAL PROPERTY CARDELLO_AREE)
  if(NOT area IN_LIST aree)
    set_property(GLOBAL APPEND PROPERTY CARDELLO_AREE ${area})
    # The area's own folder in the build, also when a subfolder comes first.
    string(REPLACE "/${relativo}" "/${area}" cartella "${CMAKE_CURRENT_BINARY_DIR}")
    set_property(GLOBAL PROPERTY CARDELLO_AREA_${area}_CARTELLA ${cartella})
  endif()
  set(${uscita} ${area} PARENT_SCOPE)
endfunction()

# Records group `gruppo` (an interface library) with its sources in part
# `parte` (a label, or motori) of `area`, whose tests may run `limite` seconds.
function(_cardello_registra area parte gruppo limite)
  set(sorgenti)
  foreach(sorgente IN LISTS ARGN)
    get_filename_component(assoluto ${sorgente} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND sorgenti ${assoluto})
  endforeach()
  set(chiave CARDELLO_AREA_${area}_${parte})
  get_property(parti GLOBAL PROPERTY CARDELLO_AREA_${area}_PARTI)
  if(NOT parte IN_LIST parti)
    set_property(GLOBAL APPEND PROPERTY CARDELLO_AREA_${area}_PARTI ${parte})
  endif()
  set_property(GLOBAL APPEND PROPERTY ${chiave}_GRUPPI ${gruppo})
  set_property(GLOBAL APPEND PROPERTY ${chiave}_SORGENTI ${sorgenti})
  get_property(massimo GLOBAL PROPERTY ${chiave}_TIMEOUT)
  if(NOT massimo OR limite GREATER massimo)
    set_property(GLOBAL PROPERTY ${chiave}_TIMEOUT ${limite})
  endif()
endfunction()

# The interface library of a group: the libraries it links.
function(_cardello_gruppo gruppo)
  add_library(${gruppo} INTERFACE)
  target_link_libraries(${gruppo} INTERFACE ${ARGN})
endfunction()

# cardello_test(<name> LABEL <label> [TIMEOUT <s>] [PREFISSO <text>] SOURCES <files...> LIBS <targets...>)
# Adds tests to the program of its area and label, each registered with CTest
# under that label, headless. PREFISSO builds a program of its own, <name>,
# whose tests take the text in front of their names: a second build of tests
# that another program has.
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
  if(T_PREFISSO)
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE cardello_testsupport ${T_LIBS} GTest::gtest)
    _cardello_a_lotti(${name})
    _cardello_scopri(${name} ${T_LABEL} ${T_TIMEOUT} "${T_PREFISSO}" ${CMAKE_CURRENT_BINARY_DIR})
    return()
  endif()
  _cardello_area(area)
  _cardello_gruppo(${name} ${T_LIBS})
  _cardello_registra(${area} ${T_LABEL} ${name} ${T_TIMEOUT} ${T_SOURCES})
endfunction()

# Registers the tests of program `bersaglio` with CTest.
function(_cardello_scopri bersaglio etichetta limite prefisso cartella)
  gtest_discover_tests(${bersaglio}
    TEST_PREFIX "${prefisso}"
    WORKING_DIRECTORY ${cartella}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${etichetta} TIMEOUT ${limite}
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# cardello_test_su_motori(<name> SOURCES <files...> LIBS <targets...>
#                         [SOLO_SQLITE <files...>] [SOLO_POSTGRES <files...>])
# Tests run once per database engine: in the area's db program on SQLite and
# in its odbc program on the PostgreSQL server of CARDELLO_ODBC_CONNECT. The
# shared sources are compiled once, in the area's prove_<area>_motori, where
# CARDELLO_MOTORE_PROVA reads the engine of the program they are linked into,
# MotoreDellaProva(); the SOLO_ files join the sources of that engine's
# program only. <name>_comune, <name>_Sqlite and <name>_Postgres are the groups
# of the shared sources and of each engine's own.
function(cardello_test_su_motori name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;SOLO_SQLITE;SOLO_POSTGRES" ${ARGN})
  _cardello_area(area)
  _cardello_gruppo(${name}_comune ${T_LIBS})
  _cardello_registra(${area} motori ${name}_comune 300 ${T_SOURCES})
  _cardello_gruppo(${name}_Sqlite ${T_LIBS})
  _cardello_registra(${area} db ${name}_Sqlite 300 ${T_SOLO_SQLITE})
  _cardello_gruppo(${name}_Postgres ${T_LIBS})
  _cardello_registra(${area} odbc ${name}_Postgres 300 ${T_SOLO_POSTGRES})
endfunction()

# Builds the programs of every area recorded by the functions above.
function(cardello_test_aree)
  get_property(aree GLOBAL PROPERTY CARDELLO_AREE)
  foreach(area IN LISTS aree)
    get_property(parti GLOBAL PROPERTY CARDELLO_AREA_${area}_PARTI)
    get_property(cartella GLOBAL PROPERTY CARDELLO_AREA_${area}_CARTELLA)
    set(motori)
    if(motori IN_LIST parti)
      set(motori prove_${area}_motori)
      get_property(sorgenti GLOBAL PROPERTY CARDELLO_AREA_${area}_motori_SORGENTI)
      get_property(gruppi GLOBAL PROPERTY CARDELLO_AREA_${area}_motori_GRUPPI)
      list(REMOVE_DUPLICATES sorgenti)
      add_library(${motori} OBJECT ${sorgenti})
      target_link_libraries(${motori} PRIVATE cardello_testsupport ${gruppi} GTest::gtest)
      _cardello_unita(${motori})
      get_property(limite_motori GLOBAL PROPERTY CARDELLO_AREA_${area}_motori_TIMEOUT)
      list(APPEND parti db odbc)
      list(REMOVE_DUPLICATES parti)
      list(REMOVE_ITEM parti motori)
    endif()
    foreach(etichetta IN LISTS parti)
      set(programma prove_${area}_${etichetta})
      get_property(sorgenti GLOBAL PROPERTY CARDELLO_AREA_${area}_${etichetta}_SORGENTI)
      get_property(gruppi GLOBAL PROPERTY CARDELLO_AREA_${area}_${etichetta}_GRUPPI)
      get_property(limite GLOBAL PROPERTY CARDELLO_AREA_${area}_${etichetta}_TIMEOUT)
      list(REMOVE_DUPLICATES sorgenti)
      set(motore Sqlite)
      if(etichetta STREQUAL "odbc")
        set(motore Postgres)
      endif()
      set(definizione ${CMAKE_CURRENT_BINARY_DIR}/${programma}_motore.cpp)
      file(CONFIGURE OUTPUT ${definizione}
           CONTENT "#include \"tests/support/databaseprova.h\"\n\nMotore MotoreDellaProva()\n{\n    return Motore::${motore};\n}\n")
      set_source_files_properties(${definizione} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      add_executable(${programma} ${sorgenti} ${definizione})
      target_link_libraries(${programma} PRIVATE cardello_testsupport ${gruppi} GTest::gtest)
      if(motori AND etichetta MATCHES "^(db|odbc)$")
        target_sources(${programma} PRIVATE $<TARGET_OBJECTS:${motori}>)
        get_property(gruppi_motori GLOBAL PROPERTY CARDELLO_AREA_${area}_motori_GRUPPI)
        target_link_libraries(${programma} PRIVATE ${gruppi_motori})
        if(NOT limite OR limite_motori GREATER limite)
          set(limite ${limite_motori})
        endif()
      endif()
      set_target_properties(${programma} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${cartella})
      _cardello_unita(${programma})
      _cardello_scopri(${programma} ${etichetta} ${limite} "" ${cartella})
    endforeach()
  endforeach()
endfunction()

# A test target compiled in batches, its engine that of the program.
function(_cardello_unita bersaglio)
  _cardello_a_lotti(${bersaglio})
  target_compile_definitions(${bersaglio} PRIVATE "CARDELLO_MOTORE_PROVA=MotoreDellaProva()")
endfunction()

# Compiles the sources of `bersaglio` in batches. A batch includes its sources
# one after the other, so GCC takes each but the first for a header and warns
# of a fixture of the anonymous namespace as a base: each source keeps its
# anonymous namespace to itself all the same. The tests' own code is compiled
# without optimisation, in about two thirds of the time: what they run, the
# project's libraries and programs, stays built as it ships.
function(_cardello_a_lotti bersaglio)
  set_target_properties(${bersaglio} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${CARDELLO_PROVE_PER_LOTTO})
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${bersaglio} PRIVATE -O0)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${bersaglio} PRIVATE -Wno-subobject-linkage)
  endif()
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
# engine, as cardello_test_su_motori: on SQLite files (label db) and on the
# PostgreSQL server of CARDELLO_ODBC_CONNECT (label odbc). Each program <p> of
# PROCESSI is built first and its path reaches the sources as
# CARDELLO_<P upper-cased>.
function(cardello_test_processi name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;PROCESSI" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 1200)
  endif()
  _cardello_area(area)
  _cardello_gruppo(${name} ${T_LIBS})
  _cardello_registra(${area} motori ${name} ${T_TIMEOUT} ${T_SOURCES})
  foreach(processo IN LISTS T_PROCESSI)
    string(TOUPPER ${processo} macro)
    target_compile_definitions(${name} INTERFACE CARDELLO_${macro}="$<TARGET_FILE:${processo}>")
    add_dependencies(${name} ${processo})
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
