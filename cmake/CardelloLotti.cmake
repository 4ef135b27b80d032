# The project's own libraries and programs compile their sources in batches
# (CMake's unity build), as the tests do: the headers of Qt and the standard
# library, and the templates every source instantiates, are then compiled once
# per batch instead of once per source, which is most of the build on a machine
# of few cores. A source's names at namespace scope, its anonymous namespace
# included, must therefore be its own within its target.
set(CARDELLO_SORGENTI_PER_LOTTO 8 CACHE STRING "Sources of a library or program compiled together in one unit (1: each on its own, 0: all)")

# Gives every library and program of the project its batches: the tests'
# programs have theirs already.
function(cardello_librerie_a_lotti)
  _cardello_target_sotto(${PROJECT_SOURCE_DIR} bersagli)
  foreach(bersaglio IN LISTS bersagli)
    get_target_property(tipo ${bersaglio} TYPE)
    get_target_property(a_lotti ${bersaglio} UNITY_BUILD)
    if(tipo MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$" AND NOT a_lotti)
      set_target_properties(${bersaglio} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${CARDELLO_SORGENTI_PER_LOTTO})
    endif()
  endforeach()
endfunction()
