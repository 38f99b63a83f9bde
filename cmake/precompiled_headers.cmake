# Precompiled headers: the standard library, Qt and GoogleTest are parsed
# once per build tree rather than once per source file.
#
# GCC takes a precompiled header only where it was made with the same
# settings, and the Qt headers test the QT_<MODULE>_LIB macros their targets
# define. So the targets fall into groups by the most of Qt their sources
# see (none, Core, Gui or Widgets) and by whether they see GoogleTest; each
# group has one small donor library that makes the header, and every target
# of the group reuses it (REUSE_FROM). marvelan_precompile_headers() sorts
# the targets once they are all defined, from what they link, so a new
# target needs nothing of its own to get them.
#
# QtTest is left out: it defines QT_TESTCASE_BUILDDIR, which differs from
# folder to folder. Sources must still include what they use: the fuzz
# build (scripts/fuzz.sh) has no precompiled header.
option(MARVELAN_PRECOMPILED_HEADERS "Precompile the standard, Qt and GoogleTest headers" ON)

# ccache (the developer's own, optional) caches a source that includes a
# precompiled header only when it preprocesses with -fpch-preprocess and
# hashes with CCACHE_SLOPPINESS=pch_defines,time_macros (scripts/build.sh).
if(MARVELAN_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
endif()

set(marvelan_pch_std
  <algorithm> <array> <atomic> <chrono> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <filesystem> <fstream> <functional> <map> <memory> <mutex> <optional> <span> <stdexcept>
  <string> <string_view> <thread> <utility> <vector>)
set(marvelan_pch_core ${marvelan_pch_std}
  <QCoreApplication> <QDir> <QElapsedTimer> <QEvent> <QEventLoop> <QFile> <QFuture> <QLocale>
  <QObject> <QProcess> <QString> <QStringList> <QThread> <QTimer>)
set(marvelan_pch_gui ${marvelan_pch_core}
  <QClipboard> <QFontMetrics> <QGuiApplication> <QImage> <QPainter> <QWindow>)
set(marvelan_pch_widgets ${marvelan_pch_gui}
  <QAbstractItemView> <QApplication> <QComboBox> <QLabel> <QLineEdit> <QWidget>)
set(marvelan_pch_gtest <gtest/gtest.h>)
set(marvelan_pch_core_library Qt6::Core)
set(marvelan_pch_gui_library Qt6::Gui)
set(marvelan_pch_widgets_library Qt6::Widgets)

# The targets whose usage requirements (definitions, options, includes)
# `target` takes: those it links and, through their interface, theirs. A
# private dependency of a static library ($<LINK_ONLY:...>) gives none.
function(marvelan_usage_closure target out)
  get_target_property(queue ${target} LINK_LIBRARIES)
  set(seen "")
  while(queue)
    list(POP_FRONT queue item)
    if(item MATCHES "\\$<" OR NOT TARGET "${item}")
      continue()
    endif()
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      set(item ${aliased})
    endif()
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(next ${item} INTERFACE_LINK_LIBRARIES)
    if(next)
      list(APPEND queue ${next})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The group of a target ("widgets_gtest", "core", "std", ...), or "" for a
# target that gets no precompiled header: not one of ours, one with
# sources in another language or compile options beyond the whole tree's
# (the fuzz harnesses'), one that chose its own headers.
function(marvelan_pch_group target out)
  set(${out} "" PARENT_SCOPE)
  get_target_property(type ${target} TYPE)
  get_target_property(imported ${target} IMPORTED)
  if(imported OR NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|MODULE_LIBRARY)$")
    return()
  endif()
  get_target_property(options ${target} COMPILE_OPTIONS)
  get_directory_property(common DIRECTORY ${PROJECT_SOURCE_DIR} COMPILE_OPTIONS)
  if(NOT options)
    set(options "")
  endif()
  get_target_property(own_headers ${target} PRECOMPILE_HEADERS)
  get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.(c|m|S|s)$")
  if(NOT "${options}" STREQUAL "${common}" OR own_headers OR reused OR sources)
    return()
  endif()
  marvelan_usage_closure(${target} closure)
  if(NOT marvelan_defaults IN_LIST closure)
    return()
  endif()
  set(group std)
  foreach(module IN ITEMS Core Gui Widgets)
    if(Qt6::${module} IN_LIST closure)
      string(TOLOWER ${module} group)
    endif()
  endforeach()
  if(GTest::gtest IN_LIST closure)
    string(APPEND group _gtest)
  endif()
  set(${out} ${group} PARENT_SCOPE)
endfunction()

# The donor of a group: an object library of one empty source that makes
# the group's header with the same settings as the group's targets.
function(marvelan_pch_donor group out)
  set(donor marvelan_pch_${group})
  if(NOT TARGET ${donor})
    string(REGEX REPLACE "_gtest$" "" qt ${group})
    add_library(${donor} OBJECT ${PROJECT_SOURCE_DIR}/cmake/precompiled_headers.cpp)
    set_target_properties(${donor} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
    target_link_libraries(${donor} PRIVATE marvelan_defaults ${marvelan_pch_${qt}_library})
    set(headers ${marvelan_pch_${qt}})
    if(group MATCHES "_gtest$")
      target_link_libraries(${donor} PRIVATE GTest::gtest)
      list(APPEND headers ${marvelan_pch_gtest})
    endif()
    target_precompile_headers(${donor} PRIVATE ${headers})
  endif()
  set(${out} ${donor} PARENT_SCOPE)
endfunction()

function(marvelan_targets_below dir out)
  get_directory_property(targets DIRECTORY ${dir} BUILDSYSTEM_TARGETS)
  get_directory_property(subdirs DIRECTORY ${dir} SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    marvelan_targets_below(${subdir} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Gives every target of the project its group's precompiled header. Called
# once, at the end of the top-level CMakeLists.txt.
function(marvelan_precompile_headers)
  if(NOT MARVELAN_PRECOMPILED_HEADERS)
    return()
  endif()
  marvelan_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    marvelan_pch_group(${target} group)
    if(group)
      marvelan_pch_donor(${group} donor)
      target_precompile_headers(${target} REUSE_FROM ${donor})
      # GCC 12 inlines std::string's operator+ differently from a
      # precompiled <string> and then warns of a memcpy in it past its
      # bounds that cannot happen; without the header it says nothing.
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE
          $<$<COMPILE_LANGUAGE:CXX>:-Wno-array-bounds -Wno-stringop-overflow>)
      endif()
    endif()
  endforeach()
endfunction()
