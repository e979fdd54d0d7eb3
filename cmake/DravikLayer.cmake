# dravik_add_layer(<folder> [USES <layer folders>...] [QT <Core|Gui|Widgets>]
#                  [LINKS <other targets>...] [SOURCES <files>...])
#
# One folder of the tree is one layer: a static library dravik_<folder>. Its
# headers are reachable as "<folder>/Name.h" only from the layer itself and
# from the layers that USE it, so an include that crosses a forbidden arrow
# does not compile. A layer with no sources is a header-only one.
function(dravik_add_layer folder)
  cmake_parse_arguments(LAYER "" "QT" "USES;LINKS;SOURCES" ${ARGN})
  set(target dravik_${folder})
  if(NOT LAYER_QT)
    set(LAYER_QT Core)
  endif()

  # The include root holds nothing but a link to this folder.
  set(include_root ${PROJECT_BINARY_DIR}/layers/${folder})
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
endfunction()
