# Each layer is one static library whose headers are reached as "LAYER/..." through an include
# root of its own: a directory holding only a link named after the layer. A library sees the
# roots of the layers it links and no others, so an include that climbs to a layer above does
# not compile. The framework's tiers are layers of the same kind inside it ("framework/core",
# reached as "framework/core/..."). Tests and benchmarks add the repository root, since they
# may cross layers.

# quorlane_layer(TARGET LAYER SOURCES...): the library of LAYER (a folder of the tree, such as
# "editor" or "framework/core") built from SOURCES. Its root is include/NAME, NAME the folder's
# last part; no two layers may share one, or each would see the other.
function(quorlane_layer target layer)
  add_library(${target} STATIC ${ARGN})
  get_filename_component(name ${layer} NAME)
  get_property(taken GLOBAL PROPERTY quorlane_include_roots)
  if(name IN_LIST taken)
    message(FATAL_ERROR "${layer}: another layer's include root is already named ${name}")
  endif()
  set_property(GLOBAL APPEND PROPERTY quorlane_include_roots ${name})
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  get_filename_component(parent ${root}/${layer} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${layer} ${root}/${layer} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PRIVATE quorlane_warnings)
endfunction()
