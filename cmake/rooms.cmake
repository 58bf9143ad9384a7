# Each folder of the program is a library of its own that shows its users
# only its own headers: its include root holds nothing but a link to that
# folder, so an include of a room the target does not link (a view header
# from ui/platform, a window header from ui/view) fails to build. The rooms
# depend one way: geometry <- drawing <- ui/view <- ui; ui/platform <-
# ui/widgets <- ui/view; app above them all.
function(orvane_room target folder)
  set(root ${PROJECT_BINARY_DIR}/rooms/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
