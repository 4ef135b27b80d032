include(GoogleTest)

# cardello_test(<name> LABEL <label> [PREFISSO <text>] SOURCES <files...> LIBS <targets...>)
# Builds one GoogleTest executable with the shared Qt-aware main and registers
# each of its tests with CTest under the given label, headless; PREFISSO goes
# in front of their names, for a second build of tests that another has.
function(cardello_test name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT;PREFISSO" "SOURCES;LIBS" ${ARGN})
  # Without a label the properties below would be read wrongly and the tests
  # would run without their timeout and headless setting.
  if(NOT T_LABEL)
    message(FATAL_ERROR "cardello_test(${name}): LABEL missing (unit, db, dialog, e2e or odbc)")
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
