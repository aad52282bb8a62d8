# Each layer is one static library whose headers are reached as "LAYER/..." through an include
# root of its own: a directory holding only a link named after the layer. A library sees the
# roots of the layers it links and no others, so an include that climbs to a layer above does
# not compile. Tests and benchmarks add the repository root, since they may cross layers.

# quorlane_layer(TARGET LAYER SOURCES...): the library of LAYER built from SOURCES.
function(quorlane_layer target layer)
  add_library(${target} STATIC ${ARGN})
  set(root ${PROJECT_BINARY_DIR}/include/${layer})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${layer} ${root}/${layer} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PRIVATE quorlane_warnings)
endfunction()
