# The project's own libraries and programs compile their sources in batches
# (CMake's unity build), as the tests do: the headers of Qt and the standard
# library, and the templates every source instantiates, are then compiled once
# per batch instead of once per source, which is most of the build on a machine
# of few cores. A source's names at namespace scope, its anonymous namespace
# included, must therefore be its own within its target.
set(CARDELLO_SORGENTI_PER_LOTTO 8 CACHE STRING "Sources of a library or program compiled together in one unit (1: each on its own, 0: all)")

# Gives every library and program of the project its batches: the tests'
# programs have theirs already. Then lets the build check that the sources of
# each target keep their names to themselves.
function(cardello_librerie_a_lotti)
  _cardello_target_sotto(${PROJECT_SOURCE_DIR} bersagli)
  set(a_lotti_tutti)
  foreach(bersaglio IN LISTS bersagli)
    get_target_property(tipo ${bersaglio} TYPE)
    get_target_property(a_lotti ${bersaglio} UNITY_BUILD)
    if(tipo MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$" AND NOT a_lotti)
      set_target_properties(${bersaglio} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${CARDELLO_SORGENTI_PER_LOTTO})
      set(a_lotti ON)
    endif()
    if(a_lotti)
      list(APPEND a_lotti_tutti ${bersaglio})
    endif()
  endforeach()
  _cardello_controlla_nomi(${a_lotti_tutti})
endfunction()

# Which batch a source falls in depends on the batch size and on the order of
# its target's sources, so a clash of names shows only in some builds, and
# then as an error far from its cause. cardello-controllanomi
# (tools/controllanomi) finds them all at once, whatever the batches: the
# build runs it on the list of every target's batched sources, written here,
# and fails naming both files of each clash. It runs again when a source or a
# header it read changes (its dependency file) or the list does.
function(_cardello_controlla_nomi)
  set(righe "")
  foreach(bersaglio IN LISTS ARGN)
    get_target_property(sorgenti ${bersaglio} SOURCES)
    get_target_property(cartella ${bersaglio} SOURCE_DIR)
    foreach(sorgente IN LISTS sorgenti)
      # $<TARGET_OBJECTS:...> and the like are not sources of the batches.
      if(sorgente MATCHES "^\\$<" OR NOT sorgente MATCHES "\\.(cpp|cc|cxx)$")
        continue()
      endif()
      get_filename_component(assoluto ${sorgente} ABSOLUTE BASE_DIR ${cartella})
      get_source_file_property(fuori ${assoluto} TARGET_DIRECTORY ${bersaglio} SKIP_UNITY_BUILD_INCLUSION)
      if(NOT fuori)
        string(APPEND righe "${bersaglio}\t${assoluto}\n")
      endif()
    endforeach()
  endforeach()
  set(elenco ${CMAKE_CURRENT_BINARY_DIR}/sorgenti_a_lotti.txt)
  set(segno ${CMAKE_CURRENT_BINARY_DIR}/nomi_controllati)
  # Written only when it changes, as it makes the check run again.
  set(scritto "")
  if(EXISTS ${elenco})
    file(READ ${elenco} scritto)
  endif()
  if(NOT scritto STREQUAL righe)
    file(WRITE ${elenco} "${righe}")
  endif()
  add_custom_command(OUTPUT ${segno}
    COMMAND cardello-controllanomi --radice ${PROJECT_SOURCE_DIR} --elenco ${elenco}
            --dipendenze ${segno}.d --segno ${segno}
    COMMAND ${CMAKE_COMMAND} -E touch ${segno}
    DEPENDS cardello-controllanomi ${elenco}
    DEPFILE ${segno}.d
    COMMENT "Controllo dei nomi dei sorgenti compilati a lotti"
    VERBATIM)
  add_custom_target(controllo_nomi ALL DEPENDS ${segno})
endfunction()
