# dravik_add_layer(<folder> [USES <layer folders>...] [QT <Core|Gui|Widgets>]
#                  [LINKS <other targets>...] [SOURCES <files>...])
#
# One folder of the tree is one layer: a static library dravik_<folder>. Its
# headers are reachable as "<folder>/Name.h" only from the layer itself and
# from the layers that USE it, so an include that crosses a forbidden arrow
# does not compile. A layer with no sources is a header-only one.
#
# USES, beside the folder, is the one place a layer's arrows are written: the
# layer may include the layers they reach, directly or through the layers it
# uses, and the Qt modules it links (QT, and any Qt6:: target in LINKS). The
# compiler's include path cannot hold that alone (Qt's include root is on every
# path, a relative "../x/Y.h" needs no path at all), so before the layer is
# built every #include of every source and header in its folder is checked
# against them (cmake/DravikIncludeCheck.cmake) and the build stops at one
# that crosses.
set(DRAVIK_INCLUDE_CHECK ${CMAKE_CURRENT_LIST_DIR}/DravikIncludeCheck.cmake)

function(dravik_add_layer folder)
  cmake_parse_arguments(LAYER "" "QT" "USES;LINKS;SOURCES" ${ARGN})
  set(target dravik_${folder})
  if(NOT LAYER_QT)
    set(LAYER_QT Core)
  endif()
  set(qt_levels Core Gui Widgets)
  list(FIND qt_levels ${LAYER_QT} qt_level)
  if(qt_level LESS 0)
    message(FATAL_ERROR "Layer ${folder}: QT is one of ${qt_levels}, not ${LAYER_QT}")
  endif()

  # The layers this one may include: itself and everything its arrows reach.
  # A layer it uses that needs more of Qt would bring that in with its link.
  set(reach ${folder})
  foreach(used IN LISTS LAYER_USES)
    get_property(used_reach GLOBAL PROPERTY DRAVIK_LAYER_REACH_${used})
    get_property(used_level GLOBAL PROPERTY DRAVIK_LAYER_QT_LEVEL_${used})
    if(NOT used_reach)
      message(FATAL_ERROR "Layer ${folder} uses ${used}, which is not a layer added before it")
    endif()
    if(used_level GREATER qt_level)
      list(GET qt_levels ${used_level} used_qt)
      message(FATAL_ERROR "Layer ${folder} (Qt ${LAYER_QT}) uses ${used}, which links Qt ${used_qt}")
    endif()
    list(APPEND reach ${used_reach})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set_property(GLOBAL PROPERTY DRAVIK_LAYER_REACH_${folder} ${reach})
  set_property(GLOBAL PROPERTY DRAVIK_LAYER_QT_LEVEL_${folder} ${qt_level})

  set(qt_modules "")
  foreach(level RANGE ${qt_level})
    list(GET qt_levels ${level} module)
    list(APPEND qt_modules Qt${module})
  endforeach()
  foreach(link IN LISTS LAYER_LINKS)
    if(link MATCHES "^Qt6::(.+)$")
      list(APPEND qt_modules Qt${CMAKE_MATCH_1})
    endif()
  endforeach()

  # The include root holds nothing but a link to this folder.
  set(layer_roots ${PROJECT_BINARY_DIR}/layers)
  set(include_root ${layer_roots}/${folder})
  file(MAKE_DIRECTORY ${include_root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${include_root}/${folder} SYMBOLIC)

  list(TRANSFORM LAYER_USES PREPEND dravik_ OUTPUT_VARIABLE used_layers)
  if(LAYER_SOURCES)
    add_library(${target} STATIC ${LAYER_SOURCES})
    target_include_directories(${target} PUBLIC ${include_root})
    target_link_libraries(${target} PUBLIC ${used_layers} Qt6::${LAYER_QT} ${LAYER_LINKS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${include_root})
    target_link_libraries(${target} INTERFACE ${used_layers} Qt6::${LAYER_QT} ${LAYER_LINKS})
  endif()

  # Every source and header of the folder, the ones no target lists included.
  file(GLOB_RECURSE files CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.hpp
    ${CMAKE_CURRENT_SOURCE_DIR}/*.c ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(arguments ${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.cmake)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.stamp)
  file(CONFIGURE OUTPUT ${arguments} @ONLY CONTENT [[
set(LAYER "@folder@")
set(LAYERS "@reach@")
set(QT_MODULES "@qt_modules@")
set(QT_HEADERS "@QT6_INSTALL_PREFIX@/@QT6_INSTALL_HEADERS@")
set(LAYER_ROOTS "@layer_roots@")
set(SEARCH_DIRS "@PROJECT_SOURCE_DIR@;@CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES@")
set(SOURCE_ROOT "@PROJECT_SOURCE_DIR@")
set(FILES "@files@")
set(STAMP "@stamp@")
]])
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DARGUMENTS=${arguments} -P ${DRAVIK_INCLUDE_CHECK}
    DEPENDS ${files} ${arguments} ${DRAVIK_INCLUDE_CHECK}
    COMMENT "Checking the includes of the layer ${folder}"
    VERBATIM
  )
  add_custom_target(${target}_includes ALL DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()
