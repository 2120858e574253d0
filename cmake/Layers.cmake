# Each folder of the source tree is one library that links only the layers
# it may use. Every target includes from the one source root.

# lumitra_layer(<target> FOLDER <folder> [USES <layer targets>...] [LINKS <other libraries>...] [QT])
function(lumitra_layer target)
  cmake_parse_arguments(LAYER "QT" "FOLDER" "USES;LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${LAYER_FOLDER}/*.cpp)
  add_library(${target} STATIC ${sources})
  set(folders ${LAYER_FOLDER})
  foreach(used ${LAYER_USES})
    get_target_property(used_folders ${used} LUMITRA_FOLDERS)
    list(APPEND folders ${used_folders})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set_target_properties(${target} PROPERTIES LUMITRA_FOLDERS "${folders}")
  set_property(GLOBAL PROPERTY LUMITRA_LAYER_${LAYER_FOLDER} ${target})
  target_link_libraries(${target} PUBLIC ${LAYER_USES} ${LAYER_LINKS})
  if(LAYER_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

