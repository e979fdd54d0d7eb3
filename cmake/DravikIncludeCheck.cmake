# cmake -DARGUMENTS=<file> -P DravikIncludeCheck.cmake, where <file> sets
#   LAYER        the layer whose files are checked
#   LAYERS       the layers it may include (itself and those its arrows reach)
#   QT_MODULES   the Qt modules it links (QtCore, ...)
#   QT_HEADERS   Qt's include root (holding QtCore/, QtGui/, ...)
#   LAYER_ROOTS  the directory holding every layer's include root
#   SEARCH_DIRS  the other directories an include may be found in (the
#                tree's top, the compiler's own)
#   SOURCE_ROOT  the tree's top folder
#   FILES        the layer's sources and headers
#   STAMP        touched when every include is allowed
#
# Every #include of every file, in any form, is followed to the file the
# compiler would open (a relative "../x/Y.h", a path through another layer's
# include root, <qt6/QtWidgets/QWidget> through the system's include path, an
# absolute path), or, where none is found, taken by its name (<QtGui/QColor>,
# <QWidget>, "skin/Name.h"). A file of the tree must lie in one of LAYERS, a
# Qt header in one of QT_MODULES; anything else (the C++ library, xcb,
# Firebird's ibase.h) is the link's business, not the layers'.
cmake_minimum_required(VERSION 3.25)
include("${ARGUMENTS}")
file(GLOB layer_roots LIST_DIRECTORIES true "${LAYER_ROOTS}/*")
list(APPEND SEARCH_DIRS ${layer_roots})

file(REAL_PATH "${SOURCE_ROOT}" source_root)
file(REAL_PATH "${QT_HEADERS}" qt_root)
file(GLOB qt_module_dirs LIST_DIRECTORIES true RELATIVE "${qt_root}" "${qt_root}/Qt*")

# Sets <out> to "layer <folder>", "module <QtName>" or "" for the file at
# <path>, which exists.
function(owner_of_path path out)
  file(REAL_PATH "${path}" real)
  foreach(root_kind IN ITEMS qt source)
    set(root "${${root_kind}_root}")
    cmake_path(IS_PREFIX root "${real}" NORMALIZE inside)
    if(inside)
      file(RELATIVE_PATH relative "${root}" "${real}")
      string(REGEX REPLACE "/.*" "" top "${relative}")
      if(root_kind STREQUAL qt AND top MATCHES "^Qt")
        set(${out} "module ${top}" PARENT_SCOPE)
        return()
      elseif(root_kind STREQUAL source AND NOT top STREQUAL relative)
        set(${out} "layer ${top}" PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Sets <out> to the owner of an include that no search directory holds, by
# its name alone.
function(owner_of_name name out)
  string(REGEX REPLACE "/.*" "" top "${name}")
  if(top IN_LIST qt_module_dirs)
    set(${out} "module ${top}" PARENT_SCOPE)
    return()
  endif()
  if(NOT name MATCHES "/")
    # A header of that name in any module the layer links will do.
    set(modules "")
    foreach(module IN LISTS qt_module_dirs)
      if(NOT IS_DIRECTORY "${qt_root}/${module}/${name}" AND EXISTS "${qt_root}/${module}/${name}")
        if(module IN_LIST QT_MODULES)
          set(${out} "module ${module}" PARENT_SCOPE)
          return()
        endif()
        list(APPEND modules ${module})
      endif()
    endforeach()
    if(modules)
      list(GET modules 0 module)
      set(${out} "module ${module}" PARENT_SCOPE)
      return()
    endif()
  elseif(IS_DIRECTORY "${source_root}/${top}")
    set(${out} "layer ${top}" PARENT_SCOPE)
    return()
  endif()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Lists as a reader writes them.
string(REPLACE ";" ", " allowed_layers "${LAYERS}")
string(REPLACE ";" ", " linked_modules "${QT_MODULES}")
set(refusals "")
foreach(file IN LISTS FILES)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
  get_filename_component(file_dir "${file}" DIRECTORY)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(delimiter "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    if(delimiter STREQUAL "<")
      set(shown "<${name}>")
    else()
      set(shown "\"${name}\"")
    endif()

    # Where the compiler would look: the file's own folder first for "...".
    set(candidates "")
    if(IS_ABSOLUTE "${name}")
      list(APPEND candidates "${name}")
    else()
      if(delimiter STREQUAL "\"")
        list(APPEND candidates "${file_dir}/${name}")
      endif()
      foreach(dir IN LISTS SEARCH_DIRS qt_root)
        list(APPEND candidates "${dir}/${name}")
      endforeach()
    endif()
    set(owner "")
    set(found OFF)
    foreach(candidate IN LISTS candidates)
      if(EXISTS "${candidate}" AND NOT IS_DIRECTORY "${candidate}")
        owner_of_path("${candidate}" owner)
        set(found ON)
        break()
      endif()
    endforeach()
    if(NOT found)
      owner_of_name("${name}" owner)
    endif()

    if(owner MATCHES "^layer (.*)")
      if(NOT CMAKE_MATCH_1 IN_LIST LAYERS)
        string(APPEND refusals
          "  ${file}: ${shown}: the layer ${LAYER} may not use ${CMAKE_MATCH_1} (it may use ${allowed_layers})\n")
      endif()
    elseif(owner MATCHES "^module (.*)")
      if(NOT CMAKE_MATCH_1 IN_LIST QT_MODULES)
        string(APPEND refusals
          "  ${file}: ${shown}: the layer ${LAYER} links ${linked_modules} only, not ${CMAKE_MATCH_1}\n")
      endif()
    endif()
  endforeach()
endforeach()

if(refusals)
  message(FATAL_ERROR "Includes that cross the layers' arrows:\n${refusals}"
    "A layer may include only the layers its USES reach and the Qt modules its QT names (its CMakeLists.txt).")
endif()
file(TOUCH "${STAMP}")
