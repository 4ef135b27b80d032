# Engines and job runs work without windows and without the network: they
# link Qt Core and Sql only, so that they run in batch programs and in tests
# without a screen, and reach the menu through its client's interface alone.
# The check below walks the link interface of every such library, and reads
# the includes of its sources, and stops the configuration when one of them
# reaches a windowing, printing or network module of Qt or a header of the
# window side or of the menu's socket link.
#
# Which libraries are checked, by convention:
#   - every target named cardello_* defined under engines/ (an engine);
#   - every target named cardello_<job>_run, wherever it is defined (the run
#     library of a job, conventionally in jobs/<job>/run/).
# Paths are taken from the project's own folder, so that the check holds
# when the project is built inside another one.

set(CARDELLO_MODULI_VIETATI Qt6::Widgets Qt6::Gui Qt6::PrintSupport Qt6::OpenGL Qt6::OpenGLWidgets Qt6::Network)

# The targets defined in `cartella` and in every folder below it.
function(_cardello_target_sotto cartella uscita)
  get_property(trovati DIRECTORY ${cartella} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(sotto DIRECTORY ${cartella} PROPERTY SUBDIRECTORIES)
  foreach(cartella_figlia IN LISTS sotto)
    _cardello_target_sotto(${cartella_figlia} figli)
    list(APPEND trovati ${figli})
  endforeach()
  set(${uscita} ${trovati} PARENT_SCOPE)
endfunction()

# The engine and run libraries the convention names.
function(cardello_librerie_senza_finestre uscita)
  _cardello_target_sotto(${PROJECT_SOURCE_DIR} tutti)
  set(scelti)
  foreach(bersaglio IN LISTS tutti)
    get_target_property(tipo ${bersaglio} TYPE)
    if(NOT tipo MATCHES "LIBRARY$")
      continue()
    endif()
    get_target_property(cartella ${bersaglio} SOURCE_DIR)
    file(RELATIVE_PATH relativa ${PROJECT_SOURCE_DIR} ${cartella})
    if(bersaglio MATCHES "^cardello_.+_run$" OR (bersaglio MATCHES "^cardello_" AND relativa MATCHES "^engines/"))
      list(APPEND scelti ${bersaglio})
    endif()
  endforeach()
  list(SORT scelti)
  set(${uscita} ${scelti} PARENT_SCOPE)
endfunction()

# The first windowing or network module reachable from `bersaglio`, as the
# chain of links that reaches it ("cardello_x -> cardello_y -> Qt6::Widgets");
# empty when none is. `visti` holds the targets already walked.
function(_cardello_cerca_finestre bersaglio catena uscita)
  set(${uscita} "" PARENT_SCOPE)
  if(bersaglio IN_LIST CARDELLO_MODULI_VIETATI)
    set(${uscita} "${catena}" PARENT_SCOPE)
    return()
  endif()
  if(NOT TARGET ${bersaglio})
    return()
  endif()
  get_property(visti GLOBAL PROPERTY _CARDELLO_VISTI)
  if(bersaglio IN_LIST visti)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY _CARDELLO_VISTI ${bersaglio})
  get_target_property(alias ${bersaglio} ALIASED_TARGET)
  if(alias)
    _cardello_cerca_finestre(${alias} "${catena}" trovata)
    set(${uscita} "${trovata}" PARENT_SCOPE)
    return()
  endif()
  set(collegati)
  foreach(proprieta INTERFACE_LINK_LIBRARIES LINK_LIBRARIES)
    get_target_property(valori ${bersaglio} ${proprieta})
    if(valori)
      list(APPEND collegati ${valori})
    endif()
  endforeach()
  foreach(collegato IN LISTS collegati)
    # $<LINK_ONLY:x> and similar wrappers still link x.
    string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" collegato "${collegato}")
    # A link added from another folder carries that folder's mark.
    string(REGEX REPLACE "::@\\(.*\\)$" "" collegato "${collegato}")
    if(collegato STREQUAL "" OR collegato MATCHES "^\\$<" OR collegato MATCHES "^::@")
      continue()
    endif()
    _cardello_cerca_finestre(${collegato} "${catena} -> ${collegato}" trovata)
    if(trovata)
      set(${uscita} "${trovata}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# Headers of the window side, which a header-only include would reach
# without a link: the frame's dialog folders, the lookup window, the progress
# window, the jobs' dialog libraries and the menu's socket link.
set(CARDELLO_INCLUDE_FINESTRE
  "^#include \"(frame/(forms|dialogs|launch|menulink|startup|lookup)/|platform/(decoder|menusocket)/|jobs/[a-z0-9_]+/dialogs/|platform/progress/(avanzelab|avanzamentofinestra|finestra_avanzamento)\\.h)")

# The sources of `bersaglio` that include a header of the window side, as
# "file: include" lines.
function(_cardello_include_finestre bersaglio uscita)
  set(trovati)
  get_target_property(sorgenti ${bersaglio} SOURCES)
  get_target_property(cartella ${bersaglio} SOURCE_DIR)
  foreach(sorgente IN LISTS sorgenti)
    if(NOT IS_ABSOLUTE ${sorgente})
      set(sorgente ${cartella}/${sorgente})
    endif()
    if(EXISTS ${sorgente})
      file(STRINGS ${sorgente} righe REGEX "${CARDELLO_INCLUDE_FINESTRE}")
      foreach(riga IN LISTS righe)
        file(RELATIVE_PATH relativa ${PROJECT_SOURCE_DIR} ${sorgente})
        list(APPEND trovati "  ${relativa}: ${riga}")
      endforeach()
    endif()
  endforeach()
  set(${uscita} ${trovati} PARENT_SCOPE)
endfunction()

# Stops the configuration when a library of the convention, or one of the
# `altri` targets, reaches a windowing or network module by a link or by an
# include.
function(cardello_controlla_senza_finestre)
  cardello_librerie_senza_finestre(librerie)
  set(errori)
  foreach(bersaglio IN LISTS librerie ARGN)
    set_property(GLOBAL PROPERTY _CARDELLO_VISTI "")
    _cardello_cerca_finestre(${bersaglio} ${bersaglio} catena)
    if(catena)
      list(APPEND errori "  ${catena}")
    endif()
    _cardello_include_finestre(${bersaglio} inclusi)
    list(APPEND errori ${inclusi})
  endforeach()
  if(errori)
    list(JOIN errori "\n" testo)
    message(FATAL_ERROR "Engines and job runs must link Qt Core and Sql only; these reach a windowing or network "
                        "module:\n${testo}\nMove the window code into the job's dialog library, and reach the menu "
                        "through platform/menu/menuclient.h only.")
  endif()
  list(JOIN librerie ", " elenco)
  message(STATUS "Without windows and network: ${elenco}")
endfunction()
