# Precompiled headers: the standard library, Qt and GoogleTest headers that
# nearly every source includes are parsed once per kind of target instead of
# once per source. Each kind is a small library that only builds its header
# (cardello_pch_<kind>); every target of the project then reuses the header of
# its kind, chosen from the modules it links: Qt Sql, Qt Widgets, GoogleTest.
# A target is never given the headers of a module it does not link, so that
# the engines keep seeing Qt Core and Sql only. Sources keep naming every
# header they use: with CARDELLO_PCH off the build is the same without them.

option(CARDELLO_PCH "Build with precompiled headers of the standard library, Qt and GoogleTest" ON)

set(_CARDELLO_PCH_STD <algorithm> <array> <cmath> <cstdint> <cstdio> <functional> <map> <memory> <optional> <set>
                      <string> <utility> <vector>)
set(_CARDELLO_PCH_CORE
    <QByteArray>
    <QCoreApplication>
    <QDate>
    <QDateTime>
    <QDir>
    <QElapsedTimer>
    <QFile>
    <QFileInfo>
    <QHash>
    <QList>
    <QMap>
    <QObject>
    <QRegularExpression>
    <QSet>
    <QString>
    <QStringList>
    <QTemporaryDir>
    <QVariant>)
set(_CARDELLO_PCH_SQL <QSqlDatabase> <QSqlError> <QSqlQuery> <QSqlRecord>)
set(_CARDELLO_PCH_WIDGETS
    <QApplication>
    <QComboBox>
    <QDialog>
    <QGridLayout>
    <QHBoxLayout>
    <QLabel>
    <QLineEdit>
    <QPushButton>
    <QVBoxLayout>
    <QWidget>)
set(_CARDELLO_PCH_GTEST <gtest/gtest.h>)

# The targets that `bersaglio` links, directly or through others, in `uscita`.
function(_cardello_collegati bersaglio uscita)
  set(visti)
  set(da_vedere ${bersaglio})
  while(da_vedere)
    list(POP_FRONT da_vedere corrente)
    if(corrente IN_LIST visti OR NOT TARGET ${corrente})
      continue()
    endif()
    list(APPEND visti ${corrente})
    get_target_property(alias ${corrente} ALIASED_TARGET)
    if(alias)
      list(APPEND da_vedere ${alias})
    endif()
    set(proprieta INTERFACE_LINK_LIBRARIES)
    get_target_property(importato ${corrente} IMPORTED)
    if(NOT importato)
      list(APPEND proprieta LINK_LIBRARIES)
    endif()
    foreach(nome IN LISTS proprieta)
      get_target_property(valori ${corrente} ${nome})
      foreach(collegato IN LISTS valori)
        # A link-only dependency gives no headers to the target.
        if(collegato MATCHES "^\\$<LINK_ONLY:")
          continue()
        endif()
        string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" collegato "${collegato}")
        string(REGEX REPLACE "::@\\(.*\\)$" "" collegato "${collegato}")
        if(NOT collegato STREQUAL "" AND NOT collegato MATCHES "^\\$<" AND NOT collegato MATCHES "^::@")
          list(APPEND da_vedere ${collegato})
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${uscita} ${visti} PARENT_SCOPE)
endfunction()

# The kind of `bersaglio` (core, core_sql, widgets_sql, test_core...), empty
# when it does not link Qt Core or builds no C++ source of its own.
function(_cardello_tipo_pch bersaglio uscita)
  set(${uscita} "" PARENT_SCOPE)
  get_target_property(tipo ${bersaglio} TYPE)
  if(NOT tipo MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
    return()
  endif()
  get_target_property(sorgenti ${bersaglio} SOURCES)
  if(NOT sorgenti MATCHES "\\.cpp")
    return()
  endif()
  _cardello_collegati(${bersaglio} collegati)
  if(NOT Qt6::Core IN_LIST collegati)
    return()
  endif()
  set(parti)
  if(GTest::gtest IN_LIST collegati OR GTest::GTest IN_LIST collegati)
    list(APPEND parti test)
  endif()
  if(Qt6::Widgets IN_LIST collegati)
    list(APPEND parti widgets)
  else()
    list(APPEND parti core)
  endif()
  if(Qt6::Sql IN_LIST collegati)
    list(APPEND parti sql)
  endif()
  list(JOIN parti _ nome)
  set(${uscita} ${nome} PARENT_SCOPE)
endfunction()

# The library that builds the precompiled header of kind `nome`.
function(_cardello_donatore_pch nome)
  set(donatore cardello_pch_${nome})
  if(TARGET ${donatore})
    return()
  endif()
  set(sorgente ${CMAKE_CURRENT_BINARY_DIR}/${donatore}.cpp)
  file(CONFIGURE OUTPUT ${sorgente} CONTENT "// Builds the precompiled header of its library.\n")
  add_library(${donatore} STATIC ${sorgente})
  set_target_properties(${donatore} PROPERTIES AUTOMOC OFF)
  set(intestazioni ${_CARDELLO_PCH_STD} ${_CARDELLO_PCH_CORE})
  set(moduli Qt6::Core)
  if(nome MATCHES "widgets")
    list(APPEND intestazioni ${_CARDELLO_PCH_WIDGETS})
    list(APPEND moduli Qt6::Gui Qt6::Widgets)
  endif()
  if(nome MATCHES "sql")
    list(APPEND intestazioni ${_CARDELLO_PCH_SQL})
    list(APPEND moduli Qt6::Sql)
  endif()
  if(nome MATCHES "^test")
    list(APPEND intestazioni ${_CARDELLO_PCH_GTEST})
    list(APPEND moduli GTest::gtest)
  endif()
  target_link_libraries(${donatore} PRIVATE ${moduli})
  target_precompile_headers(${donatore} PRIVATE ${intestazioni})
endfunction()

# Whether a source of `bersaglio`, or the header of the same name beside it
# (the files AUTOMOC reads), declares a class for moc or includes moc output.
function(_cardello_serve_moc bersaglio uscita)
  set(${uscita} FALSE PARENT_SCOPE)
  get_target_property(sorgenti ${bersaglio} SOURCES)
  get_target_property(cartella ${bersaglio} SOURCE_DIR)
  foreach(sorgente IN LISTS sorgenti)
    if(sorgente MATCHES "^\\$<")
      continue()
    endif()
    if(NOT IS_ABSOLUTE ${sorgente})
      set(sorgente ${cartella}/${sorgente})
    endif()
    get_filename_component(base ${sorgente} NAME_WLE)
    get_filename_component(dir ${sorgente} DIRECTORY)
    foreach(file IN ITEMS ${sorgente} ${dir}/${base}.h ${dir}/${base}_p.h)
      if(EXISTS ${file})
        file(STRINGS ${file} righe REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA|#include [\"<](moc_[^\">]*\\.cpp|[^\">]*\\.moc)[\">]")
        if(righe)
          set(${uscita} TRUE PARENT_SCOPE)
          return()
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

# Runs moc only for the targets that have something for it: elsewhere its
# scan and the compilation of its empty output are steps of the build that
# produce nothing.
function(cardello_moc_dove_serve)
  _cardello_target_sotto(${PROJECT_SOURCE_DIR} tutti)
  foreach(bersaglio IN LISTS tutti)
    get_target_property(tipo ${bersaglio} TYPE)
    if(tipo STREQUAL "INTERFACE_LIBRARY" OR tipo STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(moc ${bersaglio} AUTOMOC)
    if(moc)
      _cardello_serve_moc(${bersaglio} serve)
      if(NOT serve)
        set_property(TARGET ${bersaglio} PROPERTY AUTOMOC OFF)
      endif()
    endif()
  endforeach()
endfunction()

# Gives every target of the project the precompiled header of its kind.
function(cardello_intestazioni_precompilate)
  if(NOT CARDELLO_PCH)
    return()
  endif()
  _cardello_target_sotto(${PROJECT_SOURCE_DIR} tutti)
  foreach(bersaglio IN LISTS tutti)
    get_target_property(proprie ${bersaglio} PRECOMPILE_HEADERS)
    get_target_property(riuso ${bersaglio} PRECOMPILE_HEADERS_REUSE_FROM)
    if(proprie OR riuso)
      continue()
    endif()
    _cardello_tipo_pch(${bersaglio} nome)
    if(nome)
      _cardello_donatore_pch(${nome})
      set_property(TARGET ${bersaglio} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM cardello_pch_${nome})
    endif()
  endforeach()
endfunction()
